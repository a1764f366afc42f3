// The calculation journal on a real database file: what keeping a calculation adds to it, and
// opening and filtering the journal window with ten thousand entries.

#include "calc/CalcState.h"
#include "calc/Calculation.h"
#include "journal/Capture.h"
#include "journal/Snapshot.h"
#include "journalwindow/JournalWindow.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace drenolit;

namespace {

ConnectionSettings settingsFor(const test::TestDatabase& file)
{
    ConnectionSettings s;
    s.database = file.path();
    return s;
}

// A snapshot of the delivered calculation record and its results, as a calculation keeps it.
journal::Snapshot deliveredSnapshot(Database& db)
{
    Statement ld(db, StatementId::MainLoad);
    ld.open();
    journal::Snapshot s;
    journal::stamp(s);
    s.territoryType = ld.fieldText(QStringLiteral("obj_type"));
    s.kind = ld.fieldText(QStringLiteral("obj_name"));
    s.computedKind = s.kind;
    s.place = QStringLiteral("Московская область, Москва");
    s.title = QStringLiteral("Результаты расчета.");
    s.volumes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6")};
    for (int i = 0; i < 31; ++i)
        s.inputs << journal::NamedValue{QStringLiteral("input%1").arg(i), QStringLiteral("12,5")};
    s.coefficients = journal::coefficients(CalcState{});
    return s;
}

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Error(Database::errorText(q.lastError()));
}

// A database copy with `count` journal entries: one kept as a calculation keeps it, the others
// copied from it on the engine's side, over four years of quarters, with the labels of forty
// sites. With `rows` the copies get the original's values and results rows too (the window's list
// reads none of them; 100,000 entries are filled without them to keep the set-up short).
struct Filled final
{
    Filled(int count, bool rows) : db(settingsFor(file))
    {
        QSqlDatabase c = db.connection();
        journal::Snapshot s = deliveredSnapshot(db);
        journal::captureRows(db, s, false, false);
        journal::write(c, s);
        const QString copyRows =
            rows ? QStringLiteral("INSERT INTO journal_value SELECT :n, section, body FROM journal_value "
                                  "WHERE entry_id = %1; "
                                  "INSERT INTO journal_result SELECT :n, pos, subs_code, name, min_conc, max_conc, "
                                  "med_conc, massa, d_massa, t_massa, p_massa, d_conc, t_conc, p_conc, temp_conc_d, "
                                  "temp_conc_t, temp_conc_p, PDS, phonov FROM journal_result WHERE entry_id = %1; ")
                       .arg(s.id)
                 : QString();
        exec(c, QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE n INTEGER; BEGIN WHILE (i < %1) DO BEGIN "
                    "n = NEXT VALUE FOR journal_seq; "
                    "INSERT INTO journal (id, created, os_user, db_user, program_version, label, territory_type, "
                    "obj_name, computed_kind, place, quarterly, qyear, quarter, period, ruch, title, territory_line, "
                    "vd, vt, vp, v, pollutants, search_text, final_mark) SELECT :n, DATEADD(-:i MINUTE TO created), "
                    "os_user, db_user, program_version, 'Площадка ' || MOD(:i, 40), territory_type, obj_name, "
                    "computed_kind, place, 1, 2020 + MOD(:i, 4), 1 + MOD(:i / 4, 4), (1 + MOD(:i / 4, 4)) || ' кв. ' "
                    "|| (2020 + MOD(:i, 4)) || ' г.', ruch, title, territory_line, vd, vt, vp, v, pollutants, "
                    "'площадка ' || MOD(:i, 40) || ASCII_CHAR(10) || search_text, 0 FROM journal WHERE id = %2; "
                    "%3i = i + 1; END END")
                    .arg(count)
                    .arg(s.id)
                    .arg(copyRows));
    }

    test::TestDatabase file;
    Database db;
};

