// The statements that filter by kind or city and the XML export, on the delivered database
// (argument big:0) and on the large one of tools/make-big-database.sh (big:1): 1,000 kinds with
// 100 pollutants each and 1,200 cities. big:2 is the large file made from a database of the
// first delivered version, upgraded when the benchmark attaches it, as a user's grown database
// is. The same kind and city are asked on every file, so the figures of a benchmark differ only
// by the size of the tables around them.
#include "reports/RowSource.h"
#include "reports/XmlExport.h"
#include "store/Database.h"
#include "store/SchemaUpgrade.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace drenolit;

namespace {

const QString recordKind = QStringLiteral("Машиностроительное предприятие");
// A kind of the large file with a hundred pollutants, on the industrial territory type.
const QString hundredKind = QStringLiteral("Производственная площадка 0003");

QString sourceOf(int size)
{
    switch (size) {
    case 0:
        return test::TestDatabase::builtDatabase();
    case 1:
        return QStringLiteral(DRENOLIT_BIG_DATABASE);
    default:
        return QStringLiteral(DRENOLIT_BIG_PREVIOUS_DATABASE);
    }
}

// A private copy of one of the two files, attached once; the embedded engine locks a file for
// one process, so the built files themselves are never opened.
struct Copy
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    explicit Copy(int size)
    {
        const QString path = dir.filePath(QStringLiteral("BASE.FDB"));
        if (!QFile::copy(sourceOf(size), path))
            throw std::runtime_error("cannot copy the database");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ConnectionSettings s;
        s.database = path;
        db = std::make_unique<Database>(s);
        db->connection(); // attaches, and upgrades an older file
    }
};

void openRepeatedly(benchmark::State& state, Statement& statement)
{
    for (auto _ : state) {
        statement.close();
        statement.open();
        benchmark::DoNotOptimize(statement.rowCount());
    }
    state.counters["rows"] = statement.rowCount();
}

void BM_ConcentrationsMax(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::ConcentrationsMax);
    s.setText(QStringLiteral("nam"), state.range(1) ? hundredKind : recordKind);
    openRepeatedly(state, s);
}

void BM_KindKey(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::KindKey);
    s.setText(QStringLiteral("onam"), recordKind);
    openRepeatedly(state, s);
}

void BM_Cities(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::Cities);
    s.setText(QStringLiteral("nam"), QStringLiteral("Московская область"));
    openRepeatedly(state, s);
}

void BM_CityKq(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::CityKq);
    s.setText(QStringLiteral("nam"), QStringLiteral("Москва"));
    s.setText(QStringLiteral("sub"), QStringLiteral("Московская область"));
    openRepeatedly(state, s);
}

void BM_MainResults(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::MainResults);
    s.setText(QStringLiteral("nam"), recordKind);
    s.setInteger(QStringLiteral("ph"), 0);
    s.setInteger(QStringLiteral("ph1"), 1);
    s.setInteger(QStringLiteral("ph2"), 2);
    openRepeatedly(state, s);
}

void BM_ResultsExceptGroup(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::ResultsExceptGroup);
    s.setText(QStringLiteral("nam"), state.range(1) ? hundredKind : recordKind);
    s.setInteger(QStringLiteral("ph"), 1);
    openRepeatedly(state, s);
}

void BM_ResultsOfGroup(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::ResultsOfGroup);
    s.setText(QStringLiteral("nam"), state.range(1) ? hundredKind : recordKind);
    s.setInteger(QStringLiteral("ph"), 0);
    openRepeatedly(state, s);
}

// The "Выгрузить результаты" path: the results query of the main window, then the file bytes.
void BM_XmlExport(benchmark::State& state)
{
    Copy c(static_cast<int>(state.range(0)));
    Statement s(*c.db, StatementId::MainResults);
    s.setText(QStringLiteral("nam"), recordKind);
    s.setInteger(QStringLiteral("ph"), 0);
    s.setInteger(QStringLiteral("ph1"), 1);
    s.setInteger(QStringLiteral("ph2"), 2);
    for (auto _ : state) {
        s.close();
        s.open();
        benchmark::DoNotOptimize(reports::exportXml(reports::StatementRows(s)).size());
    }
    state.counters["rows"] = s.rowCount();
}

// The start on an up-to-date file: attach (with the version check) and the first statement.
void BM_StartOnCurrentFile(benchmark::State& state)
{
    const test::TestDatabase file;
    for (auto _ : state) {
        ConnectionSettings s;
        s.database = file.path();
        Database db(s);
        Statement load(db, StatementId::MainLoad);
        load.open();
        benchmark::DoNotOptimize(load.rowCount());
    }
}
BENCHMARK(BM_StartOnCurrentFile)->Unit(benchmark::kMillisecond);

// What the version check adds to every attach, on an open connection.
void BM_VersionCheck(benchmark::State& state)
{
    Copy c(0);
    QSqlDatabase db = c.db->connection();
    for (auto _ : state)
        schema::upgrade(db);
}
BENCHMARK(BM_VersionCheck)->Unit(benchmark::kMillisecond);

// {file, hundred-pollutant kind}: the delivered kind on every file, the large kind on the large ones.
void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"big", "hundred"})->Args({0, 0})->Args({1, 0})->Args({2, 0})->Unit(benchmark::kMicrosecond);
}
void sizesAndHundred(benchmark::internal::Benchmark* b)
{
    sizes(b);
    b->Args({1, 1})->Args({2, 1});
}

BENCHMARK(BM_ConcentrationsMax)->Apply(sizesAndHundred);
BENCHMARK(BM_KindKey)->Apply(sizes);
BENCHMARK(BM_Cities)->Apply(sizes);
BENCHMARK(BM_CityKq)->Apply(sizes);
BENCHMARK(BM_MainResults)->Apply(sizes);
BENCHMARK(BM_ResultsExceptGroup)->Apply(sizesAndHundred);
BENCHMARK(BM_ResultsOfGroup)->Apply(sizesAndHundred);
BENCHMARK(BM_XmlExport)->Apply(sizes);

} // namespace
