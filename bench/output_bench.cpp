// The printed report, the workbook and the charts window of a kind of enterprise with 100
// pollutants. Run on the offscreen platform: QT_QPA_PLATFORM=offscreen drenolit_output_bench

#include "KeepPdf.h"
#include "LargeCalculation.h"
#include "charts/ChartData.h"
#include "charts/ChartsWindow.h"
#include "print/ReportDocument.h"
#include "sheets/ResultsSheet.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace drenolit;

namespace {

// Number of pollutants in the generated calculation, passed to largeCalculationSql.
constexpr int pollutants = 100;

// A test database filled by the generated SQL statements and then opened as a calculation; a
// statement that reports a failure ends the process with its text.
struct LargeCalculation
{
    test::TestDatabase file;
    std::unique_ptr<test::OpenedCalculation> calculation;

    LargeCalculation()
    {
        for (const QString& sql : test::largeCalculationSql(pollutants)) {
            const QString failure = file.exec(sql);
            if (!failure.isEmpty())
                qFatal("%s", qPrintable(failure));
        }
        // Opened only after every statement has run, so it reads the filled file.
        calculation = std::make_unique<test::OpenedCalculation>(file.path());
    }
};

// Made on the first call and shared by the three benchmarks; each calls it before its loop, so the
// set-up falls outside the timed passes.
LargeCalculation& large()
{
    static LargeCalculation c;
    return c;
}

void BM_PdfReport(benchmark::State& state)
{
    const reports::ShownCalculation shown = large().calculation->shown();
    // The report content is built once, so only laying out and writing the PDF is timed.
    const print::ReportContent content = print::reportContent(shown, {});
    int pages = 0;
    QByteArray pdf;
    for (auto _ : state) {
        pdf = print::reportPdf(content, &pages);
        benchmark::DoNotOptimize(pdf.size());
    }
    // reportPdf writes the page count through the pointer; the counter and keepPdf both take the
    // last pass's result.
    state.counters["pages"] = pages;
    bench::keepPdf(pdf);
}
BENCHMARK(BM_PdfReport)->Unit(benchmark::kMillisecond);

void BM_Xlsx(benchmark::State& state)
{
    const reports::ShownCalculation shown = large().calculation->shown();
    QTemporaryDir dir;
    // Every pass overwrites the same file, removed together with the temporary folder.
    const QString path = dir.filePath(QStringLiteral("Дренолит.xlsx"));
    for (auto _ : state)
        sheets::writeResultsXlsx(path, shown, *shown.inputs);
}
BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond);

void BM_ChartsWindowOpen(benchmark::State& state)
{
    const reports::ShownCalculation shown = large().calculation->shown();
    for (auto _ : state) {
        charts::ChartsWindow window(charts::chartData(*shown.results, shown.volumes));
        // The window is on the stack and destroyed at the end of each pass, so it must not also
        // delete itself when closed.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // Painted once, as the user first sees it.
        window.grab();
    }
}
BENCHMARK(BM_ChartsWindowOpen)->Unit(benchmark::kMillisecond);

} // namespace
