/* The journal entry the stored calculation is, written with it in one transaction, so that
   start-up takes that entry by its id. NULL for a calculation kept without an entry. */
ALTER TABLE temp ADD journal_id INTEGER;
COMMIT;
