// The whole calculation run for a kind with 100 pollutants on a real database file: the run as
// the program makes it (one transaction) beside the design it replaced (every statement
// committed on its own).

#include "calc/Calculation.h"
#include "calc/RecordSave.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <vector>

using namespace drenolit;

namespace {

constexpr int pollutants = 100;

// The file: the delivered database, or the large one of tools/make-big-database.sh.
enum File : int
{
    Delivered,
    Big
};

// The kind: one added as the reference window adds one, its rows stored without results; or one
// of the file's own (Нефтебаза with 17 pollutants in the delivered file, a kind of 100 in the large
// one), whose rows hold a calculation's results.
enum Kind : int
{
    New,
    Own
};

struct Prepared final
{
    // The file and the kind of a case of cases().
    explicit Prepared(const benchmark::State& state)
        : Prepared(static_cast<File>(state.range(0)), static_cast<Kind>(state.range(1)))
    {}

    // Without the version check the file refuses older programs by (data/upgrades/050), to tell its cost.
    Prepared(File f, Kind k, bool versionCheck = true)
        : file(f == Big ? QStringLiteral(DRENOLIT_BIG_DATABASE) : test::TestDatabase::builtDatabase()), kind(k),
          bigFile(f == Big)
    {
        if (!file.isValid() || (kind == New && !test::ManyPollutants::addTo(file, pollutants).isEmpty()))
            throw std::runtime_error("database copy");
        if (!versionCheck && (!file.exec(QStringLiteral("DROP TRIGGER concentration_newer_database")).isEmpty() ||
                              !file.exec(QStringLiteral("DROP TRIGGER temp_newer_database")).isEmpty()))
            throw std::runtime_error("version check");
    }

    static ConnectionSettings settingsFor(const test::TestDatabase& f)
    {
        ConnectionSettings s;
        s.database = f.path();
        return s;
    }

    calc::CalculationInput input(bool second) const
    {
        if (kind == New)
            return test::calculationExample(test::ManyPollutants::territoryType(), test::ManyPollutants::kindName(),
                                            second);
        return test::calculationExample(
            QStringLiteral("Промышленно-урбанизированные"),
            bigFile ? QStringLiteral("Производственная площадка 0003") : QStringLiteral("Нефтебаза"), second);
    }

