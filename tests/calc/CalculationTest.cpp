// The whole calculation in the core on a real database copy: one transaction, pairing by
// pollutant, the refusals made before the first write and the hook inside the transaction.

#include "calc/Calculation.h"

#include "calc/WriteBack.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "store/Statement.h"
#include "support/CalculationExample.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

// The pollutant rows added for the test kind. The ownPollutants test checks this exact count of
// rows.
constexpr int pollutants = 117;
// Passed to ManyPollutants::addTo as its third argument.
constexpr int otherKinds = 200;

class CalculationFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(file.isValid());
        // addTo returns an empty string on success and its error text otherwise, so a failing
        // assertion shows the reason.
        ASSERT_EQ(test::ManyPollutants::addTo(file, pollutants, otherKinds), QString());
    }

    // The second example is quarterly: the write test finds quarter 2 of 2011 and conc "min"
    // stored for it.
    static CalculationInput example(bool second = false)
    {
        return test::calculationExample(test::ManyPollutants::territoryType(), test::ManyPollutants::kindName(),
                                        second);
    }

    // A ValidationFailure is reported with its headline. std::get on it then throws
    // std::bad_variant_access, which gtest reports as an exception in the test.
    Outcome runWriting(const CalculationInput& in, const BeforeCommit& hook = {})
    {
        const Computation c = run(db, in, CalcState{}, statements.source(), RunMode::Write, hook);
        if (const auto* failure = std::get_if<ValidationFailure>(&c))
            ADD_FAILURE() << failure->headline.toStdString();
        return std::get<Outcome>(c);
    }

    // Runs arbitrary SQL through a StatementDef under the KindPollutants id. Each row is returned
    // as its cells joined by '|', so whole rows compare as single strings.
    QStringList select(const QString& sql)
    {
        Statement s(
            db,
            StatementDef{StatementId::KindPollutants, QStringLiteral("test"), QStringLiteral("select"), true, sql, {}});
        s.open();
        QStringList rows;
        for (int r = 0; r < s.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < s.fieldCount(); ++f)
                cells << s.text(r, f);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The kind's stored results and the calculation record, as texts.
    QStringList snapshot()
    {
        // Both parts are ordered or keyed, so two snapshots are equal only when no stored result
        // and no record field changed.
        return select(QStringLiteral("select subs_id, massa, PDS, d_massa, t_massa, p_massa, temp_conc_d, "
                                     "temp_conc_t, temp_conc_p from Concentration where obj_id = %1 order by subs_id")
                          .arg(test::ManyPollutants::kindKey)) +
               select(QStringLiteral("select * from temp where id = 1"));
    }

    // Lists subs_id in the order a statement yields it. KindPollutants is bound to the kind key
    // through "oid", any other id to the kind name through "nam".
    QStringList subsIdOrder(StatementId id)
    {
        Statement s(db, id);
        if (id == StatementId::KindPollutants)
            s.setInteger(QStringLiteral("oid"), test::ManyPollutants::kindKey);
        else
            s.setText(QStringLiteral("nam"), test::ManyPollutants::kindName());
        s.open();
        QStringList order;
        for (; !s.eof(); s.next())
            order << s.fieldText(QStringLiteral("subs_id"));
        return order;
    }

    // Members are built in declaration order: the file exists before db opens its path, and
    // statements are prepared on db.
    test::TestDatabase file;
    Database db{test::settingsFor(file.path())};
    CalculationStatements statements{db};
};

