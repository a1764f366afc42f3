/*
 * Runs the write-back of computed pollutant masses against a test copy of the database and checks
 * what lands in Concentration. The fixture first computes masses for a territory and enterprise
 * kind with computeMasses. write then looks up the kind's key, builds the rows with resultsToWrite
 * for the chosen period and limits flag, and hands them to writeBack along with the kind's
 * pollutant statement. stored reads the rows back with SQL of its own, so the check does not go
 * through the code under test. Further tests cover how the background and specific flags choose
 * the results selection, that this selection lists the same rows as the start-up query, and the
 * result title.
 */
#include "calc/WriteBack.h"

#include "calc/Masses.h"
#include "calc/Quarterly.h"
#include "calc/RecordSave.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

const QString machineBuilding = QStringLiteral("Машиностроительное предприятие");

// A copy of BASE.FDB with the program's statements on it, made on first use.
class WriteBackFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // A database copy that could not be made stops the test here. The three volumes set next
        // are the worked example's (rain 9840, melt 7400, washing 1200); computeMasses uses them,
        // and so does runoffVolumes in the expectations.
        ASSERT_TRUE(file.isValid());
        state.Vd = 9840;
        state.Vt = 7400;
        state.Vp = 1200;
    }

    Statement& statement(StatementId id)
    {
        // Each StatementId is built on db once, on first request, and reused afterwards. The map
        // holds it by unique_ptr, so the returned reference stays valid as later entries are
        // added.
        auto& s = statements[id];
        if (!s)
            s = std::make_unique<Statement>(db, id);
        return *s;
    }

    std::function<Statement&(StatementId)> statements_fn()
    {
        // The lambda captures this, so it must not outlive the fixture.
        return [this](StatementId id) -> Statement& { return statement(id); };
    }

    QString compute(const QString& territory, const QString& kind)
    {
        CalculationInput in;
        in.territoryType = territory;
        in.enterpriseKind = kind;
        // The tests recompute rows with ConcentrationChoice::Maximum to match concMax. An empty
        // computedKind means the pair has no calculation, as in NoComputingCaseWritesNothing.
        in.concMax = true;
        in.background = true;
        computed = computeMasses(in, state, store, statements_fn());
        return computed.computedKind;
    }

    // The write-back of the computed masses with the period and "В пределах разрешения" of in.
    int write(const CalculationInput& in = {})
    {
        // The key comes from the kind computeMasses settled on, not the one asked for.
        // writeResults is built fresh on each call, and the return value is the count of rows
        // written.
        const int key = kindKey(statement(StatementId::KindKey), computed.computedKind);
        Statement writeResults(db, writeResultsDefinition());
        return writeBack(key, resultsToWrite(in, store, computed.count), statement(StatementId::KindPollutants),
                         writeResults);
    }

    static CalculationInput period(bool withinLimits, const QString& year = {}, const QString& quarter = {})
    {
        CalculationInput in;
        // The period is quarterly only when a year is given.
        in.quarterly = !year.isEmpty();
        in.year = year;
        in.quarter = quarter;
        in.withinLimits = withinLimits;
        return in;
    }

    struct Stored
    {
        int phonov;
        double max, d, t, p, massa, pds, dMassa, tMassa, pMassa, tcd;
    };

    // The kind's stored rows by subs_id, read with SQL of the test's own.
    std::map<int, Stored> stored(const QString& kind)
    {
        // Borrows the KindPollutants id but carries its own SQL, joining objects to pick the kind
        // by obj_name through the nam parameter.
        StatementDef def{
            StatementId::KindPollutants,
            QStringLiteral("test"),
            QStringLiteral("stored"),
            true,
            QStringLiteral("select c.subs_id, c.phonov, c.max_conc, c.d_conc, c.t_conc, c.p_conc, c.massa, "
                           "c.PDS, c.d_massa, c.t_massa, c.p_massa, c.temp_conc_d from Concentration c "
                           "join objects o on o.obj_id = c.obj_id where o.obj_name = :nam"),
            {{QStringLiteral("nam"), ParamType::Text}}};
        Statement s(db, def);
        s.setText(QStringLiteral("nam"), kind);
        s.open();
        // Keyed by subs_id, so rows come back ordered by pollutant whatever order the query gives;
        // a repeated subs_id would keep only its last row.
        std::map<int, Stored> rows;
        for (; !s.eof(); s.next()) {
            const auto f = [&s](const char* name) { return s.fieldFloat(QString::fromLatin1(name)); };
            rows[s.fieldInteger(QStringLiteral("subs_id"))] = {s.fieldInteger(QStringLiteral("phonov")),
                                                               f("max_conc"),
                                                               f("d_conc"),
                                                               f("t_conc"),
                                                               f("p_conc"),
                                                               f("massa"),
                                                               f("PDS"),
                                                               f("d_massa"),
                                                               f("t_massa"),
                                                               f("p_massa"),
                                                               f("temp_conc_d")};
        }
        return rows;
    }

    test::TestDatabase file;
    // file is declared before db, so the copy exists when db opens its path; statements come after
    // db, so they are destroyed before the database they were built on.
    Database db{test::settingsFor(file.path())};
    std::map<StatementId, std::unique_ptr<Statement>> statements;
    CalcState state;
    MassStore store;
    ComputedMasses computed;
};

