/* A program older than the file's structure must not calculate on it: the first versions know
   nothing of schema_version and would write results and the record without the journal and the
   rest that later steps keep with them. Every program since announces, right after it connects,
   the structure version it knows (USER_SESSION variable DRENOLIT_SCHEMA); a calculation's writes
   (the results in Concentration, the record in temp) from a connection that announced less than
   the file's version are refused with a message of their own. Repeat-safe: an exception or a
   trigger that exists is not created again. */
CREATE EXCEPTION drenolit_newer_database 'База данных обновлена более новой версией программы Дренолит; установите новую версию.';
COMMIT;

SET TERM ^ ;
CREATE TRIGGER concentration_newer_database FOR Concentration ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
    IF (COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'DRENOLIT_SCHEMA') AS INTEGER), 0) <
        (SELECT version FROM schema_version WHERE id = 1)) THEN
        EXCEPTION drenolit_newer_database;
END^
CREATE TRIGGER temp_newer_database FOR temp ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
    IF (COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'DRENOLIT_SCHEMA') AS INTEGER), 0) <
        (SELECT version FROM schema_version WHERE id = 1)) THEN
        EXCEPTION drenolit_newer_database;
END^
SET TERM ; ^
COMMIT;

/* A desk connected as a user of its own (not SYSDBA) reads the version and raises the exception
   through the triggers' rights, whatever rights it was given itself. Granting again changes nothing. */
GRANT SELECT ON schema_version TO TRIGGER concentration_newer_database;
GRANT SELECT ON schema_version TO TRIGGER temp_newer_database;
GRANT USAGE ON EXCEPTION drenolit_newer_database TO TRIGGER concentration_newer_database;
GRANT USAGE ON EXCEPTION drenolit_newer_database TO TRIGGER temp_newer_database;
COMMIT;
