/* A calculation's results are written into the rows of its kind. A row stored without results,
   as the reference window adds one, grew by the results at its first calculation and no longer
   fitted where it was: the engine split it over two pages, and every later calculation wrote
   those pages over and over (some 150 synchronous page writes per calculation instead of some
   ten). Such a row now keeps room for its results: a column that holds as many bytes as the
   results take while they are empty, emptied by the same write that fills them, so that a row
   never grows. The trigger keeps the rule for every program that writes the table. The rows
   stored without results so far are stored again, whole, with their room. */
ALTER TABLE Concentration ADD room VARCHAR(64) CHARACTER SET OCTETS;
COMMIT;

SET TERM ^ ;
CREATE TRIGGER concentration_room FOR Concentration BEFORE INSERT OR UPDATE AS
BEGIN
    IF (NEW.massa IS NULL) THEN
        NEW.room = x'0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F40';
    ELSE
        NEW.room = NULL;
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE oid INTEGER;
    DECLARE sid INTEGER;
    DECLARE phonov TYPE OF COLUMN Concentration.phonov;
    DECLARE min_conc TYPE OF COLUMN Concentration.min_conc;
    DECLARE max_conc TYPE OF COLUMN Concentration.max_conc;
    DECLARE med_conc TYPE OF COLUMN Concentration.med_conc;
    DECLARE d_conc TYPE OF COLUMN Concentration.d_conc;
    DECLARE t_conc TYPE OF COLUMN Concentration.t_conc;
    DECLARE p_conc TYPE OF COLUMN Concentration.p_conc;
    DECLARE d_massa TYPE OF COLUMN Concentration.d_massa;
    DECLARE t_massa TYPE OF COLUMN Concentration.t_massa;
    DECLARE p_massa TYPE OF COLUMN Concentration.p_massa;
    DECLARE pds TYPE OF COLUMN Concentration.PDS;
    DECLARE temp_conc_d TYPE OF COLUMN Concentration.temp_conc_d;
    DECLARE temp_conc_t TYPE OF COLUMN Concentration.temp_conc_t;
    DECLARE temp_conc_p TYPE OF COLUMN Concentration.temp_conc_p;
    DECLARE ref_source TYPE OF COLUMN Concentration.ref_source;
    DECLARE ref_note TYPE OF COLUMN Concentration.ref_note;
BEGIN
    /* A row stored again has its room, so a run that stops half way picks up where it stopped. */
    FOR SELECT obj_id, subs_id FROM Concentration WHERE massa IS NULL AND room IS NULL INTO :oid, :sid DO
    BEGIN
        SELECT phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc, d_massa, t_massa, p_massa, PDS,
               temp_conc_d, temp_conc_t, temp_conc_p, ref_source, ref_note
            FROM Concentration WHERE obj_id = :oid AND subs_id = :sid
            INTO :phonov, :min_conc, :max_conc, :med_conc, :d_conc, :t_conc, :p_conc, :d_massa, :t_massa, :p_massa,
                 :pds, :temp_conc_d, :temp_conc_t, :temp_conc_p, :ref_source, :ref_note;
        DELETE FROM Concentration WHERE obj_id = :oid AND subs_id = :sid;
        INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
                massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p, ref_source, ref_note)
            VALUES (:oid, :sid, :phonov, :min_conc, :max_conc, :med_conc, :d_conc, :t_conc, :p_conc,
                NULL, :d_massa, :t_massa, :p_massa, :pds, :temp_conc_d, :temp_conc_t, :temp_conc_p, :ref_source,
                :ref_note);
    END
END^
SET TERM ; ^
COMMIT;
