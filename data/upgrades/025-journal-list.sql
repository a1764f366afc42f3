/* The journal's list read a page at a time, filtered and sorted by the engine: a search text per
   entry (its list texts, year, users, and the code and name of every pollutant, in lower case,
   since the engine does not fold Cyrillic letters with the NONE character set), the mark of a
   final entry, a descending index for the newest-first order and indexes for the year and
   period filters. Existing entries get their search text here. */
ALTER TABLE journal ADD search_text VARCHAR(8000);
ALTER TABLE journal ADD final_mark INTEGER DEFAULT 0;
COMMIT;

CREATE DESCENDING INDEX ix_journal_id_desc ON journal (id);
CREATE INDEX ix_journal_qyear ON journal (qyear);
CREATE INDEX ix_journal_period ON journal (quarterly, quarter);
COMMIT;

UPDATE journal SET final_mark = 0 WHERE final_mark IS NULL;
/* An annual entry carries its year, as a quarterly one does. */
UPDATE journal SET period = qyear || ' г.' WHERE quarterly = 0 AND qyear SIMILAR TO '[0-9]{4}';
COMMIT;

SET TERM ^;
CREATE FUNCTION journal_folded (t VARCHAR(8000)) RETURNS VARCHAR(8000) AS
BEGIN
    RETURN REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(LOWER(t), 'А', 'а'), 'Б', 'б'), 'В', 'в'), 'Г', 'г'), 'Д', 'д'), 'Е', 'е'), 'Ё', 'ё'), 'Ж', 'ж'), 'З', 'з'), 'И', 'и'), 'Й', 'й'), 'К', 'к'), 'Л', 'л'), 'М', 'м'), 'Н', 'н'), 'О', 'о'), 'П', 'п'), 'Р', 'р'), 'С', 'с'), 'Т', 'т'), 'У', 'у'), 'Ф', 'ф'), 'Х', 'х'), 'Ц', 'ц'), 'Ч', 'ч'), 'Ш', 'ш'), 'Щ', 'щ'), 'Ъ', 'ъ'), 'Ы', 'ы'), 'Ь', 'ь'), 'Э', 'э'), 'Ю', 'ю'), 'Я', 'я');
END^
SET TERM ;^
COMMIT;

UPDATE journal j SET search_text = journal_folded(SUBSTRING(
    COALESCE(label, '') || ASCII_CHAR(10) || COALESCE(territory_type, '') || ASCII_CHAR(10) ||
    COALESCE(obj_name, '') || ASCII_CHAR(10) || COALESCE(place, '') || ASCII_CHAR(10) ||
    COALESCE(period, '') || ASCII_CHAR(10) || COALESCE(qyear, '') || ASCII_CHAR(10) ||
    COALESCE(os_user, '') || ASCII_CHAR(10) || COALESCE(db_user, '') || ASCII_CHAR(10) ||
    LPAD(EXTRACT(DAY FROM created), 2, '0') || '.' || LPAD(EXTRACT(MONTH FROM created), 2, '0') || '.' ||
    EXTRACT(YEAR FROM created) || ASCII_CHAR(10) ||
    COALESCE((SELECT LIST(COALESCE(r.subs_code, '') || ' ' || COALESCE(r.name, ''), ASCII_CHAR(10))
              FROM journal_result r WHERE r.entry_id = j.id), '')
    FROM 1 FOR 8000))
WHERE search_text IS NULL;
COMMIT;

DROP FUNCTION journal_folded;
COMMIT;
