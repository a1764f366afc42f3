/*
 * Builds a single Firebird EXECUTE BLOCK and runs it through TestDatabase::exec, so the whole
 * fixture is one statement on one short-lived connection. The block inserts the kind's objects
 * row, its pollutants with their DirWater names, their Concentration rows and, optionally, further
 * kinds.
 */
#include "support/ManyPollutants.h"

namespace drenolit::test {

QString ManyPollutants::addTo(const TestDatabase& file, int pollutants, int otherKinds)
{
    // The arguments fill the placeholders in order: %1 kindKey 9000, %2 firstSubstance 1000, %3
    // the kind's name, %4 the territory type, %5 pollutants, %6 otherKinds. With pollutants 3,
    // substances 1000, 1001 and 1002 get codes M0, M1 and M2. Their Concentration rows are
    // inserted as 1002, 1001, 1000 with phonov MOD(i,3) = 2, 1, 0 and max_conc 4, 3, 2. With
    // otherKinds 2, objects 9001 and 9002 each get the same values for subs_id 1 to 17.
    const QString sql =
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE k INTEGER = 0; BEGIN "
                       "INSERT INTO objects (obj_id, obj_name, objtype) VALUES (%1, '%3', '%4'); "
                       "WHILE (i < %5) DO BEGIN "
                       "INSERT INTO substance (subs_id, subs_code, specific) VALUES (%2 + :i, 'M' || :i, 0); "
                       "INSERT INTO DirWater (code1, name) VALUES ('M' || :i, 'Вещество ' || :i); "
                       "i = i + 1; END "
                       "i = %5 - 1; "
                       "WHILE (i >= 0) DO BEGIN "
                       "INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, "
                       "d_conc, t_conc, p_conc) VALUES (%1, %2 + :i, MOD(:i, 3), 0.5 + :i, 2 + :i, 1 + :i, "
                       "0.25 + :i / 8.0, 0.75 + :i / 4.0, 0.125 + :i / 2.0); "
                       "i = i - 1; END "
                       "WHILE (k < %6) DO BEGIN "
                       "INSERT INTO objects (obj_id, obj_name, objtype) VALUES (%1 + 1 + :k, 'Другое ' || :k, '%4'); "
                       "i = 1; "
                       "WHILE (i <= 17) DO BEGIN "
                       "INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, max_conc, med_conc, d_conc, "
                       "t_conc, p_conc) VALUES (%1 + 1 + :k, :i, 0, 1, 2, 1.5, 1, 1, 1); "
                       "i = i + 1; END "
                       "k = k + 1; END "
                       "END")
            .arg(kindKey)
            .arg(firstSubstance)
            .arg(kindName(), territoryType())
            .arg(pollutants)
            .arg(otherKinds);
    // A failure anywhere in the block fails the one statement, and the engine's text is what comes
    // back.
    return file.exec(sql);
}

} // namespace drenolit::test
