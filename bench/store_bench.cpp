/*
 * Times two store paths on a private test database file: reopening the main results query with
 * bound parameters, and running the four write statements one after another. Each benchmark builds
 * its own Database over the file's path and prepares its Statements once, before the timed loop,
 * so only the reopen or the executes are measured.
 */
#include "store/Database.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

using namespace drenolit;

namespace {

ConnectionSettings settingsFor(const test::TestDatabase& file)
{
    ConnectionSettings s;
    s.database = file.path();
    return s;
}

// Opens the main load query and returns its obj_name text, which the results benchmark binds as
// its nam parameter.
QString recordKind(Database& db)
{
    Statement ld(db, StatementId::MainLoad);
    ld.open();
    return ld.fieldText(QStringLiteral("obj_name"));
}

void BM_OpenResultsQuery(benchmark::State& state)
{
    // A private copy: the benchmarks write to it.
    test::TestDatabase file;
    Database db(settingsFor(file));
    Statement results(db, StatementId::MainResults);
    results.setText(QStringLiteral("nam"), recordKind(db));
    results.setInteger(QStringLiteral("ph"), 0);
    results.setInteger(QStringLiteral("ph1"), 1);
    results.setInteger(QStringLiteral("ph2"), 2);
    for (auto _ : state) {
        // Closing first lets each iteration run the query again, and DoNotOptimize keeps the row
        // count from being dropped as unused.
        results.close();
        results.open();
        benchmark::DoNotOptimize(results.rowCount());
    }
}
BENCHMARK(BM_OpenResultsQuery)->Unit(benchmark::kMicrosecond);

// One pollutant's write-back: four updates, each committed on its own.
void BM_FourUpdates(benchmark::State& state)
{
    // A private copy: the benchmarks write to it.
    test::TestDatabase file;
    Database db(settingsFor(file));
    Statement totals(db, StatementId::WriteTotals);
    Statement rain(db, StatementId::WriteRainMass);
    Statement melt(db, StatementId::WriteMeltMass);
    Statement washing(db, StatementId::WriteWashingMass);
    // oid and sid are bound to 1 once on all four statements, and only nam changes inside the
    // loop.
    for (Statement* s : {&totals, &rain, &melt, &washing}) {
        s->setInteger(QStringLiteral("oid"), 1);
        s->setInteger(QStringLiteral("sid"), 1);
    }
    double v = 0.1;
    for (auto _ : state) {
        for (Statement* s : {&totals, &rain, &melt, &washing}) {
            s->setFloat(QStringLiteral("nam"), v);
            s->execute();
        }
        // Moving v by 1e-6 each round gives every round's updates a different value from the round
        // before.
        v += 1e-6;
    }
}
BENCHMARK(BM_FourUpdates)->Unit(benchmark::kMillisecond);

} // namespace
