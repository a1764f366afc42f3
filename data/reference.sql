/* Reference rows of BASE.FDB: kinds of enterprise, pollutants with their concentrations,
   regions and cities with climate data, and the calculation record delivered with the file.
   The climate and concentration values are typical magnitudes for demonstration; check them
   against СП 131.13330 and the regional normative documents before a report is filed. */

/* Regions and cities. Hd: precipitation April-October, Ht: November-March, mm.
   Kq and Kt are always values of the program's built-in tables, so the q20 and zone lists
   follow a picked city: Kq 0.96 0.91 0.87 0.82 0.78 0.75 0.71 0.68 0.65 0.60 for q20
   20 30 40 50 60 70 80 90 100 120; Kt 0.47 0.56 0.69 0.77 for melt zones 1 to 4. */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Ленинградская область', 'Санкт-Петербург', 430, 220, 0.47, 0.78); /* q20 60, zone 1 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Ленинградская область', 'Выборг', 440, 230, 0.47, 0.78); /* q20 60, zone 1 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Ленинградская область', 'Новая Ладога', 400, 200, 0.47, 0.82); /* q20 50, zone 1 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Ленинградская область', 'Тихвин', 420, 210, 0.47, 0.78); /* q20 60, zone 1 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Московская область', 'Москва', 450, 200, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Московская область', 'Дмитров', 440, 200, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Московская область', 'Кашира', 440, 190, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Московская область', 'Можайск', 460, 210, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Московская область', 'Наро-Фоминск', 450, 200, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Московская область', 'Черусти', 430, 200, 0.56, 0.75); /* q20 70, zone 2 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Нижегородская область', 'Нижний Новгород', 420, 210, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Нижегородская область', 'Арзамас', 400, 190, 0.56, 0.71); /* q20 80, zone 2 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Нижегородская область', 'Выкса', 410, 190, 0.56, 0.71); /* q20 80, zone 2 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Оренбургская область', 'Оренбург', 250, 130, 0.77, 0.75); /* q20 70, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Оренбургская область', 'Сорочинск', 260, 140, 0.77, 0.75); /* q20 70, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Оренбургская область', 'Кувандык', 270, 140, 0.77, 0.75); /* q20 70, zone 4 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Башкортостан', 'Уфа', 380, 190, 0.69, 0.75); /* q20 70, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Башкортостан', 'Белорецк', 420, 170, 0.77, 0.78); /* q20 60, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Башкортостан', 'Дуван', 400, 170, 0.69, 0.78); /* q20 60, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Башкортостан', 'Мелеуз', 340, 170, 0.69, 0.75); /* q20 70, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Башкортостан', 'Янаул', 380, 200, 0.69, 0.75); /* q20 70, zone 3 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Татарстан', 'Казань', 360, 190, 0.69, 0.71); /* q20 80, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Татарстан', 'Елабуга', 350, 180, 0.69, 0.71); /* q20 80, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Республика Татарстан', 'Бугульма', 370, 190, 0.69, 0.75); /* q20 70, zone 3 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Екатеринбург', 400, 140, 0.77, 0.75); /* q20 70, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Верхотурье', 380, 150, 0.77, 0.78); /* q20 60, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Ивдель', 390, 170, 0.77, 0.82); /* q20 50, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Каменск-Уральский', 340, 120, 0.77, 0.75); /* q20 70, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Туринск', 340, 140, 0.77, 0.78); /* q20 60, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Шамары', 400, 150, 0.77, 0.78); /* q20 60, zone 4 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Свердловская область', 'Сосьва', 360, 150, 0.77, 0.82); /* q20 50, zone 4 */

INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Удмуртская Республика', 'Ижевск', 390, 200, 0.69, 0.75); /* q20 70, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Удмуртская Республика', 'Глазов', 400, 210, 0.69, 0.78); /* q20 60, zone 3 */
INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq) VALUES ('Удмуртская Республика', 'Сарапул', 370, 190, 0.69, 0.75); /* q20 70, zone 3 */

