/* The desks of a server database calculate in turn: a calculation waits for the lock of this one
   row before its transaction begins. The row is never changed. */
CREATE TABLE calc_turn (
    id INTEGER NOT NULL,
    CONSTRAINT pk_calc_turn PRIMARY KEY (id)
);
COMMIT;

INSERT INTO calc_turn (id) SELECT 1 FROM rdb$database WHERE NOT EXISTS (SELECT 1 FROM calc_turn WHERE id = 1);
COMMIT;

/* Every user of the file may take the turn: a desk connected as a user of its own needs no new right
   for it after this step. Granting again changes nothing. */
GRANT SELECT, UPDATE ON calc_turn TO PUBLIC;
COMMIT;
