/* Tables of BASE.FDB. Character set NONE: texts are stored as the bytes the program writes
   (UTF-8), so VARCHAR lengths count bytes; 250 bytes hold 125 Cyrillic letters. */

CREATE TABLE objects (
    obj_id   INTEGER NOT NULL,
    obj_name VARCHAR(250),
    objtype  VARCHAR(120),
    CONSTRAINT pk_objects PRIMARY KEY (obj_id)
);

CREATE TABLE substance (
    subs_id   INTEGER NOT NULL,
    subs_code VARCHAR(20),
    specific  INTEGER,
    CONSTRAINT pk_substance PRIMARY KEY (subs_id)
);

CREATE TABLE DirWater (
    code1 VARCHAR(20),
    name  VARCHAR(250)
);

CREATE TABLE subjects (
    subj      VARCHAR(120),
    subj_name VARCHAR(120),
    Hd        DOUBLE PRECISION,
    Ht        DOUBLE PRECISION,
    Kt        DOUBLE PRECISION,
    Kq        DOUBLE PRECISION
);

CREATE TABLE Concentration (
    obj_id      INTEGER NOT NULL,
    subs_id     INTEGER NOT NULL,
    phonov      INTEGER,
    min_conc    DOUBLE PRECISION,
    max_conc    DOUBLE PRECISION,
    med_conc    DOUBLE PRECISION,
    d_conc      DOUBLE PRECISION,
    t_conc      DOUBLE PRECISION,
    p_conc      DOUBLE PRECISION,
    massa       DOUBLE PRECISION,
    d_massa     DOUBLE PRECISION,
    t_massa     DOUBLE PRECISION,
    p_massa     DOUBLE PRECISION,
    PDS         DOUBLE PRECISION,
    temp_conc_d DOUBLE PRECISION,
    temp_conc_t DOUBLE PRECISION,
    temp_conc_p DOUBLE PRECISION,
    CONSTRAINT pk_concentration PRIMARY KEY (obj_id, subs_id)
);

/* The calculation record: one row, id = 1, rewritten by every calculation. */
CREATE TABLE temp (
    id            INTEGER NOT NULL,
    obj_id        INTEGER,
    obj_name      VARCHAR(250),
    obj_type      VARCHAR(120),
    subj_name     VARCHAR(120),
    subj          VARCHAR(120),
    Hd            DOUBLE PRECISION,
    Ht            DOUBLE PRECISION,
    Kt            DOUBLE PRECISION,
    Kq            DOUBLE PRECISION,
    S             DOUBLE PRECISION,
    Sp            DOUBLE PRECISION,
    mtv           DOUBLE PRECISION,
    vozvrat       DOUBLE PRECISION,
    q             DOUBLE PRECISION,
    Np            INTEGER,
    conc          VARCHAR(10),
    spec_uchet    INTEGER,
    phonov_uchet  INTEGER,
    Vd            DOUBLE PRECISION,
    Vt            DOUBLE PRECISION,
    Vp            DOUBLE PRECISION,
    V             DOUBLE PRECISION,
    q20           INTEGER,
    Kin           DOUBLE PRECISION,
    Pin           DOUBLE PRECISION,
    Spall         DOUBLE PRECISION,
    Quarterly     INTEGER,
    QYear         INTEGER,
    quarter       INTEGER,
    within_limits INTEGER,
    ruch          INTEGER,
    CONSTRAINT pk_temp PRIMARY KEY (id)
);

COMMIT;
