/* Indexes for the columns the statements filter and join by that had none: the kind of
   enterprise by name and by territory type, the region and the city, and the pollutant code
   that joins substance to DirWater. Without them every concentration and results query reads
   the whole table. */
CREATE INDEX ix_objects_obj_name ON objects (obj_name);
CREATE INDEX ix_objects_objtype ON objects (objtype);
CREATE INDEX ix_substance_subs_code ON substance (subs_code);
CREATE INDEX ix_dirwater_code1 ON DirWater (code1);
CREATE INDEX ix_subjects_subj ON subjects (subj);
CREATE INDEX ix_subjects_subj_name ON subjects (subj_name);

/* The primary keys were created on empty tables and kept the figures of an empty table, which
   the engine never updates by itself; with them the optimizer reads Concentration whole before
   it looks at the kind. Figures taken on the filled tables stay good as the tables grow. */
SET STATISTICS INDEX pk_objects;
SET STATISTICS INDEX pk_substance;
SET STATISTICS INDEX pk_concentration;
SET STATISTICS INDEX pk_temp;
