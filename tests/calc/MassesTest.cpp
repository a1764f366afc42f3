/*
 * Checks the mass step of the calculation. computeConcentrationRow and computeNonIndustrialRow
 * turn one concentration row and the three runoff volumes into a MassPosition. planMasses picks
 * the statement to walk from the exact territory and kind texts, and computeMasses walks that
 * statement's rows in a test database, filling a MassStore in row order. Every expected value is
 * compared as its generalText, with a comma as the decimal separator, so rounding is checked to
 * the last digit. The cases that need no database run as parameterised tables; the walk needs the
 * Walk fixture's database and cached statements.
 */
#include "calc/Masses.h"

#include "store/Database.h"
#include "store/NumberText.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

using number::generalText;

// The input form's values that decide the case: the one checked concentration button.
CalculationInput massInput(const QString& territory, const QString& kind, ConcentrationChoice choice, bool background)
{
    // Exactly one of the three concentration flags follows from choice; every other field keeps
    // its default.
    CalculationInput in;
    in.territoryType = territory;
    in.enterpriseKind = kind;
    in.concMin = choice == ConcentrationChoice::Minimum;
    in.concMax = choice == ConcentrationChoice::Maximum;
    in.concMed = choice == ConcentrationChoice::Mean;
    in.background = background;
    return in;
}

// Every value as its general text, so that the last digit counts.
struct PositionTexts
{
    const char* Cd;
    const char* Ct;
    const char* Cp;
    const char* massa;
    const char* PDS;
    const char* d_massa;
    const char* t_massa;
    const char* p_massa;
};

// EXPECT rather than ASSERT, so every differing field of the position is reported, not only the
// first.
void expectPosition(const MassPosition& p, const PositionTexts& e)
{
    EXPECT_EQ(generalText(p.Cd), QString::fromUtf8(e.Cd));
    EXPECT_EQ(generalText(p.Ct), QString::fromUtf8(e.Ct));
    EXPECT_EQ(generalText(p.Cp), QString::fromUtf8(e.Cp));
    EXPECT_EQ(generalText(p.massa), QString::fromUtf8(e.massa));
    EXPECT_EQ(generalText(p.PDS), QString::fromUtf8(e.PDS));
    EXPECT_EQ(generalText(p.d_massa), QString::fromUtf8(e.d_massa));
    EXPECT_EQ(generalText(p.t_massa), QString::fromUtf8(e.t_massa));
    EXPECT_EQ(generalText(p.p_massa), QString::fromUtf8(e.p_massa));
}

// The volumes of the worked example of the volume step.
constexpr RunoffVolumes exampleVolumes{9840, 7400, 1200};

// A pollutant with chosen concentration 20 and d, t, p concentrations 10, 5, 15 mg/l.
ConcentrationRow exampleRow(int phonov)
{
    // The second field is the substance group the cases vary: 0 ordinary, 1 background, 2
    // specific, and 3 outside the known groups.
    return {20, phonov, 10, 5, 15};
}

// With chosen concentration 20: d_massa 20 × 9840 × 1E-6 = 0,1968, t_massa 20 × 7400 × 1E-6 =
// 0,148, p_massa 20 × 1200 × 1E-6 = 0,024, and massa is their sum 0,3688. PDS uses the runoff
// concentrations instead: 10 × 9840 + 5 × 7400 + 15 × 1200 = 153400, times 1E-6 gives 0,1534.
constexpr PositionTexts atChosen{"20", "20", "20", "0,3688", "0,1534", "0,1968", "0,148", "0,024"};
// For the mean choice PDS equals massa, 0,3688, instead of the runoff-based 0,1534.
constexpr PositionTexts atChosenMean{"20", "20", "20", "0,3688", "0,3688", "0,1968", "0,148", "0,024"};
// A counted background row takes its concentrations from the d, t, p columns, so each volume is
// multiplied by its own concentration and massa and PDS are both 0,1534.
constexpr PositionTexts atRunoff{"10", "5", "15", "0,1534", "0,1534", "0,0984", "0,037", "0,018"};

struct RowCase
{
    const char* name;
    ConcentrationChoice choice;
    bool background;
    int phonov;
    RunoffVolumes volumes;
    PositionTexts expected;
};

class ConcentrationRows : public testing::TestWithParam<RowCase>
{
};

TEST_P(ConcentrationRows, GiveMassesAndPermissibleDischarge)
{
    const RowCase& c = GetParam();
    MassPosition p;
    computeConcentrationRow(exampleRow(c.phonov), c.choice, c.background, c.volumes, p);
    expectPosition(p, c.expected);
}