/* Kinds of enterprise by territory type. */
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (1, 'Машиностроительное предприятие', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (2, 'Приборостроительное / электротехническое предприятие', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (3, 'Металлургическое производство', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (4, 'Металлообработка с гальваническим производством', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (5, 'Химическое предприятие', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (6, 'Нефтеперерабатывающее предприятие', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (7, 'Нефтебаза', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (8, 'Автозаправочная станция', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (9, 'Автотранспортное предприятие (автобаза)', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (10, 'Авторемонтное предприятие', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (11, 'Предприятие строительных материалов (ЖБИ, бетон, асфальт)', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (12, 'Деревообрабатывающее предприятие', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (13, 'Предприятие пищевой промышленности', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (14, 'Предприятие лёгкой промышленности', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (15, 'Тепловая электростанция (ТЭЦ, котельная)', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (16, 'Железнодорожное депо', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (17, 'Склады и логистические терминалы', 'Промышленно-урбанизированные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (18, 'Животноводческая ферма (КРС)', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (19, 'Свиноводческий комплекс', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (20, 'Птицефабрика', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (21, 'Машинно-тракторная мастерская (машинный двор)', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (22, 'Склад ГСМ', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (23, 'Склад минеральных удобрений и ядохимикатов', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (24, 'Зерноток / зерносушильный комплекс', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (25, 'Предприятие по переработке сельхозпродукции', 'Сельскохозяйственные производственного назначения');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (26, 'Застроенные участки с высоким уровнем благоустройства', 'Непромышленные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (27, 'Жилая застройка со средним уровнем благоустройства', 'Непромышленные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (28, 'Парки и скверы', 'Непромышленные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (29, 'Автомобильные дороги и магистрали', 'Непромышленные');
INSERT INTO objects (obj_id, obj_name, objtype) VALUES (30, 'Территории общественных центров', 'Непромышленные');

/* Pollutants. The codes 001-017 are the product's own numbering, used only to join
   substance to DirWater and shown as the code column; they are not a state classifier. */
INSERT INTO substance (subs_id, subs_code, specific) VALUES (1, '001', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (2, '002', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (3, '003', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (4, '004', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (5, '005', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (6, '006', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (7, '007', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (8, '008', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (9, '009', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (10, '010', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (11, '011', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (12, '012', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (13, '013', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (14, '014', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (15, '015', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (16, '016', 0);
INSERT INTO substance (subs_id, subs_code, specific) VALUES (17, '017', 0);

INSERT INTO DirWater (code1, name) VALUES ('001', 'Взвешенные вещества');
INSERT INTO DirWater (code1, name) VALUES ('002', 'Нефтепродукты');
INSERT INTO DirWater (code1, name) VALUES ('003', 'БПКполн');
INSERT INTO DirWater (code1, name) VALUES ('004', 'ХПК');
INSERT INTO DirWater (code1, name) VALUES ('005', 'Азот аммонийный');
INSERT INTO DirWater (code1, name) VALUES ('006', 'Нитраты');
INSERT INTO DirWater (code1, name) VALUES ('007', 'Нитриты');
INSERT INTO DirWater (code1, name) VALUES ('008', 'Фосфаты');
INSERT INTO DirWater (code1, name) VALUES ('009', 'Хлориды');
INSERT INTO DirWater (code1, name) VALUES ('010', 'Сульфаты');
INSERT INTO DirWater (code1, name) VALUES ('011', 'СПАВ');
INSERT INTO DirWater (code1, name) VALUES ('012', 'Железо');
INSERT INTO DirWater (code1, name) VALUES ('013', 'Медь');
INSERT INTO DirWater (code1, name) VALUES ('014', 'Цинк');
INSERT INTO DirWater (code1, name) VALUES ('015', 'Свинец');
INSERT INTO DirWater (code1, name) VALUES ('016', 'Никель');
INSERT INTO DirWater (code1, name) VALUES ('017', 'Хром');

/* Concentrations, mg/l: min_conc, max_conc, med_conc, then d_conc (rain), t_conc (melt water),
   p_conc (watering and washing). phonov: 0 ordinary, 1 background, 2 specific.
   Background rows sit at the level of a receiving water; the others follow typical runoff
   bands scaled by what the kind of enterprise handles. */
/* Машиностроительное предприятие */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 1, 0, 356, 2550, 1020, 480, 2000, 575,
        68.381533125, 35.379433125, 26.3925, 6.6096, 28.850058, 2550, 2550, 2550);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 2, 0, 9, 56, 23, 18, 30, 20,
        1.5017121, 0.7769601, 0.5796, 0.145152, 0.612077175, 56, 56, 56);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 3, 0, 20, 113, 45, 29, 70, 37,
        3.0302404875, 1.5677944875, 1.16955, 0.292896, 1.2227583375, 113, 113, 113);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 4, 0, 68, 339, 136, 87, 210, 110,
        9.0907214625, 4.7033834625, 3.50865, 0.878688, 3.6656830125, 339, 339, 339);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31,
        0.0087578348, 0.0036073148, 0.004347, 0.00080352, 0.0087578348, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 6, 0, 2.3, 16, 6.5, 5.1, 8.5, 6,
        0.4290606, 0.2219886, 0.1656, 0.041472, 0.1742858662, 16, 16, 16);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047,
        0.0013046212, 0.0005410972, 0.0006417, 0.000121824, 0.0013046212, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06,
        0.0016772344, 0.0006937144, 0.000828, 0.00015552, 0.0016772344, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 9, 0, 295, 1760, 590, 51, 1600, 119,
        47.196666, 24.418746, 18.216, 4.56192, 17.5760366625, 1760, 1760, 1760);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 10, 1, 28, 234, 93, 74, 118, 89,
        2.478685275, 1.026697275, 1.2213, 0.230688, 2.478685275, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92,
        0.0563142038, 0.0291360038, 0.021735, 0.0054432, 0.0208455266, 2.1, 2.1, 2.1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 12, 2, 4.3, 27, 11, 6.5, 18, 7.5,
        0.7240397625, 0.3746057625, 0.27945, 0.069984, 0.2959228688, 27, 27, 27);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 13, 2, 0.13, 0.73, 0.29, 0.2, 0.44, 0.24,
        0.0195758899, 0.0101282299, 0.0075555, 0.00189216, 0.0079509375, 0.73, 0.73, 0.73);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 14, 2, 1.1, 5.6, 2.3, 1.3, 4, 1.5,
        0.15017121, 0.07769601, 0.05796, 0.0145152, 0.0633245737, 5.6, 5.6, 5.6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 15, 0, 0.015, 0.12, 0.048, 0.028, 0.085, 0.032,
        0.0032179545, 0.0016649145, 0.001242, 0.00031104, 0.001351174, 0.12, 0.12, 0.12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 16, 2, 0.051, 0.37, 0.15, 0.1, 0.22, 0.12,
        0.0099220264, 0.0051334864, 0.0038295, 0.00095904, 0.0039754688, 0.37, 0.37, 0.37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
        massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
    VALUES (1, 17, 2, 0.073, 0.46, 0.18, 0.13, 0.28, 0.15,
        0.0123354922, 0.0063821723, 0.004761, 0.00119232, 0.0050904574, 0.46, 0.46, 0.46);

/* Приборостроительное / электротехническое предприятие */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 1, 0, 321, 2290, 917, 432, 1800, 518);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 2, 0, 5.4, 34, 14, 11, 18, 12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 3, 0, 18, 102, 41, 26, 63, 33);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 4, 0, 61, 305, 122, 78, 189, 99);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 9, 0, 265, 1580, 531, 45, 1440, 107);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 11, 0, 0.26, 1.9, 0.76, 0.45, 0.99, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 12, 0, 0.96, 6, 2.4, 1.5, 4.1, 1.7);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 13, 2, 0.15, 0.83, 0.33, 0.23, 0.5, 0.27);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 15, 2, 0.052, 0.44, 0.17, 0.1, 0.31, 0.12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (2, 16, 2, 0.035, 0.25, 0.099, 0.068, 0.15, 0.08);

/* Металлургическое производство */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 1, 0, 642, 4580, 1830, 864, 3600, 1040);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 2, 2, 14, 90, 36, 28, 48, 32);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 3, 0, 24, 136, 54, 35, 84, 44);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 4, 0, 81, 407, 163, 104, 252, 131);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 9, 0, 354, 2110, 708, 61, 1920, 143);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 11, 0, 0.35, 2.5, 1, 0.61, 1.3, 1.1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 12, 2, 10, 64, 26, 16, 43, 18);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 13, 2, 0.16, 0.88, 0.35, 0.24, 0.53, 0.29);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 14, 2, 1.6, 8.1, 3.2, 1.8, 5.8, 2.1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 15, 2, 0.07, 0.58, 0.23, 0.13, 0.41, 0.15);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 16, 2, 0.062, 0.44, 0.18, 0.12, 0.26, 0.14);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (3, 17, 2, 0.11, 0.66, 0.26, 0.18, 0.4, 0.21);

/* Металлообработка с гальваническим производством */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 12, 2, 6.4, 40, 16, 9.8, 27, 11);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 13, 2, 0.26, 1.5, 0.59, 0.4, 0.88, 0.48);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 14, 2, 2.3, 11, 4.5, 2.5, 8, 3);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 16, 2, 0.13, 0.92, 0.37, 0.25, 0.55, 0.3);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (4, 17, 2, 0.15, 0.92, 0.37, 0.25, 0.55, 0.3);

/* Химическое предприятие */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 1, 0, 392, 2800, 1120, 528, 2200, 633);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 2, 0, 6.6, 41, 17, 13, 22, 15);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 3, 0, 22, 124, 50, 32, 77, 40);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 4, 0, 75, 373, 149, 96, 231, 120);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 5, 2, 2.1, 18, 7.2, 5.4, 9.9, 6.2);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 6, 0, 2.5, 18, 7.2, 5.6, 9.4, 6.5);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 9, 0, 324, 1940, 649, 56, 1760, 131);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 10, 2, 106, 887, 355, 185, 578, 302);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 11, 2, 0.97, 6.9, 2.8, 1.7, 3.6, 3);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 12, 0, 1.2, 7.3, 2.9, 1.8, 5, 2.1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (5, 14, 0, 0.25, 1.2, 0.5, 0.28, 0.88, 0.33);

