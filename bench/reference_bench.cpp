// The reference window and its core on a big database: 1,000 kinds of enterprise × 100 pollutants
// (100,000 concentration rows) and 1,200 cities, generated here once from the built BASE.FDB.

#include "reference/ReferenceImport.h"
#include "reference/ReferenceStore.h"
#include "reference/SheetFile.h"
#include "referencewindow/ReferenceModel.h"
#include "referencewindow/ReferenceWindow.h"
#include "store/Database.h"
#include "store/Error.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

using namespace drenolit;
using namespace drenolit::reference;

namespace {

constexpr int kinds = 1000;
constexpr int pollutants = 100;
constexpr int cities = 1200;

// Settings naming only the database file; every other field stays as ConnectionSettings is
// default-constructed.
ConnectionSettings settingsFor(const QString& path)
{
    ConnectionSettings s;
    s.database = path;
    return s;
}

// Binds the values by position, in list order, then runs the prepared query; a failing execution
// ends the process with the engine's error text.
void exec(QSqlQuery& q, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values.at(i));
    if (!q.exec())
        qFatal("%s", qPrintable(Database::errorText(q.lastError())));
}

// Prepared once, so the fill loops below only bind and execute; a statement that will not prepare
// ends the process.
QSqlQuery prepared(QSqlDatabase db, const char* sql)
{
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(sql)))
        qFatal("%s", qPrintable(Database::errorText(q.lastError())));
    return q;
}