using enum ConcentrationChoice;

// Group 1 changes the result only when background is set, and group 2 gives the same as group 0.
// The last case sets the snow volume Vt to zero: t_massa becomes 0, massa 0,1968 + 0,024 = 0,2208
// and PDS 0,0984 + 0,018 = 0,1164.
const RowCase rowCases[] = {
    {"OrdinaryMaximum", Maximum, true, 0, exampleVolumes, atChosen},
    {"BackgroundCountedMaximum", Maximum, true, 1, exampleVolumes, atRunoff},
    {"BackgroundNotCountedIsOrdinary", Maximum, false, 1, exampleVolumes, atChosen},
    {"SpecificIsOrdinary", Maximum, true, 2, exampleVolumes, atChosen},
    {"OrdinaryMinimum", Minimum, true, 0, exampleVolumes, atChosen},
    {"BackgroundCountedMinimum", Minimum, true, 1, exampleVolumes, atRunoff},
    {"MeanDischargeIsTheMass", Mean, true, 0, exampleVolumes, atChosenMean},
    {"BackgroundCountedMean", Mean, true, 1, exampleVolumes, atRunoff},
    {"SnowFullyRemoved",
     Maximum,
     false,
     0,
     {9840, 0, 1200},
     {"20", "20", "20", "0,2208", "0,1164", "0,1968", "0", "0,024"}},
};

// Each test is named after its case's name field, so the names must be unique and valid as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Masses, ConcentrationRows, testing::ValuesIn(rowCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundingCase
{
    const char* name;
    ConcentrationChoice choice;
    double concentration;
    const char* massa;
    const char* PDS;
    const char* d_massa;
};

class Rounding : public testing::TestWithParam<RoundingCase>
{
};

// Rain alone, 1 m3: every mass is the concentration times 1E-6.
TEST_P(Rounding, FollowsTheChoice)
{
    const RoundingCase& c = GetParam();
    // Chosen and d concentrations are equal, the group is ordinary and the t and p concentrations
    // are zero, so only the rain mass and its sum count.
    const ConcentrationRow row{c.concentration, 0, c.concentration, 0, 0};
    MassPosition p;
    computeConcentrationRow(row, c.choice, false, {1, 0, 0}, p);
    EXPECT_EQ(generalText(p.massa), QString::fromUtf8(c.massa));
    EXPECT_EQ(generalText(p.PDS), QString::fromUtf8(c.PDS));
    EXPECT_EQ(generalText(p.d_massa), QString::fromUtf8(c.d_massa));
}

// Minimum rounds d_massa to nine decimal places, 1,23456789E-7 to 1,23E-7, but massa and PDS to
// ten, 1,235E-7; maximum gives all three at ten. With 0,000004 the mass 4E-12 lies below the tenth
// place: maximum rounds it to 0, while mean leaves it unrounded.
const RoundingCase roundingCases[] = {
    {"MinimumRunoffMassesNinePlaces", Minimum, 0.123456789, "1,235E-7", "1,235E-7", "1,23E-7"},
    {"MaximumAllTenPlaces", Maximum, 0.123456789, "1,235E-7", "1,235E-7", "1,235E-7"},
    {"MeanTenPlaces", Mean, 0.123456789, "1,235E-7", "1,235E-7", "1,235E-7"},
    {"MaximumRoundsTinyToZero", Maximum, 0.000004, "0", "0", "0"},
    {"MeanKeepsTinyUnrounded", Mean, 0.000004, "4E-12", "4E-12", "4E-12"},
    // 7,5E-10 is a little below the half as a double; in double precision it rounds up.
    {"MaximumDecimalHalfRoundsUp", Maximum, 0.00075, "8E-10", "8E-10", "8E-10"},
    {"MinimumDecimalHalfRoundsUp", Minimum, 0.00075, "8E-10", "8E-10", "1E-9"},
};