/* Нефтеперерабатывающее предприятие */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 1, 0, 392, 2800, 1120, 528, 2200, 633);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 2, 2, 53, 330, 132, 103, 176, 117);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 3, 0, 22, 124, 50, 32, 77, 40);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 4, 0, 75, 373, 149, 96, 231, 120);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 9, 0, 324, 1940, 649, 56, 1760, 131);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 10, 2, 71, 591, 237, 123, 385, 201);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 11, 0, 0.32, 2.3, 0.92, 0.56, 1.2, 1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 12, 1, 0.086, 0.54, 0.22, 0.17, 0.27, 0.2);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (6, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Нефтебаза */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 2, 2, 60, 375, 150, 118, 200, 133);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (7, 12, 1, 0.086, 0.54, 0.22, 0.17, 0.27, 0.2);

/* Автозаправочная станция */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 1, 0, 321, 2290, 917, 432, 1800, 518);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 2, 2, 32, 203, 81, 63, 108, 72);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 3, 0, 18, 102, 41, 26, 63, 33);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 4, 0, 61, 305, 122, 78, 189, 99);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 9, 0, 265, 1580, 531, 45, 1440, 107);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 11, 0, 0.26, 1.9, 0.76, 0.45, 0.99, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 12, 0, 0.96, 6, 2.4, 1.5, 4.1, 1.7);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (8, 15, 2, 0.026, 0.22, 0.087, 0.05, 0.15, 0.058);

