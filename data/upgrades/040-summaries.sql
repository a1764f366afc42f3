/* Summaries of kept calculations: a name, its entries and its numbers as they were computed, so
   that a summary never changes when the journal or the reference data do. Numbers are texts as
   shown. An entry's journal_id is only a mark: the journal entry may be deleted later. */
CREATE SEQUENCE summary_seq;

CREATE TABLE summary (
    id          INTEGER NOT NULL,
    created     TIMESTAMP NOT NULL,
    name        VARCHAR(1000) NOT NULL,
    period      VARCHAR(120),
    note        VARCHAR(1000),
    vd          VARCHAR(60),
    vt          VARCHAR(60),
    vp          VARCHAR(60),
    v           VARCHAR(60),
    CONSTRAINT pk_summary PRIMARY KEY (id)
);

/* The entries in their column order. */
CREATE TABLE summary_entry (
    summary_id  INTEGER NOT NULL,
    pos         INTEGER NOT NULL,
    journal_id  INTEGER,
    label       VARCHAR(1000),
    obj_name    VARCHAR(250),
    territory   VARCHAR(250),
    quarterly   INTEGER,
    qyear       VARCHAR(40),
    quarter     VARCHAR(40),
    period      VARCHAR(120),
    vd          VARCHAR(60),
    vt          VARCHAR(60),
    vp          VARCHAR(60),
    v           VARCHAR(60),
    CONSTRAINT pk_summary_entry PRIMARY KEY (summary_id, pos),
    CONSTRAINT fk_summary_entry FOREIGN KEY (summary_id) REFERENCES summary (id) ON DELETE CASCADE
);
CREATE INDEX ix_summary_entry_journal ON summary_entry (journal_id);

/* Per pollutant in its row order: the masses of one entry (entry_pos from 0), or the sums
   (entry_pos -1, partial 1 when some entries lack the pollutant). */
CREATE TABLE summary_value (
    summary_id  INTEGER NOT NULL,
    pos         INTEGER NOT NULL,
    entry_pos   INTEGER NOT NULL,
    subs_code   VARCHAR(60),
    name        VARCHAR(1000),
    massa       VARCHAR(60),
    d_massa     VARCHAR(60),
    t_massa     VARCHAR(60),
    p_massa     VARCHAR(60),
    PDS         VARCHAR(60),
    partial     INTEGER,
    CONSTRAINT pk_summary_value PRIMARY KEY (summary_id, pos, entry_pos),
    CONSTRAINT fk_summary_value FOREIGN KEY (summary_id) REFERENCES summary (id) ON DELETE CASCADE
);
