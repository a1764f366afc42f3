// The summary of 100 journal entries of 100 pollutants each: opened in the summary window from the
// journal (entries read, summed and shown), a kept one reopened, and its PDF.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen drenolit_summary_bench

#include "KeepPdf.h"
#include "journal/Snapshot.h"
#include "print/SummaryDocument.h"
#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/NumberText.h"
#include "summary/KeptSummary.h"
#include "summarywindow/SummaryWindow.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace drenolit;

namespace {

constexpr int entries = 100;
constexpr int pollutants = 100;

// A database file with 100 journal entries of 100 result rows each, the entries' ids in write
// order, and one kept summary computed from all of them.
struct Journal
{
    test::TestDatabase file;
    std::unique_ptr<Database> db;
    QList<int> ids;
    summary::Table kept;

    Journal()
    {
        db = std::make_unique<Database>(test::settingsFor(file.path()));
        QSqlDatabase c = db->connection();
        // A single transaction covers the 100 writes, and the commit below ends it before the
        // entries are read back.
        c.transaction();
        for (int e = 0; e < entries; ++e) {
            journal::Snapshot s;
            s.when = QDateTime::currentDateTime();
            s.label = QStringLiteral("Площадка %1").arg(e + 1);
            s.kind = QStringLiteral("Нефтебаза");
            s.territoryType = QStringLiteral("Промышленно-урбанизированные");
            // For e = 2 the first and last volumes are written from the numbers 101 and 122.5.
            s.volumes = {number::generalText(100 + e * 0.5), QStringLiteral("20"), QStringLiteral("1,5"),
                         number::generalText(121.5 + e * 0.5)};
            for (int p = 0; p < pollutants; ++p) {
                // Each row has as many fields as reports::resultFields, but only fields 0, 1, 5 to
                // 8 and 15 are filled, and the rest stay empty.
                QStringList row(static_cast<int>(reports::resultFields().size()));
                // The code is padded to three digits, so p = 6 gives "007".
                row[0] = QStringLiteral("%1").arg(p + 1, 3, 10, QChar(u'0'));
                row[1] = QStringLiteral("Вещество %1").arg(p + 1);
                for (int f = 5; f <= 8; ++f)
                    row[f] = number::generalText(number::roundTo((p + 1) * 0.0137 * (e + f), 4));
                row[15] = row[5];
                s.results << row;
            }
            journal::write(c, s);
            ids << s.id;
        }
        c.commit();
        QList<summary::Entry> list;
        // The entries are read back from the database rather than taken from the snapshots, then
        // summed by summary::compute.
        for (int id : ids)
            list << summary::entryOf(*journal::read(c, id));
        kept = summary::compute(list);
        kept.name = QStringLiteral("Все площадки");
        // BM_SummaryReopenKept later reopens this stored summary by kept.id.
        summary::keep(c, kept);
    }
};

Journal& journalOf()
{
    // The static is built on first use and shared by all three benchmarks, so the 10 000 rows are
    // written once per process.
    static Journal j;
    return j;
}

void BM_SummaryOpenFromJournal(benchmark::State& state)
{
    Journal& j = journalOf();
    SummaryWindow window(*j.db, nullptr);
    for (auto _ : state) {
        // Each iteration shows all 100 entries again, and the table's line count goes to
        // DoNotOptimize.
        window.showEntries(j.ids);
        benchmark::DoNotOptimize(window.table().lines.size());
    }
}

void BM_SummaryReopenKept(benchmark::State& state)
{
    Journal& j = journalOf();
    SummaryWindow window(*j.db, nullptr);
    for (auto _ : state)
        window.showKept(j.kept.id);
}

void BM_SummaryPdf(benchmark::State& state)
{
    const print::SummaryReport report = print::summaryReport(journalOf().kept, {});
    // pages is passed to reportPdf by address and reported after the loop as the "pages" counter.
    int pages = 0;
    QByteArray pdf;
    for (auto _ : state) {
        pdf = print::reportPdf(report.content, &pages);
        benchmark::DoNotOptimize(pdf.size());
    }
    state.counters["pages"] = pages;
    // The PDF from the last iteration is handed to bench::keepPdf.
    bench::keepPdf(pdf);
}

BENCHMARK(BM_SummaryOpenFromJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryReopenKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryPdf)->Unit(benchmark::kMillisecond);

} // namespace
