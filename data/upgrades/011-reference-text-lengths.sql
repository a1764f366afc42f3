/* Texts are stored as UTF-8 bytes (character set NONE), and a Russian letter takes two of them:
   VARCHAR(120) held only 60 letters of a city's name, which real names and long regional names
   reach. The reference columns users type names, sources and notes into are widened, and so are
   the columns of the calculation record and the journal that copy those names, so that whatever
   the reference data holds can be calculated and kept whole. Widening keeps every value; the
   step may run again. */
ALTER TABLE subjects ALTER COLUMN subj TYPE VARCHAR(400);
ALTER TABLE subjects ALTER COLUMN subj_name TYPE VARCHAR(400);
ALTER TABLE subjects ALTER COLUMN ref_source TYPE VARCHAR(2000);
ALTER TABLE subjects ALTER COLUMN ref_note TYPE VARCHAR(4000);
ALTER TABLE objects ALTER COLUMN obj_name TYPE VARCHAR(500);
ALTER TABLE objects ALTER COLUMN ref_source TYPE VARCHAR(2000);
ALTER TABLE objects ALTER COLUMN ref_note TYPE VARCHAR(4000);
ALTER TABLE substance ALTER COLUMN ref_source TYPE VARCHAR(2000);
ALTER TABLE substance ALTER COLUMN ref_note TYPE VARCHAR(4000);
ALTER TABLE DirWater ALTER COLUMN name TYPE VARCHAR(1000);
ALTER TABLE Concentration ALTER COLUMN ref_source TYPE VARCHAR(2000);
ALTER TABLE Concentration ALTER COLUMN ref_note TYPE VARCHAR(4000);
ALTER TABLE temp ALTER COLUMN obj_name TYPE VARCHAR(500);
ALTER TABLE temp ALTER COLUMN subj TYPE VARCHAR(400);
ALTER TABLE temp ALTER COLUMN subj_name TYPE VARCHAR(400);
ALTER TABLE journal ALTER COLUMN obj_name TYPE VARCHAR(500);
ALTER TABLE journal ALTER COLUMN computed_kind TYPE VARCHAR(500);
ALTER TABLE journal ALTER COLUMN place TYPE VARCHAR(1000);
COMMIT;
