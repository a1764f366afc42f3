// The calculation run of the crash test, in a process of its own that the test kills: two
// different calculations of the many-pollutant kind, one after the other, until killed.
// Prints "ready" once the database is open and "committed" after every run.

#include "calc/Calculation.h"
#include "store/Database.h"
#include "store/Error.h"
#include "support/CalculationExample.h"
#include "support/ManyPollutants.h"

#include <QCoreApplication>
#include <cstdio>

using namespace drenolit;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    ConnectionSettings settings;
    settings.database = QString::fromLocal8Bit(argv[1]);
    try {
        Database db(settings);
        db.connection();
        calc::CalculationStatements statements(db);
        std::puts("ready");
        std::fflush(stdout);
        for (bool second = false;; second = !second) {
            const calc::CalculationInput in = test::calculationExample(test::ManyPollutants::territoryType(),
                                                                       test::ManyPollutants::kindName(), second);
            calc::run(db, in, CalcState{}, statements.source());
            std::puts("committed");
            std::fflush(stdout);
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
