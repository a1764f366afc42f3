/*
 * Builds what the two desks of the server test share: each run's input, the DDL of the commit log,
 * the log row itself and a fingerprint of the stored calculation. serverRunInput derives an input
 * from the process and the run's variant, so ServerTest can rebuild any logged run's input.
 * logServerRun runs inside the calculation's write transaction and stores the fingerprint that
 * storedFingerprint computes from what that connection sees at that moment. The table and sequence
 * from serverRunsTable and serverRunsSequence must exist before any desk logs a run.
 */
#include "ServerRuns.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/ManyPollutants.h"

#include <QCryptographicHash>

namespace drenolit::test {

namespace {

// Wraps test-only SQL in a StatementDef; the id is always KindPollutants, while the select flag
// and parameters are passed through as given.
StatementDef testStatement(const QString& sql, bool select, QList<ParamDef> params = {})
{
    return StatementDef{StatementId::KindPollutants,
                        QStringLiteral("test"),
                        QStringLiteral("server runs"),
                        select,
                        sql,
                        std::move(params)};
}

} // namespace

calc::CalculationInput serverRunInput(int process, int run)
{
    // Example: process 1, run 7 gives variant 2, which is even, so the example is not quarterly,
    // and S is 10 + 100 + 2 = 112. Because variant stays below 5 and processes are 100 apart, the
    // areas of two processes never coincide.
    const int variant = serverRunVariant(run);
    calc::CalculationInput in =
        calculationExample(ManyPollutants::territoryType(), ManyPollutants::kindName(), variant % 2 == 1);
    in.S = QString::number(10 + 100 * process + variant);
    return in;
}

QString serverRunsTable()
{
    return QStringLiteral("CREATE TABLE server_runs (seq INTEGER NOT NULL, process INTEGER NOT NULL, "
                          "run INTEGER NOT NULL, fingerprint VARCHAR(64) NOT NULL)");
}

QString serverRunsSequence()
{
    return QStringLiteral("CREATE SEQUENCE server_runs_seq");
}

QString storedFingerprint(Database& db)
{
    // One hash covers both queries, results first and record second. Each value is followed by "|"
    // and each row by "\n", so a value that moves across a field or row boundary changes the hash.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& sql : {QStringLiteral("select subs_id, massa, PDS, d_massa, t_massa, p_massa, temp_conc_d, "
                                              "temp_conc_t, temp_conc_p from Concentration where obj_id = %1 "
                                              "order by subs_id")
                                   .arg(ManyPollutants::kindKey),
                               QStringLiteral("select * from temp where id = 1")}) {
        Statement s(db, testStatement(sql, true));
        s.open();
        // The entry the record names differs from database to database: ServerTest checks it apart.
        const int entry = s.fieldIndex(QStringLiteral("journal_id"));
        for (int r = 0; r < s.rowCount(); ++r) {
            for (int f = 0; f < s.fieldCount(); ++f) {
                if (f == entry)
                    continue;
                hash.addData(s.text(r, f).toUtf8());
                hash.addData(QByteArrayView("|"));
            }
            hash.addData(QByteArrayView("\n"));
        }
    }
    // The hex form of SHA-1 is 40 characters, which fits the VARCHAR(64) fingerprint column of
    // server_runs.
    return QString::fromLatin1(hash.result().toHex());
}

void logServerRun(Database& db, int process, int run)
{
    // The number is drawn after the calculation record is written: the record's row lock orders
    // the writes, so the last number belongs to the calculation committed last.
    Statement log(db, testStatement(QStringLiteral("insert into server_runs (seq, process, run, fingerprint) "
                                                   "values (gen_id(server_runs_seq, 1), :p, :r, :f)"),
                                    false,
                                    {{QStringLiteral("p"), ParamType::Integer},
                                     {QStringLiteral("r"), ParamType::Integer},
                                     {QStringLiteral("f"), ParamType::Text}}));
    log.setInteger(QStringLiteral("p"), process);
    log.setInteger(QStringLiteral("r"), run);
    // The fingerprint is taken on the same connection before the commit, so it shows what this
    // transaction is about to commit.
    log.setText(QStringLiteral("f"), storedFingerprint(db));
    log.execute();
}

QString serverRunLabel(int process, int run)
{
    // ServerTest looks up each logged run's journal entry by this label, so it has to be distinct
    // for every pair of process and run.
    return QStringLiteral("стол %1, расчет %2").arg(process).arg(run);
}

} // namespace drenolit::test
