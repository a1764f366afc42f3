// One desk of the server test: the real calculation run, over and over with other inputs, on a
// database of a Firebird server shared with another such process.
// Arguments: database name, user, password, process number, number of runs. Prints "ready" once
// connected, starts on a line on its standard input, prints "committed N" after every run and at
// the end "transactions N", the write transactions begun, conflicts run again included.

#include "ServerRuns.h"
#include "calc/Calculation.h"
#include "journal/Capture.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <cstdio>

using namespace drenolit;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6)
        return 2;
    ConnectionSettings settings;
    settings.database = QString::fromLocal8Bit(argv[1]);
    settings.user = QString::fromLocal8Bit(argv[2]);
    settings.password = QString::fromLocal8Bit(argv[3]);
    const int process = QByteArray(argv[4]).toInt();
    const int runs = QByteArray(argv[5]).toInt();
    try {
        Database db(settings);
        db.connection();
        calc::CalculationStatements statements(db);
        std::puts("ready");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 3;
        for (int run = 1; run <= runs; ++run) {
            const calc::CalculationInput input = test::serverRunInput(process, run);
            // As the input form keeps a calculation: the journal entry in the calculation's transaction.
            const auto keep = [&](const calc::Outcome& outcome) {
                journal::Snapshot s = journal::snapshotOf(input, outcome);
                journal::stamp(s);
                s.label = test::serverRunLabel(process, run);
                journal::captureRows(db, s, input.background, input.specific);
                QSqlDatabase connection = db.connection();
                journal::write(connection, s);
                test::logServerRun(db, process, run);
                return s.id;
            };
            const calc::Computation c =
                calc::run(db, input, CalcState{}, statements.source(), calc::RunMode::Write, keep);
            if (!std::holds_alternative<calc::Outcome>(c)) {
                std::fprintf(stderr, "run %d refused: %s\n", run,
                             std::get<calc::ValidationFailure>(c).headline.toUtf8().constData());
                return 1;
            }
            std::printf("committed %d\n", run);
            std::fflush(stdout);
        }
        std::printf("transactions %llu\n", static_cast<unsigned long long>(db.transactionNumber()));
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
