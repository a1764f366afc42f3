/* Reference rows that users edit in the program: where each value came from, and a copy of the
   values as delivered, for marking changed rows and for resetting them.
   Cities get a key of their own, since neither region nor city name is stable under editing.
   The rows are written only where missing, so that the step may run again on a file that had it. */

ALTER TABLE subjects ADD ref_id INTEGER;
ALTER TABLE subjects ADD ref_source VARCHAR(500);
ALTER TABLE subjects ADD ref_note VARCHAR(1000);
ALTER TABLE objects ADD ref_source VARCHAR(500);
ALTER TABLE objects ADD ref_note VARCHAR(1000);
ALTER TABLE substance ADD ref_source VARCHAR(500);
ALTER TABLE substance ADD ref_note VARCHAR(1000);
ALTER TABLE Concentration ADD ref_source VARCHAR(500);
ALTER TABLE Concentration ADD ref_note VARCHAR(1000);
COMMIT;

CREATE SEQUENCE seq_subjects_ref;
COMMIT;
UPDATE subjects SET ref_id = NEXT VALUE FOR seq_subjects_ref WHERE ref_id IS NULL;
COMMIT;
DROP SEQUENCE seq_subjects_ref;
CREATE UNIQUE INDEX ix_subjects_ref_id ON subjects (ref_id);
COMMIT;

CREATE TABLE delivered_subjects (
    ref_id    INTEGER NOT NULL,
    subj      VARCHAR(120),
    subj_name VARCHAR(120),
    Hd        DOUBLE PRECISION,
    Ht        DOUBLE PRECISION,
    Kt        DOUBLE PRECISION,
    Kq        DOUBLE PRECISION,
    CONSTRAINT pk_delivered_subjects PRIMARY KEY (ref_id)
);

CREATE TABLE delivered_objects (
    obj_id   INTEGER NOT NULL,
    obj_name VARCHAR(250),
    objtype  VARCHAR(120),
    CONSTRAINT pk_delivered_objects PRIMARY KEY (obj_id)
);

CREATE TABLE delivered_substance (
    subs_id   INTEGER NOT NULL,
    subs_code VARCHAR(20),
    name      VARCHAR(250),
    specific  INTEGER,
    CONSTRAINT pk_delivered_substance PRIMARY KEY (subs_id)
);

CREATE TABLE delivered_concentration (
    obj_id   INTEGER NOT NULL,
    subs_id  INTEGER NOT NULL,
    phonov   INTEGER,
    min_conc DOUBLE PRECISION,
    max_conc DOUBLE PRECISION,
    med_conc DOUBLE PRECISION,
    d_conc   DOUBLE PRECISION,
    t_conc   DOUBLE PRECISION,
    p_conc   DOUBLE PRECISION,
    CONSTRAINT pk_delivered_concentration PRIMARY KEY (obj_id, subs_id)
);
COMMIT;

INSERT INTO delivered_subjects (ref_id, subj, subj_name, Hd, Ht, Kt, Kq)
    SELECT ref_id, subj, subj_name, Hd, Ht, Kt, Kq FROM subjects s
    WHERE NOT EXISTS (SELECT 1 FROM delivered_subjects d WHERE d.ref_id = s.ref_id);
INSERT INTO delivered_objects (obj_id, obj_name, objtype) SELECT obj_id, obj_name, objtype FROM objects o
    WHERE NOT EXISTS (SELECT 1 FROM delivered_objects d WHERE d.obj_id = o.obj_id);
INSERT INTO delivered_substance (subs_id, subs_code, name, specific)
    SELECT s.subs_id, s.subs_code, (SELECT FIRST 1 d.name FROM DirWater d WHERE d.code1 = s.subs_code), s.specific
    FROM substance s WHERE NOT EXISTS (SELECT 1 FROM delivered_substance d WHERE d.subs_id = s.subs_id);
INSERT INTO delivered_concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc)
    SELECT obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc FROM Concentration c
    WHERE NOT EXISTS (SELECT 1 FROM delivered_concentration d WHERE d.obj_id = c.obj_id AND d.subs_id = c.subs_id);
COMMIT;