INSTANTIATE_TEST_SUITE_P(Masses, Rounding, testing::ValuesIn(roundingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NonIndustrialRow, UsesRunoffConcentrationsAndDischargeIsTheMass)
{
    MassPosition p;
    // The chosen concentration 20 is ignored: the masses come from the d, t, p concentrations, as
    // for a counted background row.
    computeNonIndustrialRow(exampleRow(0), exampleVolumes, p);
    expectPosition(p, atRunoff);

    // The second row's chosen concentration is 0, yet its d and t concentrations give masses over
    // volumes 1, 1, 0. d_massa stays 4E-12 unrounded, t_massa rounds to 1,235E-7, and their sum
    // also shows as 1,235E-7.
    computeNonIndustrialRow({0, 0, 0.000004, 0.123456789, 0}, {1, 1, 0}, p);
    EXPECT_EQ(generalText(p.d_massa), QStringLiteral("4E-12"));
    EXPECT_EQ(generalText(p.t_massa), QStringLiteral("1,235E-7"));
    EXPECT_EQ(generalText(p.massa), QStringLiteral("1,235E-7"));
    EXPECT_EQ(p.PDS, p.massa);
}

struct UnknownGroupCase
{
    const char* name;
    ConcentrationChoice choice;
    const char* PDS;
};

class UnknownGroup : public testing::TestWithParam<UnknownGroupCase>
{
};

// A substance group outside 0, 1, 2 sets the concentrations but computes no masses.
TEST_P(UnknownGroup, KeepsTheMassesThePositionHeld)
{
    // The fields are preset to 1 to 8 so the expectation shows which ones the call overwrote: the
    // concentrations become 10, 5, 15, the massa and d, t, p masses keep 4, 6, 7, 8, and PDS is
    // recomputed to 0,1534 for minimum and maximum but keeps 5 for mean.
    MassPosition p{1, 2, 3, 4, 5, 6, 7, 8};
    computeConcentrationRow(exampleRow(3), GetParam().choice, true, exampleVolumes, p);
    expectPosition(p, {"10", "5", "15", "4", GetParam().PDS, "6", "7", "8"});
}

const UnknownGroupCase unknownGroupCases[] = {
    {"Minimum", Minimum, "0,1534"},
    {"Maximum", Maximum, "0,1534"},
    {"Mean", Mean, "5"},
};

INSTANTIATE_TEST_SUITE_P(Masses, UnknownGroup, testing::ValuesIn(unknownGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// planMasses compares these texts exactly; the plan cases show that a change of letter case or a
// trailing blank already misses.
const QString industrial = QStringLiteral("Промышленно-урбанизированные");
const QString agricultural = QStringLiteral("Сельскохозяйственные производственного назначения");
const QString nonIndustrial = QStringLiteral("Непромышленные");
const QString builtUp = QStringLiteral("Застроенные участки с высоким уровнем благоустройства");

struct PlanCase
{
    const char* name;
    QString territory;
    QString kind;
    ConcentrationChoice choice;
    std::optional<StatementId> statement;
    bool kindComputed;
};

class Plan : public testing::TestWithParam<PlanCase>
{
};

TEST_P(Plan, ChoosesTheWalkByExactTexts)
{
    const PlanCase& c = GetParam();
    const MassPlan plan = planMasses(massInput(c.territory, c.kind, c.choice, false));
    EXPECT_EQ(plan.statement, c.statement);
    // computedKind is the kind text when a statement is chosen, and empty otherwise.
    EXPECT_EQ(plan.computedKind, c.kindComputed ? c.kind : QString());
}

// Industrial and agricultural types pick the statement of the chosen concentration. A
// non-industrial type gets one only for the built-up kind, whatever the choice.
const PlanCase planCases[] = {
    {"IndustrialMinimum", industrial, QStringLiteral("Нефтебаза"), Minimum, StatementId::ConcentrationsMin, true},
    {"IndustrialMaximum", industrial, QStringLiteral("Нефтебаза"), Maximum, StatementId::ConcentrationsMax, true},
    {"IndustrialMean", industrial, QStringLiteral("Нефтебаза"), Mean, StatementId::ConcentrationsMed, true},
    {"Agricultural", agricultural, QStringLiteral("Птицефабрика"), Maximum, StatementId::ConcentrationsMax, true},
    {"BuiltUpNonIndustrial", nonIndustrial, builtUp, Minimum, StatementId::ConcentrationsNonIndustrial, true},
    {"OtherNonIndustrial", nonIndustrial, QStringLiteral("Парки и скверы"), Maximum, std::nullopt, false},
    {"TypeInOtherCase", QStringLiteral("промышленно-урбанизированные"), QStringLiteral("Нефтебаза"), Maximum,
     std::nullopt, false},
    {"TypeWithTrailingBlank", nonIndustrial + u' ', builtUp, Maximum, std::nullopt, false},
    {"EmptyType", QString(), QStringLiteral("Нефтебаза"), Maximum, std::nullopt, false},
};

INSTANTIATE_TEST_SUITE_P(Masses, Plan, testing::ValuesIn(planCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MassStoreGrowth, BeyondAHundredPositions)
{
    // A fresh store reads position 5 as zero; at(150) grows the store to 151 positions, which
    // value() then reads back, while positions never written, inside or past the end, read as
    // zero.
    MassStore store;
    EXPECT_EQ(store.value(5).massa, 0);
    store.at(150).massa = 1.5;
    EXPECT_EQ(store.size(), 151u);
    EXPECT_EQ(store.value(150).massa, 1.5);
    EXPECT_EQ(store.value(99).massa, 0);
    EXPECT_EQ(store.value(400).massa, 0);
}

struct WalkCase
{
    const char* name;
    QString territory;
    QString kind;
    ConcentrationChoice choice;
    bool background;
    std::size_t rows;
    std::size_t position;
    PositionTexts expected;
};

class Walk : public testing::TestWithParam<WalkCase>
{
protected:
    // An ASSERT failing in SetUp stops the test before its body runs against an unusable file.
    void SetUp() override { ASSERT_TRUE(file.isValid()); }

    Statement& statementFor(StatementId id)
    {
        auto& s = statements[id];
        if (!s)
            s = std::make_unique<Statement>(db, id);
        return *s;
    }

    // Declaration order matters: file is built before db, which opens file.path(), and statements
    // is destroyed before the db its statements use.
    test::TestDatabase file;
    Database db{test::settingsFor(file.path())};
    std::map<StatementId, std::unique_ptr<Statement>> statements;
};

// Reference rows of BASE.FDB: Автозаправочная станция lists 11 pollutants, the 1st ordinary
// (max 2290, med 917; d, t, p 432, 1800, 518), the 5th background (d, t, p 0,26, 0,42, 0,31);
// the built-up kind lists 12, the 1st with d, t, p 288, 1200, 345.
TEST_P(Walk, FillsPositionsInRowOrder)
{
    const WalkCase& c = GetParam();
    MassStore store;
    const MassPosition untouched{1, 2, 3, 4, 5, 6, 7, 8};
    // A sentinel one past the last row the walk fills: the size check shows the walk wrote no
    // further, and the unchanged sentinel shows it stopped before it.
    store.at(c.rows) = untouched;

    CalcState state;
    state.Vd = exampleVolumes.Vd;
    state.Vt = exampleVolumes.Vt;
    state.Vp = exampleVolumes.Vp;
    // computeMasses gets its statements through this callback, which hands out the fixture's
    // cached ones.
    const QString kind = computeMasses(massInput(c.territory, c.kind, c.choice, c.background), state, store,
                                       [this](StatementId id) -> Statement& { return statementFor(id); })
                             .computedKind;

    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(store.size(), c.rows + 1);
    expectPosition(store.value(c.position), c.expected);
    expectPosition(store.value(c.rows), {"1", "2", "3", "4", "5", "6", "7", "8"});
}

const QString station = QStringLiteral("Автозаправочная станция");

// Maximum of the first row: d_massa 2290 × 9840 × 1E-6 = 22,5336, and PDS (432 × 9840 + 1800 ×
// 7400 + 518 × 1200) × 1E-6 = 18,19248. For mean, PDS equals massa 917 × 18440 × 1E-6 = 16,90948.
// The background row at position 4 uses its own d, t, p, for example 0,26 × 9840 × 1E-6 =
// 0,0025584.
const WalkCase walkCases[] = {
    {"MaximumOrdinary",
     industrial,
     station,
     Maximum,
     true,
     11,
     0,
     {"2290", "2290", "2290", "42,2276", "18,19248", "22,5336", "16,946", "2,748"}},
    {"MeanOrdinary",
     industrial,
     station,
     Mean,
     true,
     11,
     0,
     {"917", "917", "917", "16,90948", "16,90948", "9,02328", "6,7858", "1,1004"}},
    {"MaximumBackground",
     industrial,
     station,
     Maximum,
     true,
     11,
     4,
     {"0,26", "0,42", "0,31", "0,0060384", "0,0060384", "0,0025584", "0,003108", "0,000372"}},
    {"NonIndustrialBuiltUp",
     nonIndustrial,
     builtUp,
     Maximum,
     false,
     12,
     0,
     {"288", "1200", "345", "12,12792", "12,12792", "2,83392", "8,88", "0,414"}},
};

INSTANTIATE_TEST_SUITE_P(Masses, Walk, testing::ValuesIn(walkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