// Resident memory of the process, MB.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The whole calculation run of a kind with state.range(0) pollutants, without (range(1) == 0) and
// with the journal entry written in its transaction, alternating two inputs so that every run
// changes every row.
void BM_Run(benchmark::State& state)
{
    test::TestDatabase file;
    const int pollutants = static_cast<int>(state.range(0));
    if (!test::ManyPollutants::addTo(file, pollutants).isEmpty()) {
        state.SkipWithError("database copy");
        return;
    }
    Database db(settingsFor(file));
    calc::CalculationStatements statements(db);
    const bool kept = state.range(1) != 0;
    bool second = false;
    for (auto _ : state) {
        const calc::CalculationInput input =
            test::calculationExample(test::ManyPollutants::territoryType(), test::ManyPollutants::kindName(), second);
        const calc::Computation c = calc::run(db, input, CalcState{}, statements.source(), calc::RunMode::Write,
                                              kept ? journal::keeper(db, input) : calc::BeforeCommit{});
        benchmark::DoNotOptimize(c.index());
        second = !second;
    }
}
BENCHMARK(BM_Run)
    ->ArgNames({"pollutants", "journal"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The filled copies, made once and dropped before the application ends: their connections may
// not outlive it.
std::map<std::pair<int, bool>, std::unique_ptr<Filled>>& fills()
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Filled>> filled;
    return filled;
}

Filled& filledWith(int entries, bool rows = false)
{
    auto& f = fills()[{entries, rows}];
    if (!f)
        f = std::make_unique<Filled>(entries, rows);
    return *f;
}

Filled& tenThousand()
{
    return filledWith(10000, true);
}

// What keeping one calculation adds to it inside the calculation's transaction: reading its
// record and results rows again and writing the entry. The commit is the calculation's.
void BM_KeepCalculation(benchmark::State& state)
{
    test::TestDatabase file;
    Database db(settingsFor(file));
    QSqlDatabase c = db.connection();
    journal::Snapshot s = deliveredSnapshot(db);
    c.transaction();
    for (auto _ : state) {
        journal::captureRows(db, s, false, false);
        journal::write(c, s);
    }
    c.commit();
    state.counters["pollutants"] = static_cast<double>(s.results.size());
}
BENCHMARK(BM_KeepCalculation)->Unit(benchmark::kMillisecond);

// The same in a transaction of its own, committed: what it costs where the calculation does not
// share its transaction.
void BM_KeepCalculationCommitted(benchmark::State& state)
{
    test::TestDatabase file;
    Database db(settingsFor(file));
    QSqlDatabase c = db.connection();
    journal::Snapshot s = deliveredSnapshot(db);
    for (auto _ : state) {
        c.transaction();
        journal::captureRows(db, s, false, false);
        journal::write(c, s);
        c.commit();
    }
}
BENCHMARK(BM_KeepCalculationCommitted)->Unit(benchmark::kMillisecond);

void BM_JournalList10000(benchmark::State& state)
{
    QSqlDatabase c = tenThousand().db.connection();
    for (auto _ : state)
        benchmark::DoNotOptimize(journal::list(c).size());
}
BENCHMARK(BM_JournalList10000)->Unit(benchmark::kMillisecond);

// The window made and shown with state.range(0) entries: the first page read in the engine's
// order. The counter is what the open window adds to the process's resident memory.
void BM_JournalOpen(benchmark::State& state)
{
    Database& db = filledWith(static_cast<int>(state.range(0))).db;
    double added = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        auto w = std::make_unique<JournalWindow>(db, LoadInputs{}, nullptr);
        w->show();
        benchmark::DoNotOptimize(w->view()->model()->rowCount());
        added = std::max(added, residentMegabytes() - before);
    }
    state.counters["window_MB"] = added;
}
BENCHMARK(BM_JournalOpen)->ArgName("entries")->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// One keystroke in the filter and the list shown again; with 100,000 entries, for a text the
// fortieth part of them holds, one every entry holds (a pollutant), and one no entry holds, which
// the engine can only answer by reading every entry.
void BM_JournalFilter(benchmark::State& state)
{
    static const QString texts[] = {QStringLiteral("площадка 12"), QStringLiteral("нефтепродукты"),
                                    QStringLiteral("нет такого")};
    JournalWindow w(filledWith(static_cast<int>(state.range(0))).db, LoadInputs{}, nullptr);
    w.show();
    auto* text = w.findChild<QLineEdit*>(QStringLiteral("journalFilter"));
    const QString& typed = texts[state.range(1)];
    for (auto _ : state) {
        text->setText(typed);
        benchmark::DoNotOptimize(w.view()->model()->rowCount());
        state.PauseTiming();
        text->clear();
        state.ResumeTiming();
    }
    state.SetLabel(typed.toStdString());
}
BENCHMARK(BM_JournalFilter)
    ->ArgNames({"entries", "text"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

// «OK» with 100 pollutants at 10,000 entries, the journal window closed (0) and open (1): the open
// window adds the new entry as the program does after a calculation.
void BM_RunWithJournalOpen(benchmark::State& state)
{
    Filled& filled = tenThousand();
    Database& db = filled.db;
    static const bool added = test::ManyPollutants::addTo(filled.file, 100).isEmpty();
    if (!added) {
        state.SkipWithError("database copy");
        return;
    }
    calc::CalculationStatements statements(db);
    std::unique_ptr<JournalWindow> w;
    if (state.range(0) != 0) {
        w = std::make_unique<JournalWindow>(db, LoadInputs{}, nullptr);
        w->show();
    }
    bool second = false;
    for (auto _ : state) {
        const calc::CalculationInput input =
            test::calculationExample(test::ManyPollutants::territoryType(), test::ManyPollutants::kindName(), second);
        const calc::Computation c =
            calc::run(db, input, CalcState{}, statements.source(), calc::RunMode::Write, journal::keeper(db, input));
        if (w)
            w->calculationAdded();
        benchmark::DoNotOptimize(c.index());
        second = !second;
    }
}
BENCHMARK(BM_RunWithJournalOpen)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
