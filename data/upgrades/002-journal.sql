/* The calculation journal: every successful calculation kept as it was done, so that its report
   and export can be made again after the reference data or the current calculation changed.
   Texts are kept as the program showed and printed them, numbers included. */
CREATE SEQUENCE journal_seq;

CREATE TABLE journal (
    id              INTEGER NOT NULL,
    created         TIMESTAMP NOT NULL,
    os_user         VARCHAR(250),
    db_user         VARCHAR(120),
    program_version VARCHAR(40),
    label           VARCHAR(1000),
    territory_type  VARCHAR(250),
    obj_name        VARCHAR(250),
    computed_kind   VARCHAR(250),
    place           VARCHAR(500),
    quarterly       INTEGER,
    qyear           VARCHAR(40),
    quarter         VARCHAR(40),
    period          VARCHAR(120),
    ruch            INTEGER,
    title           VARCHAR(500),
    territory_line  VARCHAR(1000),
    vd              VARCHAR(60),
    vt              VARCHAR(60),
    vp              VARCHAR(60),
    v               VARCHAR(60),
    pollutants      INTEGER,
    CONSTRAINT pk_journal PRIMARY KEY (id)
);

/* Inputs of the form (section 1), coefficients used (2) and the calculation record as the
   report read it (3): one row per section, each value a line "name<TAB>value" in its order,
   with backslash, tab and line break written as \\, \t and \n. */
CREATE TABLE journal_value (
    entry_id INTEGER NOT NULL,
    section  INTEGER NOT NULL,
    body     VARCHAR(16000),
    CONSTRAINT pk_journal_value PRIMARY KEY (entry_id, section),
    CONSTRAINT fk_journal_value FOREIGN KEY (entry_id) REFERENCES journal (id) ON DELETE CASCADE
);

/* The results rows as shown and printed, in their order. */
CREATE TABLE journal_result (
    entry_id    INTEGER NOT NULL,
    pos         INTEGER NOT NULL,
    subs_code   VARCHAR(60),
    name        VARCHAR(1000),
    min_conc    VARCHAR(60),
    max_conc    VARCHAR(60),
    med_conc    VARCHAR(60),
    massa       VARCHAR(60),
    d_massa     VARCHAR(60),
    t_massa     VARCHAR(60),
    p_massa     VARCHAR(60),
    d_conc      VARCHAR(60),
    t_conc      VARCHAR(60),
    p_conc      VARCHAR(60),
    temp_conc_d VARCHAR(60),
    temp_conc_t VARCHAR(60),
    temp_conc_p VARCHAR(60),
    PDS         VARCHAR(60),
    phonov      VARCHAR(60),
    CONSTRAINT pk_journal_result PRIMARY KEY (entry_id, pos),
    CONSTRAINT fk_journal_result FOREIGN KEY (entry_id) REFERENCES journal (id) ON DELETE CASCADE
);