// Each row gets the results of its own pollutant: recomputed here from the row's concentrations,
// whatever order the statements list the rows in.
TEST_F(WriteBackFixture, EveryRowGetsItsOwnPollutantsResults)
{
    // The requested kind must come back unchanged, or the rows read back by name would not be the
    // ones written.
    const QString kind = compute(QStringLiteral("Промышленно-урбанизированные"), machineBuilding);
    ASSERT_EQ(kind, machineBuilding);
    const int written = write();

    const auto rows = stored(machineBuilding);
    // Every stored row of the kind was written, and there are at least twelve of them.
    ASSERT_EQ(written, static_cast<int>(rows.size()));
    ASSERT_GE(rows.size(), 12u);
    for (const auto& [sid, r] : rows) {
        MassPosition expected;
        // The expectation is rebuilt from the concentrations stored on the same row, so a result
        // that landed on another pollutant's row fails there.
        computeConcentrationRow({r.max, r.phonov, r.d, r.t, r.p}, ConcentrationChoice::Maximum, true,
                                runoffVolumes(state), expected);
        EXPECT_EQ(number::generalText(r.massa), number::generalText(expected.massa)) << sid;
        EXPECT_EQ(number::generalText(r.pds), number::generalText(expected.PDS)) << sid;
        EXPECT_EQ(number::generalText(r.dMassa), number::generalText(expected.d_massa)) << sid;
        EXPECT_EQ(number::generalText(r.tMassa), number::generalText(expected.t_massa)) << sid;
        EXPECT_EQ(number::generalText(r.pMassa), number::generalText(expected.p_massa)) << sid;
        EXPECT_EQ(r.tcd, expected.Cd) << sid;
    }
}

// The results come in whatever order; each row takes the one of its own subs_id.
TEST_F(WriteBackFixture, ResultsPairWithRowsByPollutantNotByPlace)
{
    const QString kind = compute(QStringLiteral("Промышленно-урбанизированные"), machineBuilding);
    std::vector<MassPosition> results = resultsToWrite({}, store, computed.count);
    ASSERT_GE(results.size(), 12u);
    std::map<int, double> expected;
    for (const MassPosition& p : results)
        expected[p.subsId] = p.massa;
    // After reversing, writing by position would put masses on the wrong rows; the expected map
    // pairs each subs_id with its own mass.
    std::reverse(results.begin(), results.end());

    Statement writeResults(db, writeResultsDefinition());
    const int key = kindKey(statement(StatementId::KindKey), kind);
    EXPECT_EQ(writeBack(key, results, statement(StatementId::KindPollutants), writeResults),
              static_cast<int>(results.size()));
    for (const auto& [sid, r] : stored(machineBuilding))
        EXPECT_EQ(r.massa, expected.at(sid)) << sid;
}

TEST_F(WriteBackFixture, WithinLimitsWritesThePermitEqualToTheMass)
{
    const QString kind = compute(QStringLiteral("Промышленно-урбанизированные"), machineBuilding);
    // With withinLimits set, the permit column PDS must equal the mass on every row.
    write(period(true));
    for (const auto& [sid, r] : stored(machineBuilding))
        EXPECT_EQ(r.pds, r.massa) << sid;
}

TEST_F(WriteBackFixture, QuarterlyConvertsBeforeWriting)
{
    const QString kind = compute(QStringLiteral("Промышленно-урбанизированные"), machineBuilding);
    ASSERT_EQ(kind, machineBuilding);
    write(period(false, QStringLiteral("2011"), QStringLiteral("1")));

    // 2011 is not a leap year, so its first quarter has 31 + 28 + 31 = 90 days and the factor is
    // 365 / 90, about 4,06. The expectation applies convertToQuarter with this factor to the
    // recomputed row.
    const double factor = quarterlyFactor(QStringLiteral("2011"), QStringLiteral("1"));
    EXPECT_EQ(factor, 365.0 / 90.0);
    const auto rows = stored(machineBuilding);
    std::size_t k = 0;
    for (const auto& [sid, r] : rows) {
        MassPosition expected;
        computeConcentrationRow({r.max, r.phonov, r.d, r.t, r.p}, ConcentrationChoice::Maximum, true,
                                runoffVolumes(state), expected);
        convertToQuarter(expected, factor);
        EXPECT_EQ(number::generalText(r.massa), number::generalText(expected.massa)) << sid;
        EXPECT_EQ(number::generalText(r.tMassa), number::generalText(expected.t_massa)) << sid;
        ++k;
    }
    EXPECT_EQ(k, rows.size());
}

TEST_F(WriteBackFixture, BadQuarterWritesNothing)
{
    // Read before anything is computed, so the comparison is against the database as copied. A
    // year with no quarter must throw, and no row's massa may change.
    const auto before = stored(machineBuilding);
    const QString kind = compute(QStringLiteral("Промышленно-урбанизированные"), machineBuilding);
    ASSERT_EQ(kind, machineBuilding);
    EXPECT_THROW(write(period(false, QStringLiteral("2011"), QString())), Error);
    const auto after = stored(machineBuilding);
    for (const auto& [sid, r] : before)
        EXPECT_EQ(after.at(sid).massa, r.massa) << sid;
}