/* Автотранспортное предприятие (автобаза) */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 1, 0, 535, 3820, 1530, 720, 3000, 863);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 2, 2, 24, 150, 60, 47, 80, 53);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (9, 14, 0, 0.23, 1.1, 0.45, 0.25, 0.8, 0.3);

/* Авторемонтное предприятие */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 1, 0, 535, 3820, 1530, 720, 3000, 863);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 2, 2, 30, 188, 75, 59, 100, 66);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 13, 0, 0.033, 0.18, 0.073, 0.051, 0.11, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (10, 14, 0, 0.23, 1.1, 0.45, 0.25, 0.8, 0.3);

/* Предприятие строительных материалов (ЖБИ, бетон, асфальт) */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 1, 2, 891, 6360, 2550, 1200, 5000, 1440);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 10, 2, 65, 538, 215, 112, 350, 183);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (11, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);

/* Деревообрабатывающее предприятие */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 1, 0, 321, 2290, 917, 432, 1800, 518);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 2, 0, 5.4, 34, 14, 11, 18, 12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 3, 2, 37, 203, 81, 52, 126, 66);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 4, 2, 122, 610, 244, 157, 378, 197);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 9, 0, 265, 1580, 531, 45, 1440, 107);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 11, 0, 0.26, 1.9, 0.76, 0.45, 0.99, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (12, 12, 0, 0.96, 6, 2.4, 1.5, 4.1, 1.7);

