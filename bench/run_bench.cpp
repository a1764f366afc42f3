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

using namespace drenolit;

namespace {

constexpr int pollutants = 100;

struct Prepared final
{
    Prepared()
    {
        if (!file.isValid() || !test::ManyPollutants::addTo(file, pollutants).isEmpty())
            throw std::runtime_error("database copy");
    }

    static ConnectionSettings settingsFor(const test::TestDatabase& f)
    {
        ConnectionSettings s;
        s.database = f.path();
        return s;
    }

    calc::CalculationInput input(bool second) const
    {
        return test::calculationExample(test::ManyPollutants::territoryType(), test::ManyPollutants::kindName(),
                                        second);
    }

    test::TestDatabase file;
    Database db{settingsFor(file)};
    calc::CalculationStatements statements{db};
};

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

private:
    Database& m_db;
    qint64 m_overhead = 0;
    qint64 m_last = 0;
};

// Alternating two calculations, so that every run really changes every row.
void BM_RunOneTransaction(benchmark::State& state)
{
    Prepared p;
    PageWrites writes(p.db);
    bool second = false;
    qint64 first = -1;
    qint64 later = 0;
    writes.since();
    for (auto _ : state) {
        const calc::Computation c = calc::run(p.db, p.input(second), CalcState{}, p.statements.source());
        benchmark::DoNotOptimize(c.index());
        state.PauseTiming();
        (first < 0 ? first : later) += writes.since();
        state.ResumeTiming();
        second = !second;
    }
    state.counters["writes_first"] = static_cast<double>(first);
    if (state.iterations() > 1)
        state.counters["writes_later"] = static_cast<double>(later) / static_cast<double>(state.iterations() - 1);
}
BENCHMARK(BM_RunOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    Prepared p;
    PageWrites writes(p.db);
    bool second = false;
    qint64 total = 0;
    writes.since();
    for (auto _ : state) {
        const calc::CalculationInput in = p.input(second);
        const calc::Computation c = calc::compute(in, CalcState{}, p.statements.source());
        const auto& outcome = std::get<calc::Outcome>(c);
        writeEveryStatementCommitted(p, outcome);
        calc::saveCalculationRecord(p.statements.statement(StatementId::KindKey),
                                    p.statements.statement(StatementId::SaveRecord), in, outcome.state,
                                    outcome.volumes);
        state.PauseTiming();
        total += writes.since();
        state.ResumeTiming();
        second = !second;
    }
    state.counters["writes"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunEveryStatementCommitted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reading part alone: what a command line that leaves the database alone costs.
void BM_ComputeOnly(benchmark::State& state)
{
    Prepared p;
    for (auto _ : state) {
        const calc::Computation c = calc::compute(p.input(false), CalcState{}, p.statements.source());
        benchmark::DoNotOptimize(c.index());
    }
}
BENCHMARK(BM_ComputeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
