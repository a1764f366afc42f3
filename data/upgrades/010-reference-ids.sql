/* Reference rows take their ids from sequences, so that an id once given is never given again: a
   new row can no longer take the id, and with it the delivered values, of a row deleted before.
   Earlier versions gave a new row the highest id + 1; a row that got a delivered row's id that way
   (a pollutant of another code, a kind or a city of another name) gets an id of its own here,
   together with the concentrations and the calculation record that refer to it. Cities inserted
   without a key get one, now and from the trigger on. Every statement may run again. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'REF_SUBJECTS_SEQ')) THEN
        EXECUTE STATEMENT 'CREATE SEQUENCE ref_subjects_seq';
    IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'REF_OBJECTS_SEQ')) THEN
        EXECUTE STATEMENT 'CREATE SEQUENCE ref_objects_seq';
    IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'REF_SUBSTANCE_SEQ')) THEN
        EXECUTE STATEMENT 'CREATE SEQUENCE ref_substance_seq';
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE top INTEGER;
    DECLARE old_id INTEGER;
    DECLARE new_id INTEGER;
BEGIN
    /* Each sequence starts above every id its table and its delivered copy have ever held. */
    top = MAXVALUE(COALESCE((SELECT MAX(ref_id) FROM subjects), 0),
                   COALESCE((SELECT MAX(ref_id) FROM delivered_subjects), 0));
    IF (top > GEN_ID(ref_subjects_seq, 0)) THEN
        top = GEN_ID(ref_subjects_seq, top - GEN_ID(ref_subjects_seq, 0));
    top = MAXVALUE(COALESCE((SELECT MAX(obj_id) FROM objects), 0),
                   COALESCE((SELECT MAX(obj_id) FROM delivered_objects), 0));
    IF (top > GEN_ID(ref_objects_seq, 0)) THEN
        top = GEN_ID(ref_objects_seq, top - GEN_ID(ref_objects_seq, 0));
    top = MAXVALUE(COALESCE((SELECT MAX(subs_id) FROM substance), 0),
                   COALESCE((SELECT MAX(subs_id) FROM delivered_substance), 0));
    IF (top > GEN_ID(ref_substance_seq, 0)) THEN
        top = GEN_ID(ref_substance_seq, top - GEN_ID(ref_substance_seq, 0));

    FOR SELECT s.subs_id FROM substance s JOIN delivered_substance d ON d.subs_id = s.subs_id
        WHERE TRIM(s.subs_code) IS DISTINCT FROM TRIM(d.subs_code) INTO :old_id DO
    BEGIN
        new_id = NEXT VALUE FOR ref_substance_seq;
        UPDATE Concentration SET subs_id = :new_id WHERE subs_id = :old_id;
        UPDATE substance SET subs_id = :new_id WHERE subs_id = :old_id;
    END

    FOR SELECT o.obj_id FROM objects o JOIN delivered_objects d ON d.obj_id = o.obj_id
        WHERE TRIM(o.obj_name) IS DISTINCT FROM TRIM(d.obj_name) INTO :old_id DO
    BEGIN
        new_id = NEXT VALUE FOR ref_objects_seq;
        UPDATE Concentration SET obj_id = :new_id WHERE obj_id = :old_id;
        UPDATE temp SET obj_id = :new_id WHERE obj_id = :old_id;
        UPDATE objects SET obj_id = :new_id WHERE obj_id = :old_id;
    END

    FOR SELECT s.ref_id FROM subjects s JOIN delivered_subjects d ON d.ref_id = s.ref_id
        WHERE TRIM(s.subj_name) IS DISTINCT FROM TRIM(d.subj_name) INTO :old_id DO
        UPDATE subjects SET ref_id = NEXT VALUE FOR ref_subjects_seq WHERE ref_id = :old_id;

    UPDATE subjects SET ref_id = NEXT VALUE FOR ref_subjects_seq WHERE ref_id IS NULL;
END^

CREATE OR ALTER TRIGGER subjects_ref_id FOR subjects ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.ref_id IS NULL) THEN
        NEW.ref_id = NEXT VALUE FOR ref_subjects_seq;
END^
SET TERM ; ^
COMMIT;
