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

#include <QApplication>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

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
// copied from it on the engine's side, over four years of quarters, with labels.
struct Filled final
{
    explicit Filled(int count) : db(settingsFor(file))
    {
        QSqlDatabase c = db.connection();
        journal::Snapshot s = deliveredSnapshot(db);
        journal::captureRows(db, s, false, false);
        journal::write(c, s);
        exec(c, QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE n INTEGER; BEGIN WHILE (i < %1) DO BEGIN "
                    "n = NEXT VALUE FOR journal_seq; "
                    "INSERT INTO journal (id, created, os_user, db_user, program_version, label, territory_type, "
                    "obj_name, computed_kind, place, quarterly, qyear, quarter, period, ruch, title, territory_line, "
                    "vd, vt, vp, v, pollutants) SELECT :n, DATEADD(-:i MINUTE TO created), os_user, db_user, "
                    "program_version, 'Площадка ' || :i, territory_type, obj_name, computed_kind, place, 1, "
                    "2020 + MOD(:i, 4), 1 + MOD(:i / 4, 4), (1 + MOD(:i / 4, 4)) || ' кв. ' || (2020 + MOD(:i, 4)) "
                    "|| ' г.', ruch, title, territory_line, vd, vt, vp, v, pollutants "
                    "FROM journal WHERE id = %2; "
                    "INSERT INTO journal_value SELECT :n, section, body FROM journal_value "
                    "WHERE entry_id = %2; "
                    "INSERT INTO journal_result SELECT :n, pos, subs_code, name, min_conc, max_conc, med_conc, "
                    "massa, d_massa, t_massa, p_massa, d_conc, t_conc, p_conc, temp_conc_d, temp_conc_t, "
                    "temp_conc_p, PDS, phonov FROM journal_result WHERE entry_id = %2; "
                    "i = i + 1; END END")
                    .arg(count)
                    .arg(s.id));
    }

    test::TestDatabase file;
    Database db;
};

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

Filled& tenThousand()
{
    static Filled filled(10000);
    return filled;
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

// The window made and shown: the list read, the periods collected, the rows sorted.
void BM_JournalOpen10000(benchmark::State& state)
{
    Database& db = tenThousand().db;
    for (auto _ : state) {
        auto w = std::make_unique<JournalWindow>(db, LoadInputs{}, nullptr);
        w->show();
        benchmark::DoNotOptimize(w->view()->model()->rowCount());
    }
}
BENCHMARK(BM_JournalOpen10000)->Unit(benchmark::kMillisecond);

// A text typed into the filter, and cleared again.
void BM_JournalFilter10000(benchmark::State& state)
{
    JournalWindow w(tenThousand().db, LoadInputs{}, nullptr);
    w.show();
    auto* text = w.findChild<QLineEdit*>(QStringLiteral("journalFilter"));
    for (auto _ : state) {
        text->setText(QStringLiteral("площадка 12"));
        benchmark::DoNotOptimize(w.view()->model()->rowCount());
        text->clear();
    }
}
BENCHMARK(BM_JournalFilter10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