// With an index on Concentration(subs_id) the engine lists the kind's rows in another order in
// the two statements; every row must still get the results of its own pollutant.
TEST_F(CalculationFixture, EveryRowGetsItsOwnPollutantsResultsWhateverTheOrder)
{
    // The index may lead the engine to a different plan, and so a different row order, in the two
    // statements.
    ASSERT_EQ(file.exec(QStringLiteral("CREATE INDEX concentration_subs ON Concentration (subs_id)")), QString());
    // Pairing by place gave 116 of the 117 rows another pollutant's results here. Should the
    // engine ever choose one order for both, the check below still holds, only proves less.
    if (subsIdOrder(StatementId::KindPollutants) == subsIdOrder(StatementId::ConcentrationsMax))
        RecordProperty("orders", "the engine listed the rows in one order");

    const Outcome outcome = runWriting(example());
    ASSERT_EQ(outcome.results.size(), static_cast<std::size_t>(pollutants));

    // Reads back every stored row of the kind with its inputs, so each row's expected results are
    // recomputed from that row alone.
    Statement rows(db, StatementDef{StatementId::KindPollutants,
                                    QStringLiteral("test"),
                                    QStringLiteral("rows"),
                                    true,
                                    QStringLiteral("select subs_id, phonov, max_conc, d_conc, t_conc, p_conc, massa, "
                                                   "PDS, d_massa, t_massa, p_massa, temp_conc_d from Concentration "
                                                   "where obj_id = %1")
                                        .arg(test::ManyPollutants::kindKey),
                                    {}});
    rows.open();
    int checked = 0;
    // checked counts the rows read; it must reach 117, so no row can go unchecked.
    for (; !rows.eof(); rows.next(), ++checked) {
        const auto f = [&rows](const char* name) { return rows.fieldFloat(QString::fromLatin1(name)); };
        MassPosition expected;
        // Recomputed with the run's own runoff volumes, taken from outcome.state.
        computeConcentrationRow(
            {f("max_conc"), rows.fieldInteger(QStringLiteral("phonov")), f("d_conc"), f("t_conc"), f("p_conc"), 0},
            ConcentrationChoice::Maximum, true, runoffVolumes(outcome.state), expected);
        const int sid = rows.fieldInteger(QStringLiteral("subs_id"));
        // Compared as general text, the form both sides share. temp_conc_d is compared as an exact
        // float instead.
        EXPECT_EQ(number::generalText(f("massa")), number::generalText(expected.massa)) << sid;
        EXPECT_EQ(number::generalText(f("PDS")), number::generalText(expected.PDS)) << sid;
        EXPECT_EQ(number::generalText(f("d_massa")), number::generalText(expected.d_massa)) << sid;
        EXPECT_EQ(number::generalText(f("t_massa")), number::generalText(expected.t_massa)) << sid;
        EXPECT_EQ(number::generalText(f("p_massa")), number::generalText(expected.p_massa)) << sid;
        EXPECT_EQ(f("temp_conc_d"), expected.Cd) << sid;
    }
    EXPECT_EQ(checked, pollutants);
}

TEST_F(CalculationFixture, ComputeOnlyLeavesTheDatabaseAlone)
{
    const QStringList before = snapshot();
    // ComputeOnly still yields the full Outcome, with 117 results, the kind name and the total
    // volume as the text "18440", while the snapshot stays the same.
    const Computation c = run(db, example(), CalcState{}, statements.source(), RunMode::ComputeOnly);
    ASSERT_TRUE(std::holds_alternative<Outcome>(c));
    const Outcome& outcome = std::get<Outcome>(c);
    EXPECT_EQ(outcome.results.size(), static_cast<std::size_t>(pollutants));
    EXPECT_EQ(outcome.computedKind, test::ManyPollutants::kindName());
    EXPECT_EQ(outcome.volumes.total, QStringLiteral("18440"));
    EXPECT_EQ(outcome.title, QStringLiteral("Результаты расчета."));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CalculationFixture, WritesTheResultsAsTheOutcomeGivesThem)
{
    // The second example is used because it is quarterly, which shows in the title and in the
    // stored record.
    const Outcome outcome = runWriting(example(true));
    EXPECT_EQ(outcome.title, QStringLiteral("Результаты расчета за 2 квартал 2011 года"));
    std::map<int, QString> expected;
    // Expected massa keyed by subsId. Stored rows are then matched by their own subs_id, not by
    // position.
    for (const MassPosition& p : outcome.results)
        expected[p.subsId] = number::generalText(p.massa);
    const QStringList stored =
        select(QStringLiteral("select subs_id, massa from Concentration where obj_id = %1 order by subs_id")
                   .arg(test::ManyPollutants::kindKey));
    ASSERT_EQ(stored.size(), pollutants);
    for (const QString& row : stored) {
        const QStringList cells = row.split(u'|');
        EXPECT_EQ(cells[1], expected.at(cells[0].toInt())) << row.toStdString();
    }
    // The record holds year 2011, quarter 2, the quarterly flag 1 and the "min" choice of the
    // second example.
    EXPECT_EQ(select(QStringLiteral("select QYear, quarter, Quarterly, conc from temp where id = 1")),
              QStringList{QStringLiteral("2011|2|1|min")});
}