/* Предприятие пищевой промышленности */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 3, 2, 61, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 4, 2, 203, 1020, 407, 261, 630, 329);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 5, 2, 1.3, 11, 4.3, 3.3, 6, 3.8);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 6, 0, 2.3, 16, 6.5, 5.1, 8.5, 6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 8, 2, 1, 5.8, 2.3, 1.6, 3.5, 1.8);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 10, 0, 32, 269, 108, 56, 175, 92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (13, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Предприятие лёгкой промышленности */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 1, 0, 285, 2040, 815, 384, 1600, 460);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 2, 0, 4.8, 30, 12, 9.4, 16, 11);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 3, 0, 16, 90, 36, 23, 56, 29);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 4, 0, 54, 271, 108, 70, 168, 88);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 5, 0, 0.52, 4.3, 1.7, 1.3, 2.4, 1.5);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 9, 0, 236, 1410, 472, 40, 1280, 95);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 11, 2, 0.71, 5, 2, 1.2, 2.6, 2.2);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 12, 0, 0.85, 5.3, 2.1, 1.3, 3.6, 1.5);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (14, 17, 2, 0.035, 0.22, 0.088, 0.061, 0.13, 0.071);

/* Тепловая электростанция (ТЭЦ, котельная) */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 1, 2, 713, 5090, 2040, 960, 4000, 1150);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 2, 2, 12, 75, 30, 24, 40, 27);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 5, 0, 0.65, 5.4, 2.2, 1.6, 3, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 6, 0, 2.3, 16, 6.5, 5.1, 8.5, 6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 10, 2, 81, 672, 269, 140, 438, 229);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (15, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Железнодорожное депо */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 1, 0, 588, 4200, 1680, 792, 3300, 949);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 2, 2, 33, 206, 83, 65, 110, 73);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 3, 0, 22, 124, 50, 32, 77, 40);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 4, 0, 75, 373, 149, 96, 231, 120);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 9, 0, 324, 1940, 649, 56, 1760, 131);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 11, 0, 0.32, 2.3, 0.92, 0.56, 1.2, 1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 12, 2, 3.5, 22, 8.8, 5.4, 15, 6.2);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (16, 14, 0, 0.25, 1.2, 0.5, 0.28, 0.88, 0.33);

/* Склады и логистические терминалы */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 1, 0, 285, 2040, 815, 384, 1600, 460);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 2, 0, 4.8, 30, 12, 9.4, 16, 11);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 3, 0, 16, 90, 36, 23, 56, 29);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 4, 0, 54, 271, 108, 70, 168, 88);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 9, 0, 236, 1410, 472, 40, 1280, 95);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 11, 0, 0.24, 1.7, 0.67, 0.4, 0.88, 0.73);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (17, 12, 0, 0.85, 5.3, 2.1, 1.3, 3.6, 1.5);

/* Животноводческая ферма (КРС) */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 3, 2, 122, 678, 271, 174, 420, 219);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 4, 2, 339, 1690, 678, 435, 1050, 548);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 5, 2, 9.8, 81, 33, 24, 45, 28);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 6, 2, 6.8, 49, 20, 15, 26, 18);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 8, 2, 2.1, 12, 4.6, 3.1, 7, 3.7);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 10, 0, 32, 269, 108, 56, 175, 92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (18, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Свиноводческий комплекс */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 3, 2, 163, 903, 361, 232, 560, 292);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 4, 2, 407, 2030, 813, 522, 1260, 657);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 5, 2, 13, 108, 43, 33, 60, 38);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 6, 2, 9.1, 65, 26, 20, 34, 24);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 8, 2, 2.6, 14, 5.8, 3.9, 8.8, 4.6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 10, 0, 32, 269, 108, 56, 175, 92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (19, 14, 0, 0.23, 1.1, 0.45, 0.25, 0.8, 0.3);

