/*
 * Benchmarks the report path on the built test database: rendering the full RTF report, exporting
 * results as XML, and the mass arithmetic for a hundred pollutants. The report and XML cases share
 * StoredCalculation, which opens the record statement and binds its obj_name into the results
 * query, so both statements are open before timing starts.
 */
#include "calc/Masses.h"
#include "reports/Report.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/XmlExport.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

using namespace drenolit;

namespace {

// The stored calculation of the built database, opened as the main window opens it.
struct StoredCalculation
{
    test::TestDatabase file;
    // file is declared before db, so members initialise in that order and the database path exists
    // when this lambda runs.
    Database db{[this] {
        ConnectionSettings s;
        s.database = file.path();
        return s;
    }()};
    Statement record{db, StatementId::MainRecordForReport};
    Statement results{db, StatementId::MainResults};

    StoredCalculation()
    {
        record.open();
        // Needs record already open, since its obj_name picks which kind the results query
        // returns.
        results.setText(QStringLiteral("nam"), record.fieldText(QStringLiteral("obj_name")));
        results.setInteger(QStringLiteral("ph"), 0);
        results.setInteger(QStringLiteral("ph1"), 1);
        results.setInteger(QStringLiteral("ph2"), 2);
        results.open();
    }
};

void BM_RenderFullReport(benchmark::State& state)
{
    StoredCalculation c;
    const reports::StatementRows record(c.record);
    const reports::StatementRows results(c.results);
    // Both statements stay open across iterations, so each iteration times only the rendering.
    for (auto _ : state) {
        const QByteArray rtf =
            reports::renderReport(reports::reportTemplate(reports::TemplateKind::Full), record, results, true);
        benchmark::DoNotOptimize(rtf.size());
    }
}
BENCHMARK(BM_RenderFullReport)->Unit(benchmark::kMillisecond);

void BM_ExportXml(benchmark::State& state)
{
    StoredCalculation c;
    const reports::StatementRows results(c.results);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::exportXml(results).size());
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMicrosecond);

// The arithmetic of one kind with the most pollutants a kind may have.
void BM_MassesOfHundredPollutants(benchmark::State& state)
{
    const calc::RunoffVolumes volumes{13874.2875, 10350, 2592};
    std::vector<calc::ConcentrationRow> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({1.0 + i, i % 3, 0.5 + i, 2.0 + i, 1.0 + i});
    calc::MassStore store;
    for (auto _ : state) {
        for (std::size_t k = 0; k < rows.size(); ++k)
            calc::computeConcentrationRow(rows[k], calc::ConcentrationChoice::Maximum, true, volumes, store.at(k));
        // Reading the last slot keeps the whole loop's work from being optimised away.
        benchmark::DoNotOptimize(store.value(99).massa);
    }
}
BENCHMARK(BM_MassesOfHundredPollutants)->Unit(benchmark::kMicrosecond);

} // namespace
