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