/* Птицефабрика */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 3, 2, 102, 565, 226, 145, 350, 183);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 4, 2, 271, 1360, 542, 348, 840, 438);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 5, 2, 7.8, 65, 26, 20, 36, 23);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 6, 2, 6.8, 49, 20, 15, 26, 18);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 8, 2, 2.1, 12, 4.6, 3.1, 7, 3.7);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 10, 0, 32, 269, 108, 56, 175, 92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (20, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Машинно-тракторная мастерская (машинный двор) */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 1, 0, 535, 3820, 1530, 720, 3000, 863);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 2, 2, 24, 150, 60, 47, 80, 53);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (21, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);

/* Склад ГСМ */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 1, 0, 321, 2290, 917, 432, 1800, 518);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 2, 2, 43, 270, 108, 85, 144, 95);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 3, 0, 18, 102, 41, 26, 63, 33);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 4, 0, 61, 305, 122, 78, 189, 99);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 9, 0, 265, 1580, 531, 45, 1440, 107);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 11, 0, 0.26, 1.9, 0.76, 0.45, 0.99, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (22, 12, 1, 0.086, 0.54, 0.22, 0.17, 0.27, 0.2);

/* Склад минеральных удобрений и ядохимикатов */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 5, 2, 6.5, 54, 22, 16, 30, 19);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 6, 2, 23, 163, 65, 51, 85, 60);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 8, 2, 4.1, 23, 9.2, 6.3, 14, 7.3);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 10, 0, 32, 269, 108, 56, 175, 92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (23, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Зерноток / зерносушильный комплекс */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 1, 0, 481, 3440, 1370, 648, 2700, 776);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 2, 0, 5.4, 34, 14, 11, 18, 12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 3, 0, 18, 102, 41, 26, 63, 33);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 4, 0, 61, 305, 122, 78, 189, 99);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 5, 1, 0.099, 0.82, 0.33, 0.26, 0.42, 0.31);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 8, 1, 0.029, 0.16, 0.063, 0.05, 0.08, 0.06);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 9, 0, 265, 1580, 531, 45, 1440, 107);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 10, 1, 28, 234, 93, 74, 118, 89);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 11, 0, 0.26, 1.9, 0.76, 0.45, 0.99, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (24, 12, 0, 0.96, 6, 2.4, 1.5, 4.1, 1.7);

/* Предприятие по переработке сельхозпродукции */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 1, 0, 356, 2550, 1020, 480, 2000, 575);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 2, 0, 6, 38, 15, 12, 20, 13);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 3, 2, 61, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 4, 2, 203, 1020, 407, 261, 630, 329);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 5, 2, 1.3, 11, 4.3, 3.3, 6, 3.8);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 6, 0, 2.3, 16, 6.5, 5.1, 8.5, 6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 7, 1, 0.02, 0.12, 0.049, 0.039, 0.062, 0.047);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 8, 2, 1, 5.8, 2.3, 1.6, 3.5, 1.8);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 9, 0, 295, 1760, 590, 51, 1600, 119);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 10, 0, 32, 269, 108, 56, 175, 92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 12, 0, 1.1, 6.7, 2.7, 1.6, 4.5, 1.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 13, 1, 0.00057, 0.0032, 0.0013, 0.001, 0.0016, 0.0012);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (25, 14, 1, 0.0063, 0.032, 0.013, 0.01, 0.016, 0.012);

/* Застроенные участки с высоким уровнем благоустройства */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 1, 0, 214, 1530, 611, 288, 1200, 345);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 2, 0, 3.6, 23, 9, 7.1, 12, 7.9);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 3, 0, 12, 68, 27, 17, 42, 22);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 4, 0, 41, 203, 81, 52, 126, 66);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 5, 0, 0.39, 3.3, 1.3, 0.98, 1.8, 1.1);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 6, 0, 1.4, 9.8, 3.9, 3, 5.1, 3.6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 7, 0, 0.088, 0.55, 0.22, 0.15, 0.33, 0.18);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 8, 0, 0.31, 1.7, 0.69, 0.47, 1.1, 0.55);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 9, 0, 177, 1060, 354, 30, 960, 71);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 10, 0, 19, 161, 65, 34, 105, 55);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 11, 0, 0.18, 1.3, 0.5, 0.3, 0.66, 0.55);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (26, 12, 0, 0.64, 4, 1.6, 0.98, 2.7, 1.1);

