#!/usr/bin/env bash
# Builds a large BASE.FDB for benchmarks and load tests from a built one: 1,000 kinds of
# enterprise (spread over the three territory types) with 100 pollutants each, and 1,200 cities.
# The delivered rows and the stored calculation are kept as they are; the values added are
# deterministic, so two runs give the same file. Index statistics stay as the small file had them,
# as in a database that grew by use: the engine never recomputes them by itself.
#
#   tools/make-big-database.sh OUTPUT [SOURCE]
#
# SOURCE defaults to build/data/BASE.FDB. OUTPUT is replaced only when the whole run succeeds.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
    echo "usage: $0 OUTPUT [SOURCE]" >&2
    echo "  builds a BASE.FDB of 1,000 kinds x 100 pollutants and 1,200 cities from SOURCE" >&2
    echo "  (default: build/data/BASE.FDB)" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "$1")"
src="$(realpath -m "${2:-$root/build/data/BASE.FDB}")"
isql="$(command -v isql-fb || command -v isql || true)"
if [ -z "$isql" ]; then
    echo "$0: isql-fb not found (apt-get install firebird3.0-utils)" >&2
    exit 1
fi
if [ ! -f "$src" ]; then
    echo "$0: no source database $src (build it with tools/build.sh)" >&2
    exit 1
fi

tmp="$out.tmp"
trap 'rm -f "$tmp"' EXIT
rm -f "$tmp"
cp "$src" "$tmp"
chmod u+w "$tmp"

# Everything is generated inside the engine: one statement per table instead of 100,000 inserts.
"$isql" -q -b -user SYSDBA "$tmp" <<'SQL'
SET TERM ^ ;

/* Pollutants 018-100 with their names in DirWater. */
EXECUTE BLOCK AS
    DECLARE j INTEGER = 18;
BEGIN
    WHILE (j <= 100) DO
    BEGIN
        INSERT INTO substance (subs_id, subs_code, specific)
            VALUES (:j, LPAD(:j, 3, '0'), IIF(MOD(:j, 10) IN (2, 6), 1, 0));
        INSERT INTO DirWater (code1, name) VALUES (LPAD(:j, 3, '0'), 'Загрязняющее вещество ' || LPAD(:j, 3, '0'));
        j = j + 1;
    END
END^

/* Kinds up to 1,000 in all, about a third on each territory type; ids from 101 on. */
EXECUTE BLOCK AS
    DECLARE i INTEGER = 1;
    DECLARE n INTEGER;
    DECLARE t INTEGER;
BEGIN
    n = 1000 - (SELECT COUNT(*) FROM objects);
    WHILE (i <= n) DO
    BEGIN
        t = MOD(i, 3);
        INSERT INTO objects (obj_id, obj_name, objtype)
            VALUES (100 + :i,
                DECODE(:t, 0, 'Производственная площадка ', 1, 'Сельскохозяйственный объект ', 'Городская территория ')
                    || LPAD(:i, 4, '0'),
                DECODE(:t, 0, 'Промышленно-урбанизированные', 1, 'Сельскохозяйственные производственного назначения',
                    'Непромышленные'));
        i = i + 1;
    END
END^

/* 100 concentration rows for every added kind. The maximum follows the pollutant's magnitude
   (0.01 to 900 mg/l) scaled by the kind; the other columns keep the proportions of the delivered
   rows, and the results columns hold a finished calculation's magnitudes. Kinds of the
   non-industrial type carry no background or specific rows. */
EXECUTE BLOCK AS
    DECLARE oid INTEGER;
    DECLARE otype VARCHAR(120);
    DECLARE j INTEGER;
    DECLARE mx DOUBLE PRECISION;
    DECLARE ph INTEGER;
BEGIN
    FOR SELECT obj_id, objtype FROM objects WHERE obj_id > 100 ORDER BY obj_id INTO :oid, :otype DO
    BEGIN
        j = 1;
        WHILE (j <= 100) DO
        BEGIN
            mx = ROUND(POWER(10, MOD(:j * 37, 5) - 2) * (1 + MOD(:j * 13, 9))
                       * (0.5 + MOD(:oid * 7919 + :j * 104729, 1000) / 666.0), 4);
            ph = 0;
            IF (otype <> 'Непромышленные') THEN
                ph = IIF(MOD(:j, 10) IN (5, 8), 1, IIF(MOD(:j, 10) IN (2, 6), 2, 0));
            INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, t_conc, p_conc,
                    massa, d_massa, t_massa, p_massa, PDS, temp_conc_d, temp_conc_t, temp_conc_p)
                VALUES (:oid, :j, :ph, ROUND(:mx * 0.14, 4), :mx, ROUND(:mx * 0.4, 4), ROUND(:mx * 0.19, 4),
                    ROUND(:mx * 0.78, 4), ROUND(:mx * 0.23, 4),
                    :mx * 0.0268, :mx * 0.0139, :mx * 0.0104, :mx * 0.0026, :mx * 0.0113, :mx, :mx, :mx);
            j = j + 1;
        END
    END
END^

/* Cities up to 1,200 in all, in 60 added regions, with climate values of the program's tables. */
EXECUTE BLOCK AS
    DECLARE i INTEGER = 1;
    DECLARE n INTEGER;
BEGIN
    n = 1200 - (SELECT COUNT(*) FROM subjects);
    WHILE (i <= n) DO
    BEGIN
        INSERT INTO subjects (subj, subj_name, Hd, Ht, Kt, Kq)
            VALUES ('Регион ' || LPAD(MOD(:i, 60) + 1, 2, '0'), 'Населенный пункт ' || LPAD(:i, 4, '0'),
                250 + MOD(:i * 37, 300), 100 + MOD(:i * 53, 150),
                DECODE(MOD(:i, 4), 0, 0.47, 1, 0.56, 2, 0.69, 0.77),
                DECODE(MOD(:i * 7, 10), 0, 0.96, 1, 0.91, 2, 0.87, 3, 0.82, 4, 0.78, 5, 0.75, 6, 0.71, 7, 0.68,
                    8, 0.65, 0.60));
        i = i + 1;
    END
END^

/* The sequences past the ids given above, as the program's own saves would leave them (a file of
   the previous version has no sequences and no ids: the upgrade gives them). Cities get their ids
   from the file's own trigger. */
EXECUTE BLOCK AS
BEGIN
    IF (EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'REF_OBJECTS_SEQ')) THEN
        EXECUTE STATEMENT 'EXECUTE BLOCK AS DECLARE top INTEGER; BEGIN
            top = (SELECT MAX(obj_id) FROM objects);
            IF (top > GEN_ID(ref_objects_seq, 0)) THEN
                top = GEN_ID(ref_objects_seq, top - GEN_ID(ref_objects_seq, 0));
            top = (SELECT MAX(subs_id) FROM substance);
            IF (top > GEN_ID(ref_substance_seq, 0)) THEN
                top = GEN_ID(ref_substance_seq, top - GEN_ID(ref_substance_seq, 0));
        END';
END^

COMMIT^
SET TERM ; ^
SQL

mv "$tmp" "$out"
trap - EXIT