    test::TestDatabase file;
    Kind kind;
    bool bigFile;
    Database db{settingsFor(file)};
    calc::CalculationStatements statements{db};
};

void cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"big", "own_kind"});
    for (int f : {Delivered, Big}) {
        for (int k : {New, Own})
            b->Args({f, k});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The pages this connection has written: with forced writes each is a synchronous write. Reading
// the counter costs a commit of its own, measured once and taken off.
class PageWrites final
{
public:
    explicit PageWrites(Database& db) : m_db(db)
    {
        const qint64 a = read();
        m_overhead = read() - a;
    }

    qint64 read()
    {
        QSqlQuery q(m_db.connection());
        if (!q.exec(
                QStringLiteral("SELECT io.MON$PAGE_WRITES FROM MON$ATTACHMENTS a JOIN MON$IO_STATS io "
                               "ON io.MON$STAT_ID = a.MON$STAT_ID WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION")) ||
            !q.next())
            throw std::runtime_error("MON$IO_STATS");
        return q.value(0).toLongLong();
    }

    // Page writes since the last call, less the counter's own.
    qint64 since()
    {
        const qint64 now = read();
        const qint64 n = now - m_last - m_overhead;
        m_last = read();
        return n;
    }

    // Counts the run just made: the first apart from the later ones, whose rows have been written
    // before. Timing stops while the counter is read.
    void count(benchmark::State& state)
    {
        state.PauseTiming();
        (m_first < 0 ? m_first : m_later) += since();
        ++m_runs;
        state.ResumeTiming();
    }

    void report(benchmark::State& state) const
    {
        state.counters["writes_first"] = static_cast<double>(m_first);
        if (m_runs > 1)
            state.counters["writes_later"] = static_cast<double>(m_later) / static_cast<double>(m_runs - 1);
    }

private:
    Database& m_db;
    qint64 m_overhead = 0;
    qint64 m_last = 0;
    qint64 m_first = -1;
    qint64 m_later = 0;
    int m_runs = 0;
};

// Alternating two calculations, so that every run really changes every row.
void BM_RunOneTransaction(benchmark::State& state)
{
    Prepared p(state);
    PageWrites writes(p.db);
    bool second = false;
    writes.since();
    for (auto _ : state) {
        const calc::Computation c = calc::run(p.db, p.input(second), CalcState{}, p.statements.source());
        benchmark::DoNotOptimize(c.index());
        writes.count(state);
        second = !second;
    }
    writes.report(state);
}
BENCHMARK(BM_RunOneTransaction)->Apply(cases);

// The reads as they were: each in a transaction of its own before the write's.
void BM_ComputeThenWrite(benchmark::State& state)
{
    Prepared p(state);
    PageWrites writes(p.db);
    bool second = false;
    writes.since();
    for (auto _ : state) {
        const calc::CalculationInput in = p.input(second);
        const calc::Computation c = calc::compute(in, CalcState{}, p.statements.source());
        calc::write(p.db, in, std::get<calc::Outcome>(c), p.statements.source());
        writes.count(state);
        second = !second;
    }
    writes.report(state);
}
BENCHMARK(BM_ComputeThenWrite)->Apply(cases);

// The same run on a file without the check of the program's version: the check's cost is one
// context look-up and one read of schema_version per row written.
void BM_RunOneTransactionWithoutVersionCheck(benchmark::State& state)
{
    Prepared p(Delivered, New, false);
    bool second = false;
    for (auto _ : state) {
        const calc::Computation c = calc::run(p.db, p.input(second), CalcState{}, p.statements.source());
        benchmark::DoNotOptimize(c.index());
        second = !second;
    }
}
BENCHMARK(BM_RunOneTransactionWithoutVersionCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The result rows of one calculation written and rolled back (no commit, so no wait for the disk),
// with and without the version check: what the check costs per row, apart from the disk's noise.
void BM_ResultRowsWritten(benchmark::State& state)
{
    Prepared p(Delivered, New, state.range(0) != 0);
    Statement& key = p.statements.statement(StatementId::KindKey);
    key.setText(QStringLiteral("onam"), test::ManyPollutants::kindName());
    key.open();
    const int kind = key.fieldInteger(QStringLiteral("obj_id"));
    Statement& rows = p.statements.statement(StatementId::KindPollutants);
    rows.setInteger(QStringLiteral("oid"), kind);
    rows.open();
    std::vector<int> pollutants;
    for (; !rows.eof(); rows.next())
        pollutants.push_back(rows.fieldInteger(QStringLiteral("subs_id")));
    Statement& write = p.statements.statement(StatementId::WriteResults);
    double mass = 1;
    for (auto _ : state) {
        Transaction t(p.db);
        for (const int sid : pollutants) {
            for (const char* field : {"nam", "pds", "tcd", "tct", "tcp", "dm", "tm", "pm"})
                write.setFloat(QString::fromLatin1(field), mass);
            write.setInteger(QStringLiteral("oid"), kind);
            write.setInteger(QStringLiteral("sid"), sid);
            write.execute();
        }
        mass += 1;
    }
    state.counters["rows"] = static_cast<double>(pollutants.size());
}
BENCHMARK(BM_ResultRowsWritten)->ArgName("check")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The write-back as it was: the kind's rows, and per row four updates, each committed on its own.
void writeEveryStatementCommitted(Prepared& p, const calc::Outcome& outcome)
{
    Statement& rows = p.statements.statement(StatementId::KindPollutants);
    rows.close();
    rows.setInteger(QStringLiteral("oid"), outcome.kindKey);
    rows.open();
    Statement& totals = p.statements.statement(StatementId::WriteTotals);
    Statement& rain = p.statements.statement(StatementId::WriteRainMass);
    Statement& melt = p.statements.statement(StatementId::WriteMeltMass);
    Statement& washing = p.statements.statement(StatementId::WriteWashingMass);
    for (std::size_t k = 0; !rows.eof() && k < outcome.results.size(); rows.next(), ++k) {
        const calc::MassPosition& r = outcome.results[k];
        const int sid = rows.fieldInteger(QStringLiteral("subs_id"));
        totals.setFloat(QStringLiteral("nam"), r.massa);
        totals.setFloat(QStringLiteral("pds"), r.PDS);
        totals.setFloat(QStringLiteral("tcd"), r.Cd);
        totals.setFloat(QStringLiteral("tct"), r.Ct);
        totals.setFloat(QStringLiteral("tcp"), r.Cp);
        totals.setInteger(QStringLiteral("oid"), outcome.kindKey);
        totals.setInteger(QStringLiteral("sid"), sid);
        totals.execute();
        const std::pair<Statement*, double> runoffs[] = {{&rain, r.d_massa}, {&melt, r.t_massa}, {&washing, r.p_massa}};
        for (const auto& [statement, mass] : runoffs) {
            statement->setFloat(QStringLiteral("nam"), mass);
            statement->setInteger(QStringLiteral("oid"), outcome.kindKey);
            statement->setInteger(QStringLiteral("sid"), sid);
            statement->execute();
        }
    }
}

// The same computation, then the write-back and the record save with every statement committed
// on its own, as before.
void BM_RunEveryStatementCommitted(benchmark::State& state)
{
    Prepared p(state);
    PageWrites writes(p.db);
    bool second = false;
    writes.since();
    for (auto _ : state) {
        const calc::CalculationInput in = p.input(second);
        const calc::Computation c = calc::compute(in, CalcState{}, p.statements.source());
        const auto& outcome = std::get<calc::Outcome>(c);
        writeEveryStatementCommitted(p, outcome);
        calc::saveCalculationRecord(p.statements.statement(StatementId::KindKey),
                                    p.statements.statement(StatementId::SaveRecord), in, outcome.state,
                                    outcome.volumes);
        writes.count(state);
        second = !second;
    }
    writes.report(state);
}
BENCHMARK(BM_RunEveryStatementCommitted)->Apply(cases);

// The reading part alone: what a command line that leaves the database alone costs.
void BM_ComputeOnly(benchmark::State& state)
{
    Prepared p(state);
    for (auto _ : state) {
        const calc::Computation c = calc::compute(p.input(false), CalcState{}, p.statements.source());
        benchmark::DoNotOptimize(c.index());
    }
}
BENCHMARK(BM_ComputeOnly)->Apply(cases);

} // namespace