/* Жилая застройка со средним уровнем благоустройства */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 1, 0, 321, 2290, 917, 432, 1800, 518);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 2, 0, 5.4, 34, 14, 11, 18, 12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 3, 0, 18, 102, 41, 26, 63, 33);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 4, 0, 61, 305, 122, 78, 189, 99);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 5, 0, 0.59, 4.9, 2, 1.5, 2.7, 1.7);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 6, 0, 2, 15, 5.9, 4.5, 7.7, 5.4);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 7, 0, 0.13, 0.83, 0.33, 0.23, 0.5, 0.27);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 8, 0, 0.47, 2.6, 1, 0.71, 1.6, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 9, 0, 265, 1580, 531, 45, 1440, 107);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 10, 0, 29, 242, 97, 50, 158, 82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 11, 0, 0.26, 1.9, 0.76, 0.45, 0.99, 0.82);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (27, 12, 0, 0.96, 6, 2.4, 1.5, 4.1, 1.7);

/* Парки и скверы */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 1, 0, 143, 1020, 407, 192, 800, 230);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 3, 0, 8.1, 45, 18, 12, 28, 15);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 4, 0, 27, 136, 54, 35, 84, 44);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 5, 0, 0.26, 2.2, 0.87, 0.65, 1.2, 0.75);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 6, 0, 0.91, 6.5, 2.6, 2, 3.4, 2.4);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 7, 0, 0.059, 0.37, 0.15, 0.1, 0.22, 0.12);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 8, 0, 0.21, 1.2, 0.46, 0.31, 0.7, 0.37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 9, 0, 118, 704, 236, 20, 640, 48);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 10, 0, 13, 108, 43, 22, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (28, 11, 0, 0.12, 0.84, 0.34, 0.2, 0.44, 0.37);

/* Автомобильные дороги и магистрали */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 1, 0, 535, 3820, 1530, 720, 3000, 863);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 2, 0, 12, 75, 30, 24, 40, 27);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 3, 0, 20, 113, 45, 29, 70, 37);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 4, 0, 68, 339, 136, 87, 210, 110);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 9, 0, 442, 2640, 885, 76, 2400, 179);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 11, 0, 0.29, 2.1, 0.84, 0.51, 1.1, 0.92);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 12, 0, 1.6, 10, 4, 2.4, 6.8, 2.8);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 14, 0, 0.45, 2.3, 0.9, 0.51, 1.6, 0.6);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (29, 15, 0, 0.029, 0.24, 0.097, 0.056, 0.17, 0.064);

/* Территории общественных центров */
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 1, 0, 285, 2040, 815, 384, 1600, 460);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 2, 0, 4.8, 30, 12, 9.4, 16, 11);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 3, 0, 16, 90, 36, 23, 56, 29);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 4, 0, 54, 271, 108, 70, 168, 88);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 5, 0, 0.52, 4.3, 1.7, 1.3, 2.4, 1.5);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 6, 0, 1.8, 13, 5.2, 4, 6.8, 4.8);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 7, 0, 0.12, 0.73, 0.29, 0.2, 0.44, 0.24);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 8, 0, 0.41, 2.3, 0.92, 0.63, 1.4, 0.73);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 9, 0, 236, 1410, 472, 40, 1280, 95);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 10, 0, 26, 215, 86, 45, 140, 73);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 11, 0, 0.24, 1.7, 0.67, 0.4, 0.88, 0.73);
INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc) VALUES (30, 12, 0, 0.85, 5.3, 2.1, 1.3, 3.6, 1.5);

/* The calculation record: a finished calculation for Машиностроительное предприятие, so the first start
   shows results. Volumes are stored rounded to 5 decimal places, as the program saves them. */
INSERT INTO temp (id, obj_id, obj_name, obj_type, subj_name, subj, Hd, Ht, Kt, Kq, S, Sp, mtv, vozvrat, q, Np,
        conc, spec_uchet, phonov_uchet, Vd, Vt, Vp, V, q20, Kin, Pin, Spall, Quarterly, QYear, quarter,
        within_limits, ruch)
    VALUES (1, 1, 'Машиностроительное предприятие', 'Промышленно-урбанизированные', 'Москва', 'Московская область', 450, 200, 0.56, 0.71, 12.5, 3.2, 2500, 10, 1.2, 150,
        'max', 1, 1, 13874.2875, 10350, 2592, 26816.2875, 80, 1.544, 67.2, 8.4, 0, 2026, NULL,
        0, 0);

COMMIT;