// A database error in the middle of the write-back: nothing of the new calculation stays.
TEST_F(CalculationFixture, AFailingUpdateLeavesTheDatabaseAsItWas)
{
    // The first write gives the later run existing rows to update, so the trigger fires on an
    // UPDATE.
    runWriting(example());
    ASSERT_EQ(file.exec(QStringLiteral("CREATE EXCEPTION write_refused 'Запись отклонена'")), QString());
    // Refuses only one pollutant, firstSubstance + 58 (117 / 2 in integer division), so other rows
    // can be updated before the failure.
    ASSERT_EQ(file.exec(QStringLiteral("CREATE TRIGGER refuse_one FOR Concentration BEFORE UPDATE AS BEGIN "
                                       "IF (NEW.subs_id = %1) THEN EXCEPTION write_refused; END")
                            .arg(test::ManyPollutants::firstSubstance + pollutants / 2)),
              QString());
    const QStringList before = snapshot();

    // With no mode given, the run writes, so the trigger's exception comes out as Error.
    // Afterwards the snapshot is unchanged and no transaction is left open.
    EXPECT_THROW(run(db, example(true), CalcState{}, statements.source()), Error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(db.inTransaction());

    // The connection is usable afterwards and statements commit on their own again.
    ASSERT_EQ(file.exec(QStringLiteral("DROP TRIGGER refuse_one")), QString());
    // Once the trigger is dropped, the same write changes the stored state.
    runWriting(example(true));
    EXPECT_NE(snapshot(), before);
}

TEST_F(CalculationFixture, TheHookRunsInsideTheTransactionBeforeTheCommit)
{
    const QStringList before = snapshot();
    QString seen;
    int runs = 0;
    // Fails the whole run from inside the transaction, after recording what it could read through
    // the same connection.
    const auto hook = [&](const Outcome& outcome) -> int {
        ++runs;
        EXPECT_TRUE(db.inTransaction());
        // The hook sees the calculation's own rows, not yet committed.
        seen = select(QStringLiteral("select massa from Concentration where obj_id = %1 and subs_id = %2")
                          .arg(test::ManyPollutants::kindKey)
                          .arg(outcome.results.front().subsId))
                   .value(0);
        // The uncommitted massa equals the outcome's first result, so the write happens before the
        // hook.
        EXPECT_EQ(seen, number::generalText(outcome.results.front().massa));
        throw Error(QStringLiteral("Журнал не записан"));
    };
    EXPECT_THROW(run(db, example(), CalcState{}, statements.source(), RunMode::Write, hook), Error);
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(runs, 1); // only a conflict runs the transaction again
    // The hook's Error rolls back every row the run had written.
    EXPECT_EQ(snapshot(), before);

    bool called = false;
    // A hook that returns 0 lets the commit go ahead.
    runWriting(example(), [&](const Outcome&) {
        called = true;
        return 0;
    });
    EXPECT_TRUE(called);
    EXPECT_NE(snapshot(), before);
}

// One row of the conflict table. name becomes the test's name suffix.
struct ConflictCase
{
    const char* name;
    int conflicts; // write transactions in a row that another connection beats to the record
    bool written;  // whether the calculation is written in the end
};

class Conflicts : public CalculationFixture, public testing::WithParamInterface<ConflictCase>
{
};

// Another connection commits a change of the calculation record after the write's transaction
// began, as another desk on a server does: the engine refuses the write with an update conflict.
TEST_P(Conflicts, RunTheWholeTransactionAgainOrSayTheDatabaseIsBusy)
{
    const ConflictCase& c = GetParam();
    // The second example is written first, then the first one, so the record differs from
    // `second`. A successful write of the second example then has to reproduce `second` exactly.
    runWriting(example(true));
    const QStringList second = snapshot();
    runWriting(example());
    const QStringList before = snapshot();
    ASSERT_NE(before, second);

    // A separate connection to the same file, built from plain settings. touch is a no-op update
    // of the record, committed by that connection on its own.
    ConnectionSettings settings;
    settings.database = file.path();
    Database other(settings);
    Statement touch(other, StatementDef{StatementId::SaveRecord,
                                        QStringLiteral("test"),
                                        QStringLiteral("touch"),
                                        false,
                                        QStringLiteral("update temp set id = id where id = 1"),
                                        {}});
    int transactions = 0;
    quint64 lastTransaction = 0;
    // On the first statement requested in each new transaction (a changed transactionNumber), the
    // transaction is counted. For the first c.conflicts transactions, the other connection then
    // commits its change to the record, so this transaction's later update of the record
    // conflicts. With c.conflicts 1, transaction 1 conflicts and transaction 2 goes through.
    const StatementSource source = [&](StatementId id) -> Statement& {
        if (db.inTransaction() && db.transactionNumber() != lastTransaction) {
            lastTransaction = db.transactionNumber();
            if (++transactions <= c.conflicts)
                touch.execute();
        }
        return statements.statement(id);
    };
    int hookRuns = 0;
    const auto hook = [&](const Outcome&) {
        ++hookRuns;
        return 0;
    };

    // Exactly conflicts + 1 transactions, and the hook ran once, only in the attempt that
    // committed.
    if (c.written) {
        const Computation done = run(db, example(true), CalcState{}, source, RunMode::Write, hook);
        ASSERT_TRUE(std::holds_alternative<Outcome>(done));
        EXPECT_EQ(snapshot(), second);
        EXPECT_EQ(transactions, c.conflicts + 1);
        EXPECT_EQ(hookRuns, 1);
    } else {
        try {
            run(db, example(true), CalcState{}, source, RunMode::Write, hook);
            FAIL() << "written past every conflict";
        } catch (const Error& e) {
            EXPECT_EQ(e.cause(), Error::Cause::Conflict);
            EXPECT_EQ(e.text(), QStringLiteral("База данных занята другим пользователем. Повторите расчет."));
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(transactions, writeAttempts);
        EXPECT_EQ(hookRuns, 0);
    }
    EXPECT_FALSE(db.inTransaction());
}

// Cases at one conflict and at both sides of the writeAttempts limit.
const ConflictCase conflictCases[] = {
    {"Once", 1, true},
    {"AllButTheLastAttempt", writeAttempts - 1, true},
    {"EveryAttempt", writeAttempts, false},
};

INSTANTIATE_TEST_SUITE_P(Calculation, Conflicts, testing::ValuesIn(conflictCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char* name;
    std::function<void(CalculationInput&)> change;
    QStringList highlighted; // empty: refused by an error instead of a message; {""}: a message alone
};

class Refusals : public CalculationFixture, public testing::WithParamInterface<RefusalCase>
{
};

// Each of these used to stop after some rows (or every row) had been written.
TEST_P(Refusals, ComeBeforeTheFirstWrite)
{
    // Each case alters the first example. The database must match the snapshot whether the run
    // returns a message or throws.
    CalculationInput in = example();
    GetParam().change(in);
    const QStringList before = snapshot();
    if (GetParam().highlighted.isEmpty()) {
        EXPECT_THROW(run(db, in, CalcState{}, statements.source()), Error);
    } else {
        const Computation c = run(db, in, CalcState{}, statements.source());
        ASSERT_TRUE(std::holds_alternative<ValidationFailure>(c));
        // {""} in a case stands for a message that highlights no field. Any other list must match
        // the highlighted names exactly, in order.
        const QStringList expected =
            GetParam().highlighted == QStringList{QString()} ? QStringList() : GetParam().highlighted;
        EXPECT_EQ(std::get<ValidationFailure>(c).highlighted, expected);
    }
    EXPECT_EQ(snapshot(), before);
}

const RefusalCase refusalCases[] = {
    {"AreaGivingInfiniteVolumes",
     [](CalculationInput& in) { in.S = QStringLiteral("1E306"); },
     {QStringLiteral("sEdit5"), QStringLiteral("sEdit14"), QStringLiteral("sEdit3"), QStringLiteral("sEdit1"),
      QStringLiteral("sEdit4"), QStringLiteral("sEdit2"), QStringLiteral("sEdit11")}},
    {"ManualVolumesAddingUpToInfinity",
     [](CalculationInput& in) {
         // Each volume fits in a double, but the sum does not: 1E308 + 1E308 = 2E308, which is
         // above the largest double, about 1.8E308, and so becomes infinity.
         in.manualVolumes = true;
         in.Vd = in.Vt = QStringLiteral("1E308");
     },
     {QStringLiteral("sEdit8"), QStringLiteral("sEdit12"), QStringLiteral("sEdit13")}},
    {"QuarterlyWithoutQuarter",
     [](CalculationInput& in) {
         // A quarterly calculation with an empty quarter gets a message with no field highlighted.
         in.quarterly = true;
         in.quarter.clear();
     },
     {QString()}},
    {"YearTheRecordCannotStore",
     [](CalculationInput& in) {
         // A manual volume of 100 makes the volumes valid, so only the year "20x1" is left as a
         // reason, and it is refused by an Error.
         in.manualVolumes = true;
         in.Vd = QStringLiteral("100");
         in.year = QStringLiteral("20x1");
     },
     {}},
    {"QuarterlyYearThatIsNoYear",
     [](CalculationInput& in) {
         // A quarterly run for quarter 1 whose year is "0" is refused by an Error as well.
         in.manualVolumes = true;
         in.Vd = QStringLiteral("100");
         in.quarterly = true;
         in.quarter = QStringLiteral("1");
         in.year = QStringLiteral("0");
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Calculation, Refusals, testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A kind whose rows were stored without results, calculated again and again: a row that grew by
// its results at the first calculation was split over two pages, and every later calculation
// wrote those pages many times over. Told by the engine's own statistics tool, on the file closed.
struct LayoutCase
{
    const char* name;
    bool previousVersion; // a file of the first delivered version, upgraded by the program
    bool addedKind;       // the kind added as the reference window adds one; else a delivered one
};

// gtest calls this to print a parameter in failure messages, so only the case name shows.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowLayout : public testing::TestWithParam<LayoutCase>
{
};

// The rows of Concentration stored in more than one piece.
int splitRows(const QString& path)
{
    // Returns -1 when fbstat is not found, fails, runs past 60 seconds or prints no "total
    // fragments: N". The test expects 0, so -1 fails it.
    const QString fbstat = QStandardPaths::findExecutable(QStringLiteral("fbstat"));
    if (fbstat.isEmpty())
        return -1;
    QProcess p;
    p.start(fbstat, {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("CONCENTRATION"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    // Static, so the pattern is compiled only once.
    static const QRegularExpression fragments(QStringLiteral("total fragments: (\\d+)"));
    const QRegularExpressionMatch m = fragments.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST_P(RowLayout, RowsOfAKindStoredWithoutResultsAreNeverSplit)
{
    const LayoutCase& c = GetParam();
    // Either the database file of the previous version, upgraded by the program, or the freshly
    // built one.
    test::TestDatabase file(c.previousVersion ? QStringLiteral(DRENOLIT_PREVIOUS_DATABASE)
                                              : test::TestDatabase::builtDatabase());
    ASSERT_TRUE(file.isValid());
    // The same addTo as in the fixture, with 100 as its second argument and no third.
    if (c.addedKind)
        ASSERT_EQ(test::ManyPollutants::addTo(file, 100), QString());
    // An added kind uses the ManyPollutants territory and kind. A delivered kind uses a named one
    // from the database.
    const auto example = [&c](bool second) {
        return c.addedKind ? test::calculationExample(test::ManyPollutants::territoryType(),
                                                      test::ManyPollutants::kindName(), second)
                           : test::calculationExample(QStringLiteral("Промышленно-урбанизированные"),
                                                      QStringLiteral("Машиностроительное предприятие"), second);
    };
    {
        // Scoped so the connection closes before fbstat reads the file.
        Database db(test::settingsFor(file.path()));
        CalculationStatements statements(db);
        // Three calculations alternating between the examples, so rows stored without results are
        // written, then rewritten twice.
        for (const bool second : {false, true, false}) {
            const Computation done = run(db, example(second), CalcState{}, statements.source());
            ASSERT_TRUE(std::holds_alternative<Outcome>(done));
            ASSERT_FALSE(std::get<Outcome>(done).results.empty());
        }
    }
    // Not one row of Concentration may be stored in more than one piece.
    EXPECT_EQ(splitRows(file.path()), 0);
}

// Every combination of file version and kind origin.
const LayoutCase layoutCases[] = {
    {"AddedKind", false, true},
    {"DeliveredKind", false, false},
    {"KindAddedInThePreviousVersion", true, true},
    {"DeliveredKindOfThePreviousVersion", true, false},
};

INSTANTIATE_TEST_SUITE_P(Calculation, RowLayout, testing::ValuesIn(layoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