// The peak resident memory of the process so far, in MB.
double peakMegabytes()
{
    // getrusage gives ru_maxrss in kilobytes on Linux, hence the division by 1024; the figure
    // never falls, so it includes everything done earlier in the process, such as generating the
    // big database.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The big database, made once per run; each benchmark that writes works on its own copy.
class BigDatabase final
{
public:
    // A function-local static: the big file is generated on the first call, in whichever benchmark
    // runs first, and kept until the program exits.
    static const BigDatabase& instance()
    {
        static const BigDatabase db;
        return db;
    }

    // Benchmarks never open this file; they each work on a copy.
    QString path() const { return m_dir.filePath(QStringLiteral("BIG.FDB")); }

    // A private copy in a folder of its own.
    std::unique_ptr<QTemporaryDir> copy() const
    {
        // The copy is named BASE.FDB; the folder, file included, is removed when the returned
        // pointer is destroyed.
        auto dir = std::make_unique<QTemporaryDir>();
        if (!QFile::copy(path(), dir->filePath(QStringLiteral("BASE.FDB"))))
            qFatal("could not copy the big database");
        return dir;
    }

private:
    BigDatabase()
    {
        // Starts from the built database, so the schema and its own reference rows are already
        // there.
        if (!QFile::copy(test::TestDatabase::builtDatabase(), path()))
            qFatal("could not copy the built database");
        Database database(settingsFor(path()));
        QSqlDatabase db = database.connection();
        // The whole fill is one transaction, committed at the end; a failed commit ends the
        // process.
        db.transaction();
        QSqlQuery wipe(db);
        // Both concentration tables are emptied, so the loops below can insert every kind and
        // pollutant pair from 1 upward.
        for (const char* sql : {"DELETE FROM Concentration", "DELETE FROM delivered_concentration"})
            wipe.exec(QString::fromLatin1(sql));

        // Every generated city gets the same Kq and Kt; only Hd and Ht vary.
        QSqlQuery city = prepared(db, "INSERT INTO subjects (ref_id, subj, subj_name, Hd, Ht, Kq, Kt) "
                                      "VALUES (?, ?, ?, ?, ?, 0.75, 0.69)");
        QSqlQuery deliveredCity =
            prepared(db, "INSERT INTO delivered_subjects (ref_id, subj, subj_name, Hd, Ht, Kq, Kt) "
                         "VALUES (?, ?, ?, ?, ?, 0.75, 0.69)");
        // Ids 100 to 1265, 1,166 cities, the cities constant less 34. The region is i / 20, so ids
        // 100 to 119 share region 5; Hd runs 300 to 499 and Ht 150 to 199.
        for (int i = 100; i < 100 + cities - 34; ++i) {
            // The same values go into subjects and delivered_subjects, so the two tables hold
            // matching rows.
            const QVariantList v{i, QStringLiteral("Регион %1").arg(i / 20), QStringLiteral("Город %1").arg(i),
                                 300.0 + i % 200, 150.0 + i % 50};
            exec(city, v);
            exec(deliveredCity, v);
        }
        QSqlQuery kind = prepared(db, "INSERT INTO objects (obj_id, obj_name, objtype) VALUES (?, ?, ?)");
        QSqlQuery deliveredKind =
            prepared(db, "INSERT INTO delivered_objects (obj_id, obj_name, objtype) VALUES (?, ?, ?)");
        // Adds kinds 31 to 1,000, all of the same territory type; the concentration loop below
        // also uses kinds 1 to 30, which this loop does not add.
        for (int i = 31; i <= kinds; ++i) {
            const QVariantList v{i, QStringLiteral("Предприятие %1").arg(i), QStringLiteral("Непромышленные")};
            exec(kind, v);
            exec(deliveredKind, v);
        }
        QSqlQuery substance = prepared(db, "INSERT INTO substance (subs_id, subs_code, specific) VALUES (?, ?, 0)");
        QSqlQuery name = prepared(db, "INSERT INTO DirWater (code1, name) VALUES (?, ?)");
        QSqlQuery deliveredSubstance =
            prepared(db, "INSERT INTO delivered_substance (subs_id, subs_code, name, specific) VALUES (?, ?, ?, 0)");
        // Pollutants 18 to 100. The code is the number padded to three digits, e.g. 18 gives
        // "018"; the name is keyed by that code in DirWater and stored with it in
        // delivered_substance.
        for (int i = 18; i <= pollutants; ++i) {
            const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString title = QStringLiteral("Вещество %1").arg(i);
            exec(substance, {i, code});
            exec(name, {code, title});
            exec(deliveredSubstance, {i, code, title});
        }
        QSqlQuery conc = prepared(db, "INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, med_conc, "
                                      "max_conc, d_conc, t_conc, p_conc) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)");
        QSqlQuery deliveredConc =
            prepared(db, "INSERT INTO delivered_concentration (obj_id, subs_id, phonov, min_conc, med_conc, max_conc, "
                         "d_conc, t_conc, p_conc) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)");
        // 100,000 rows into each table. base is (7k + 13p) mod 100 + 1, from 1 to 100; for k = 1,
        // p = 1 it is 21, giving min 21, med 42, max 63, d 31.5, t 52.5 and p 21.
        for (int k = 1; k <= kinds; ++k) {
            for (int p = 1; p <= pollutants; ++p) {
                const double base = (k * 7 + p * 13) % 100 + 1;
                const QVariantList v{k, p, base, base * 2, base * 3, base * 1.5, base * 2.5, base};
                exec(conc, v);
                exec(deliveredConc, v);
            }
        }
        if (!db.commit())
            qFatal("%s", qPrintable(Database::errorText(db.lastError())));
    }

    // Holds BIG.FDB; it is constructed before the constructor body calls path(), and removed when
    // the static is destroyed at exit.
    QTemporaryDir m_dir;
};

// The window on a copy of the big database, shown and loaded.
struct OpenWindow
{
    // Member order matters: dir exists before database opens the copy inside it, and on
    // destruction window goes first, then database, then the folder.
    OpenWindow() : dir(BigDatabase::instance().copy()), database(settingsFor(dir->filePath(QStringLiteral("BASE.FDB"))))
    {
        window = std::make_unique<ReferenceWindow>(database);
        window->show();
        // Events posted by show() are processed here, before any timed pass.
        QApplication::processEvents();
    }

    std::unique_ptr<QTemporaryDir> dir;
    Database database;
    std::unique_ptr<ReferenceWindow> window;
};

void BM_OpenWindow(benchmark::State& state)
{
    auto dir = BigDatabase::instance().copy();
    Database database(settingsFor(dir->filePath(QStringLiteral("BASE.FDB"))));
    // Called before the loop, so whatever the first connection() call does is left out of the
    // timed passes.
    database.connection();
    for (auto _ : state) {
        ReferenceWindow window(database);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.hasUnsavedEdits());
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchPage(benchmark::State& state)
{
    OpenWindow w;
    auto* tabs = w.window->findChild<QTabWidget*>(QStringLiteral("referenceTabs"));
    int page = 0;
    for (auto _ : state) {
        // Tab indices cycle 1, 2, 3, 0, so every pass changes the page.
        page = (page + 1) % 4;
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchPage)->Unit(benchmark::kMillisecond);

// A kind not picked before: its hundred concentrations are read then.
void BM_PickKind(benchmark::State& state)
{
    OpenWindow w;
    // The tab at index 3 is made current before picking. Each pass takes the next kind and wraps
    // only after count() passes, so every pick in a shorter run is of a kind not picked before.
    w.window->findChild<QTabWidget*>(QStringLiteral("referenceTabs"))->setCurrentIndex(3);
    auto* combo = w.window->findChild<QComboBox*>(QStringLiteral("kindCombo"));
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % combo->count();
        combo->setCurrentIndex(index);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PickKind)->Unit(benchmark::kMillisecond);

void BM_FilterCities(benchmark::State& state)
{
    OpenWindow w;
    auto* filter = w.window->findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    bool narrow = true;
    for (auto _ : state) {
        // Alternates a filter text with an empty one, so every pass changes the filter.
        filter->setText(narrow ? QStringLiteral("Город 11") : QString());
        QApplication::processEvents();
        narrow = !narrow;
    }
}
BENCHMARK(BM_FilterCities)->Unit(benchmark::kMillisecond);

// «Сохранить» with 1,000 cities edited: rules, one transaction, and the pages read again.
void BM_Save1000Rows(benchmark::State& state)
{
    OpenWindow w;
    auto* view = w.window->findChild<QTableView*>(QStringLiteral("citiesView"));
    // The view shows a ReferenceFilter proxy; edits go to the ReferenceModel beneath it and
    // address rows by source row number.
    auto* model = static_cast<ReferenceModel*>(static_cast<ReferenceFilter*>(view->model())->sourceModel());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int r = 0; r < 1000; ++r)
            model->setData(model->index(r, city::hd), QString::number(200 + round * 3 + r % 7), Qt::EditRole);
        // Only save() is timed; the edits are set-up.
        state.ResumeTiming();
        if (!w.window->save())
            state.SkipWithError("the rules refused the edits");
    }
}
// A fixed five passes on the window's own copy.
BENCHMARK(BM_Save1000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

// A CSV of all 100,000 concentrations with every value changed: read, checked, previewed, written.
void BM_Import100000Concentrations(benchmark::State& state)
{
    auto dir = BigDatabase::instance().copy();
    Database database(settingsFor(dir->filePath(QStringLiteral("BASE.FDB"))));
    ReferenceStore store(database);
    // Kind id to name, used when writing the sheet and building the preview.
    QHash<int, QString> names;
    for (const KindName& k : store.kinds())
        names.insert(k.id, k.name);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Read fresh each round, so the last round's saved values are what this round changes.
        Table table = store.loadAllConcentrations();
        for (Row& r : table.rows)
            r.cells[conc::washing] = numberText(1000.0 * round + r.id * 0.5);
        QByteArray bytes;
        {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            writeCsv(toSheet(table, names), &out);
        }
        // Timed: parsing the CSV, checking, previewing and saving. Building it is set-up.
        state.ResumeTiming();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        const Sheet sheet = readCsv(&in);
        const PreparedImport prepared = prepareImport(Page::Concentrations, sheet, store);
        // Expects no errors and exactly kinds × pollutants = 100,000 changed rows; otherwise it
        // logs the first error and ends the run.
        if (!prepared.errors.isEmpty() || prepared.diff.changed.size() != size_t(kinds * pollutants)) {
            qWarning("%d errors, first: %s; changed %d", int(prepared.errors.size()),
                     qPrintable(prepared.errors.value(0)), int(prepared.diff.changed.size()));
            state.SkipWithError("the import was not a full change");
            break;
        }
        benchmark::DoNotOptimize(prepared.preview(names));
        qsizetype reported = 0;
        // The progress callback keeps the latest done count and returns true on every call.
        store.save({prepared.diff}, [&reported](qsizetype done, qsizetype) {
            reported = done;
            return true;
        });
        benchmark::DoNotOptimize(reported);
    }
    // Process-wide peak, so it also counts the big database's generation if that happened in this
    // benchmark.
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_Import100000Concentrations)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same import from an XLSX file: read as it inflates, checked, previewed, written. The peak
// resident memory of the process is reported; run the benchmark alone to see its own.
void BM_ImportXlsx100000Concentrations(benchmark::State& state)
{
    auto dir = BigDatabase::instance().copy();
    Database database(settingsFor(dir->filePath(QStringLiteral("BASE.FDB"))));
    ReferenceStore store(database);
    QHash<int, QString> names;
    for (const KindName& k : store.kinds())
        names.insert(k.id, k.name);
    const QString path = dir->filePath(QStringLiteral("Концентрации.xlsx"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        Table table = store.loadAllConcentrations();
        for (Row& r : table.rows)
            r.cells[conc::washing] = numberText(1000.0 * round + r.id * 0.5);
        writeXlsx(toSheet(table, names), path, QStringLiteral("Концентрации"));
        // The table is released before the import is timed, so its memory is not held while the
        // import runs.
        table = {};
        state.ResumeTiming();
        const PreparedImport prepared = prepareImport(Page::Concentrations, readXlsx(path), store);
        if (!prepared.errors.isEmpty() || prepared.diff.changed.size() != size_t(kinds * pollutants)) {
            state.SkipWithError("the import was not a full change");
            break;
        }
        benchmark::DoNotOptimize(prepared.preview(names));
        // Saved without a progress callback, unlike the CSV variant.
        store.save({prepared.diff});
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_ImportXlsx100000Concentrations)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading a 100,000-row XLSX written by the program.
void BM_ReadXlsx100000Rows(benchmark::State& state)
{
    auto dir = BigDatabase::instance().copy();
    Database database(settingsFor(dir->filePath(QStringLiteral("BASE.FDB"))));
    ReferenceStore store(database);
    QHash<int, QString> names;
    for (const KindName& k : store.kinds())
        names.insert(k.id, k.name);
    const QString path = dir->filePath(QStringLiteral("Концентрации.xlsx"));
    // Written once before the loop; only reading it is timed.
    writeXlsx(toSheet(store.loadAllConcentrations(), names), path, QStringLiteral("Концентрации"));
    for (auto _ : state)
        benchmark::DoNotOptimize(readXlsx(path).rows.size());
}
BENCHMARK(BM_ReadXlsx100000Rows)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
