/*
 * Lists the calculation record's input fields, each with the caption shown beside its value when
 * the inputs are written out.
 */
#include "sheets/CalculationInputs.h"

namespace drenolit::sheets {

const QList<CalculationInput>& calculationInputs()
{
    // Built once, on the first call. Entry i becomes row i + 1 of the inputs sheet in
    // writeResultsXlsx. Fields named with captions ending "(1 - да, 0 - нет)" hold flags. The
    // sheet writer treats obj_type, obj_name, subj, subj_name and conc as text and all the others
    // as numbers, so adding a text input here also requires adding it to that writer's text list.
    static const QList<CalculationInput> inputs{
        {QStringLiteral("obj_type"), QStringLiteral("Тип территории")},
        {QStringLiteral("obj_name"), QStringLiteral("Тип предприятия")},
        {QStringLiteral("subj"), QStringLiteral("Регион")},
        {QStringLiteral("subj_name"), QStringLiteral("Город")},
        {QStringLiteral("Quarterly"), QStringLiteral("Квартальный расчет (1 - да, 0 - нет)")},
        {QStringLiteral("quarter"), QStringLiteral("Квартал")},
        {QStringLiteral("QYear"), QStringLiteral("Год")},
        {QStringLiteral("ruch"), QStringLiteral("Объемы стока введены вручную (1 - да, 0 - нет)")},
        {QStringLiteral("conc"), QStringLiteral("Концентрации (min, max, med)")},
        {QStringLiteral("phonov_uchet"), QStringLiteral("Учет фоновых веществ (1 - да, 0 - нет)")},
        {QStringLiteral("spec_uchet"), QStringLiteral("Учет специфических веществ (1 - да, 0 - нет)")},
        {QStringLiteral("S"), QStringLiteral("Общая площадь территории S, га")},
        {QStringLiteral("Spall"), QStringLiteral("Общая площадь водонепроницаемых покрытий Sв, га")},
        {QStringLiteral("Sp"), QStringLiteral("Площадь покрытий, подвергающихся мокрой уборке Sп, га")},
        {QStringLiteral("Pin"), QStringLiteral("Доля водонепроницаемых покрытий, %")},
        {QStringLiteral("Kin"), QStringLiteral("Коэффициент Кин")},
        {QStringLiteral("Hd"), QStringLiteral("Слой осадков за теплый период Нд, мм")},
        {QStringLiteral("q20"), QStringLiteral("Интенсивность дождя q20")},
        {QStringLiteral("Kq"), QStringLiteral("Коэффициент Kq")},
        {QStringLiteral("Ht"), QStringLiteral("Слой осадков за холодный период Нт, мм")},
        {QStringLiteral("Kt"), QStringLiteral("Коэффициент Кт")},
        {QStringLiteral("mtv"), QStringLiteral("Масса вывезенного снега m, т")},
        {QStringLiteral("vozvrat"), QStringLiteral("Возврат ливневых вод в систему техводоснабжения r, %")},
        {QStringLiteral("q"), QStringLiteral("Расход воды на одну поливку (мойку) q, л/м2")},
        {QStringLiteral("Np"), QStringLiteral("Количество поливок (моек) в год N, шт")},
        {QStringLiteral("within_limits"), QStringLiteral("ПДС в пределах разрешения (1 - да, 0 - нет)")},
        {QStringLiteral("Vd"), QStringLiteral("Объем стока дождевых вод Vд, м3")},
        {QStringLiteral("Vt"), QStringLiteral("Объем стока талых вод Vт, м3")},
        {QStringLiteral("Vp"), QStringLiteral("Объем стока поливомоечных вод Vп, м3")},
        {QStringLiteral("V"), QStringLiteral("Общий объем стока, м3")},
    };
    // A reference to the static list, valid for the rest of the program; callers index it in
    // place, not as a copy.
    return inputs;
}

} // namespace drenolit::sheets
