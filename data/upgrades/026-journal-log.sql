/* Who deleted, relabelled or marked which entry and when, kept after the entry itself is gone:
   the journal window shows it. */
CREATE SEQUENCE journal_log_seq;

CREATE TABLE journal_log (
    id         INTEGER NOT NULL,
    happened   TIMESTAMP NOT NULL,
    os_user    VARCHAR(250),
    db_user    VARCHAR(120),
    action     VARCHAR(60),
    entry_id   INTEGER,
    entry_when TIMESTAMP,
    entry_text VARCHAR(1000),
    old_value  VARCHAR(1000),
    new_value  VARCHAR(1000),
    CONSTRAINT pk_journal_log PRIMARY KEY (id)
);
COMMIT;

CREATE DESCENDING INDEX ix_journal_log_id_desc ON journal_log (id);
COMMIT;
