/* The version of the database structure: how many steps of data/upgrades it has had (version),
   and how many transactions of the next step are already committed (part). One row, id = 1.
   A database without this table is of the first delivered structure, version 0. */
CREATE TABLE schema_version (
    id      SMALLINT NOT NULL,
    version INTEGER NOT NULL,
    part    INTEGER NOT NULL,
    CONSTRAINT pk_schema_version PRIMARY KEY (id)
);
COMMIT;
INSERT INTO schema_version (id, version, part) VALUES (1, 0, 0);
COMMIT;