TEST_F(WriteBackFixture, NoComputingCaseWritesNothing)
{
    // This territory and kind pair yields no computed kind, and write then writes no rows.
    const QString kind = compute(QStringLiteral("Непромышленные"), QStringLiteral("Парки и скверы"));
    EXPECT_TRUE(kind.isEmpty());
    EXPECT_EQ(write(), 0);
}

struct SelectionCase
{
    bool background;
    bool specific;
    StatementId statement;
    int ph;
};

class ResultsSelectionTable : public testing::TestWithParam<SelectionCase>
{
};

// Three of the settings give ph = 2 · background + specific, while having neither flag switches
// the statement to ResultsOfGroup with ph 0.
TEST_P(ResultsSelectionTable, FlagsChooseTheSelection)
{
    const ResultsSelection s = resultsSelection(GetParam().background, GetParam().specific);
    EXPECT_EQ(s.statement, GetParam().statement);
    EXPECT_EQ(s.ph, GetParam().ph);
}

INSTANTIATE_TEST_SUITE_P(Flags, ResultsSelectionTable,
                         testing::Values(SelectionCase{true, false, StatementId::ResultsExceptGroup, 2},
                                         SelectionCase{false, true, StatementId::ResultsExceptGroup, 1},
                                         SelectionCase{true, true, StatementId::ResultsExceptGroup, 3},
                                         SelectionCase{false, false, StatementId::ResultsOfGroup, 0}));

// A calculation's own selection and the next start-up's list the same rows, in the same order, for
// every setting of the flags, on a kind with rows in all three groups.
TEST_F(WriteBackFixture, CalculationAndStartUpListTheSameRows)
{
    // Points the temp row with id 1 at the first object whose Concentration rows span three
    // distinct phonov values, so every flag setting has rows to show. exec returns an empty text
    // on success.
    ASSERT_EQ(file.exec(QStringLiteral("update temp set obj_id = (select first 1 obj_id from Concentration "
                                       "group by obj_id having count(distinct phonov) = 3) where id = 1")),
              QString());
    ASSERT_EQ(file.exec(QStringLiteral("update temp set obj_name = (select obj_name from objects "
                                       "where objects.obj_id = temp.obj_id) where id = 1")),
              QString());
    // MainLoad reads that temp row back and gives the kind name that both statements are opened
    // with.
    Statement& record = statement(StatementId::MainLoad);
    record.open();
    const QString kind = record.fieldText(QStringLiteral("obj_name"));
    ASSERT_FALSE(kind.isEmpty());

    // Collects subs_code in the order the statement returns its rows, so the comparison checks
    // order as well as membership.
    const auto codes = [](Statement& s) {
        s.open();
        QStringList out;
        for (; !s.eof(); s.next())
            out << s.fieldText(QStringLiteral("subs_code"));
        return out;
    };
    QList<QStringList> seen;
    for (const bool background : {false, true}) {
        for (const bool specific : {false, true}) {
            SCOPED_TRACE(std::to_string(background) + " " + std::to_string(specific));
            const ResultsSelection selection = resultsSelection(background, specific);
            Statement calculation(db, selection.statement);
            calculation.setText(QStringLiteral("nam"), kind);
            calculation.setInteger(QStringLiteral("ph"), selection.ph);

            // substanceGroups gives the start-up query's three ph parameters for the same flags,
            // and concentrationsShown follows background alone.
            const std::optional<SubstanceGroups> groups = substanceGroups(background, specific);
            ASSERT_TRUE(groups);
            EXPECT_EQ(groups->concentrationsShown, background);
            Statement startUp(db, StatementId::MainResults);
            startUp.setText(QStringLiteral("nam"), kind);
            startUp.setInteger(QStringLiteral("ph"), groups->ph);
            startUp.setInteger(QStringLiteral("ph1"), groups->ph1);
            startUp.setInteger(QStringLiteral("ph2"), groups->ph2);

            const QStringList shown = codes(calculation);
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown, codes(startUp));
            // No two of the four settings may select the same list.
            EXPECT_FALSE(seen.contains(shown)) << "the same rows as other flags";
            seen << shown;
        }
    }
    // Flags other than 0 or 1 leave the start-up's parameters unset.
    EXPECT_FALSE(substanceGroups(2, 0));
    EXPECT_FALSE(substanceGroups(0, -1));
}

TEST(CalculationTitle, QuarterHasNoFullStopYearHasOne)
{
    // A quarterly title names the quarter and year with no full stop; otherwise the quarter and
    // year passed are not shown and the title ends in a full stop.
    EXPECT_EQ(calculationTitle(true, QStringLiteral("2"), QStringLiteral("2011")),
              QStringLiteral("Результаты расчета за 2 квартал 2011 года"));
    EXPECT_EQ(calculationTitle(false, QStringLiteral("2"), QStringLiteral("2011")),
              QStringLiteral("Результаты расчета."));
}

} // namespace
