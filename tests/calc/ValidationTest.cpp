/*
 * Checks validate, which takes a form's input and a CalcState, returns no value or the first
 * failing check, and throws Error for text that does not convert. Each case starts from
 * validComputedInput, which passes every check, and changes one or two fields, so any failure
 * traces back to that change. Checks compares all four parts of the failure. Capture checks that a
 * successful validation writes mtv, q, Np and vozvrat into the state in both modes.
 * ValidationOnFailure checks that a refused input leaves the state as it was, and Malformed checks
 * that unparsable numbers throw.
 */
#include "calc/Validation.h"

#include "store/Error.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

// A computed-mode form that passes every check.
CalculationInput validComputedInput()
{
    // Numbers use the decimal comma, as on the form. Sp 2 and Spall 5 are both below S 10, so the
    // checks for areas above the total pass, and 2011 lies inside 2005–2050.
    CalculationInput in;
    in.territoryType = QStringLiteral("Промышленно-урбанизированные");
    in.enterpriseKind = QStringLiteral("Нефтебаза");
    in.year = QStringLiteral("2011");
    in.S = QStringLiteral("10");
    in.Sp = QStringLiteral("2");
    in.Spall = QStringLiteral("5");
    in.Kq = QStringLiteral("0,82");
    in.Hd = QStringLiteral("400");
    in.Ht = QStringLiteral("150");
    in.Kt = QStringLiteral("0,56");
    in.mtv = QStringLiteral("1000");
    in.q = QStringLiteral("1,2");
    in.Np = QStringLiteral("100");
    in.vozvrat = QStringLiteral("0");
    return in;
}

// This headline has no final period, unlike the ones with a detail line; the texts are compared
// exactly, so the period decides which check a failure came from.
const QString correctData = QStringLiteral("Необходимо ввести корректные данные для расчета");
// highlighted is compared as an ordered list, so this order (sEdit3, sEdit1, sEdit2, sEdit4) is
// part of what the climate failures must match.
const QStringList climateEdits{QStringLiteral("sEdit3"), QStringLiteral("sEdit1"), QStringLiteral("sEdit2"),
                               QStringLiteral("sEdit4")};

// The last field is messageBeforeHighlight; only the two climate failures below set it to true.
const ValidationFailure yearFailure{QStringLiteral("Необходимо ввести корректные данные для расчета."),
                                    QStringLiteral("Диапазон значение от 2005 г. до 2050 г."),
                                    {QStringLiteral("sEdit15")},
                                    false};

ValidationFailure fieldFailure(const char* edit)
{
    // A single field's failure has an empty detail and highlights only that edit.
    return {correctData, QString(), {QString::fromLatin1(edit)}, false};
}

const ValidationFailure computedClimateFailure{correctData, QString(), climateEdits, true};
const ValidationFailure manualClimateFailure{QStringLiteral("Необходимо ввести данные для расчета"), QString(),
                                             climateEdits, true};

const ValidationFailure zeroAreaFailure{
    QStringLiteral("Общая площадь территории должна быть больше нуля"), QString(), {QStringLiteral("sEdit5")}, false};
const ValidationFailure shareFailure{QStringLiteral("Необходимо ввести корректные данные для расчета."),
                                     QStringLiteral("Диапазон значений от 0 до 100 %."),
                                     {QStringLiteral("sEdit6")},
                                     false};
ValidationFailure areaFailure(const char* detail, const char* edit)
{
    // The offending area's edit comes first, then sEdit5, the total area's edit that
    // zeroAreaFailure highlights alone.
    return {QStringLiteral("Необходимо ввести корректные данные для расчета."),
            QString::fromUtf8(detail),
            {QString::fromLatin1(edit), QStringLiteral("sEdit5")},
            false};
}
const ValidationFailure imperviousAboveTotal =
    areaFailure("Общая площадь водонепроницаемых покрытий больше общей площади территории.", "sEdit14");
const ValidationFailure washedAboveTotal =
    areaFailure("Площадь покрытий, подвергающихся мокрой уборке, больше общей площади территории.", "sEdit7");

// No edit is highlighted because no field is at fault, only the choice of quarter.
const ValidationFailure noQuarterFailure{
    QStringLiteral("Не выбран квартал для квартального расчета"), QString(), {}, false};

const ValidationFailure noKindFailure{QStringLiteral("Не выбран тип предприятия"),
                                      QStringLiteral("Выберите тип предприятия в списке «Тип предприятия»."),
                                      {},
                                      false};

struct CheckCase
{
    const char* name;
    std::function<void(CalculationInput&)> change;
    // An empty expected means the changed input must pass every check.
    std::optional<ValidationFailure> expected;
};

class Checks : public testing::TestWithParam<CheckCase>
{
};

TEST_P(Checks, ReportFirstFailingCheckOrPass)
{
    CalculationInput in = validComputedInput();
    GetParam().change(in);
    CalcState state;
    const auto failure = validate(in, state);

    const auto& expected = GetParam().expected;
    // Asserting here stops the test before failure is dereferenced when one side is empty.
    ASSERT_EQ(failure.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(failure->headline, expected->headline);
    EXPECT_EQ(failure->detail, expected->detail);
    EXPECT_EQ(failure->highlighted, expected->highlighted);
    EXPECT_EQ(failure->messageBeforeHighlight, expected->messageBeforeHighlight);
}

// Some cases also pin the order of checks: YearBeforeAreas shows the year is checked before an
// empty S, and AreasLargerThanTheTerritory shows the impervious area is checked before the washed
// one.
const CheckCase checkCases[] = {
    {"Year2004", [](CalculationInput& in) { in.year = QStringLiteral("2004"); }, yearFailure},
    {"Year2005", [](CalculationInput& in) { in.year = QStringLiteral("2005"); }, std::nullopt},
    {"Year2011", [](CalculationInput&) {}, std::nullopt},
    {"Year2050", [](CalculationInput& in) { in.year = QStringLiteral("2050"); }, std::nullopt},
    {"Year2051", [](CalculationInput& in) { in.year = QStringLiteral("2051"); }, yearFailure},
    {"YearBeforeAreas",
     [](CalculationInput& in) {
         in.year = QStringLiteral("2051");
         in.S.clear();
     },
     yearFailure},
    {"EmptyAreaWithKqZeroReportsOnlyArea",
     [](CalculationInput& in) {
         in.S.clear();
         // Kq 0 alone would fail the climate check; only the area's failure is expected, so the
         // area check comes first.
         in.Kq = QStringLiteral("0");
     },
     fieldFailure("sEdit5")},
    {"WashedAreaZero", [](CalculationInput& in) { in.Sp = QStringLiteral("0"); }, fieldFailure("sEdit7")},
    {"ImperviousAreaEmpty", [](CalculationInput& in) { in.Spall.clear(); }, fieldFailure("sEdit14")},
    {"HdZeroHighlightsAllFour", [](CalculationInput& in) { in.Hd = QStringLiteral("0"); }, computedClimateFailure},
    {"KtEmptyHighlightsAllFour", [](CalculationInput& in) { in.Kt.clear(); }, computedClimateFailure},
    {"AreaZeroCommaZeroIsNotMissing", [](CalculationInput& in) { in.Sp = QStringLiteral("0,0"); }, std::nullopt},
    {"TotalAreaZeroCommaZeroIsRefusedOnItsField", [](CalculationInput& in) { in.S = QStringLiteral("0,0"); },
     zeroAreaFailure},
    // S 4,8 га with Sв 6 and Sп 7 was calculated and stored (V 17544,4 m3).
    {"AreasLargerThanTheTerritory",
     [](CalculationInput& in) {
         // Spall 6 and Sp 7 both exceed S 4,8, yet the impervious failure is the one reported.
         in.S = QStringLiteral("4,8");
         in.Spall = QStringLiteral("6");
         in.Sp = QStringLiteral("7");
     },
     imperviousAboveTotal},
    {"WashedAreaLargerThanTheTerritory", [](CalculationInput& in) { in.Sp = QStringLiteral("10,001"); },
     washedAboveTotal},
    {"AreasOfTheWholeTerritoryPass",
     [](CalculationInput& in) {
         // Areas equal to S pass, so the comparison is strictly greater; "10,0" equals "10"
         // numerically.
         in.Spall = QStringLiteral("10");
         in.Sp = QStringLiteral("10,0");
     },
     std::nullopt},
    {"ShareAboveAHundred", [](CalculationInput& in) { in.vozvrat = QStringLiteral("100,5"); }, shareFailure},
    {"ShareOfAHundredPasses", [](CalculationInput& in) { in.vozvrat = QStringLiteral("100"); }, std::nullopt},
    {"NegativeTotalArea", [](CalculationInput& in) { in.S = QStringLiteral("-5"); }, fieldFailure("sEdit5")},
    {"NegativeImperviousArea", [](CalculationInput& in) { in.Spall = QStringLiteral("-1"); }, fieldFailure("sEdit14")},
    {"NegativeShare", [](CalculationInput& in) { in.vozvrat = QStringLiteral("-10"); }, fieldFailure("sEdit6")},
    {"NegativeSnow", [](CalculationInput& in) { in.mtv = QStringLiteral("-1"); }, fieldFailure("sEdit11")},
    {"NegativeWashings", [](CalculationInput& in) { in.Np = QStringLiteral("-3"); }, fieldFailure("sEdit10")},
    {"NegativeCoefficient", [](CalculationInput& in) { in.Kt = QStringLiteral("-0,5"); }, fieldFailure("sEdit4")},
    {"QuarterlyWithoutQuarter",
     [](CalculationInput& in) {
         in.quarterly = true;
         in.quarter.clear();
     },
     noQuarterFailure},
    {"QuarterlyWithQuarterPasses",
     [](CalculationInput& in) {
         in.quarterly = true;
         // Any non-empty quarter passes; "4" stands for a chosen quarter.
         in.quarter = QStringLiteral("4");
     },
     std::nullopt},
    // A kind renamed since an entry was loaded leaves the list empty: nothing would be computed.
    {"NoKindInEitherMode", [](CalculationInput& in) { in.enterpriseKind.clear(); }, noKindFailure},
    {"NoKindManual",
     [](CalculationInput& in) {
         in.enterpriseKind.clear();
         // Manual mode still needs a kind, so the same failure comes up in both modes.
         in.manualVolumes = true;
     },
     noKindFailure},
    {"QuarterOnlyMattersWhenQuarterly", [](CalculationInput& in) { in.quarter.clear(); }, std::nullopt},
    {"ManualQuarterlyWithoutQuarter",
     [](CalculationInput& in) {
         in.manualVolumes = true;
         in.quarterly = true;
         in.quarter.clear();
     },
     noQuarterFailure},
    {"ManualNegativeVolume",
     [](CalculationInput& in) {
         in.manualVolumes = true;
         // In manual mode the volumes are checked, and a negative Vt is reported on sEdit12.
         in.Vt = QStringLiteral("-5");
     },
     fieldFailure("sEdit12")},
    {"ManualIgnoresHiddenAreaFields",
     [](CalculationInput& in) {
         in.manualVolumes = true;
         // Manual mode skips the area fields: S -5 and a share of 150 would each fail in computed
         // mode.
         in.S = QStringLiteral("-5");
         in.vozvrat = QStringLiteral("150");
     },
     std::nullopt},
    {"AreaDoubleZeroIsNotMissing", [](CalculationInput& in) { in.Spall = QStringLiteral("00"); }, std::nullopt},
    {"BlankAroundZeroIsNotMissing", [](CalculationInput& in) { in.Sp = QStringLiteral(" 0"); }, std::nullopt},
    {"ManualIgnoresYearAndAreas",
     [](CalculationInput& in) {
         in.manualVolumes = true;
         // In computed mode a year that does not convert throws (see Malformed), but manual mode
         // never reads it.
         in.year = QStringLiteral("не год");
         in.S.clear();
         in.Sp.clear();
         in.Spall = QStringLiteral("0");
     },
     std::nullopt},
    {"ManualKtZero",
     [](CalculationInput& in) {
         in.manualVolumes = true;
         // Manual mode gives the climate failure the headline without "корректные", still with all
         // four edits and messageBeforeHighlight true.
         in.Kt = QStringLiteral("0");
     },
     manualClimateFailure},
    {"ManualKqEmpty",
     [](CalculationInput& in) {
         in.manualVolumes = true;
         in.Kq.clear();
     },
     manualClimateFailure},
};

// Each case's name becomes the test name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Validation, Checks, testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CaptureCase
{
    const char* name;
    const char* mtv;
    const char* q;
    const char* np;
    const char* vozvrat;
    double expectedMtv;
    double expectedQ;
    int expectedNp;
    double expectedVozvrat;
};

class Capture : public testing::TestWithParam<CaptureCase>
{
};

TEST_P(Capture, SharedValuesGoIntoTheState)
{
    const CaptureCase& c = GetParam();
    // Each case runs in both modes: the four shared values are captured whether or not volumes are
    // manual.
    for (const bool manual : {false, true}) {
        CalculationInput in = validComputedInput();
        in.manualVolumes = manual;
        in.mtv = QString::fromUtf8(c.mtv);
        in.q = QString::fromUtf8(c.q);
        in.Np = QString::fromUtf8(c.np);
        in.vozvrat = QString::fromUtf8(c.vozvrat);
        CalcState state;
        // 77 marks a value left untouched: any field that validate fails to write keeps 77 and
        // fails its expectation.
        state.mtv = state.q = state.vozvrat = 77;
        state.Np = 77;
        ASSERT_FALSE(validate(in, state).has_value());
        EXPECT_EQ(state.mtv, c.expectedMtv);
        EXPECT_EQ(state.q, c.expectedQ);
        EXPECT_EQ(state.Np, c.expectedNp);
        EXPECT_EQ(state.vozvrat, c.expectedVozvrat);
    }
}

// "12,9" washings become 12, truncated rather than rounded, and empty fields become 0, whereas an
// empty year throws.
const CaptureCase captureCases[] = {
    {"Typed", "1000", "1,2", "100", "20", 1000, 1.2, 100, 20},
    {"EmptyGivesZero", "", "", "", "", 0, 0, 0, 0},
    {"WashingsTruncated", "0", "0,5", "12,9", "0", 0, 0.5, 12, 0},
};

INSTANTIATE_TEST_SUITE_P(Validation, Capture, testing::ValuesIn(captureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidationOnFailure, LeavesTheStateAlone)
{
    CalculationInput in = validComputedInput();
    // Hd 0 fails the climate check after the shared fields have been read, yet mtv and Np keep 5
    // and 6, and q and vozvrat keep their default of 0.
    in.Hd = QStringLiteral("0");
    CalcState state;
    state.mtv = 5;
    state.Np = 6;
    ASSERT_TRUE(validate(in, state).has_value());
    EXPECT_EQ(state.mtv, 5);
    EXPECT_EQ(state.q, 0);
    EXPECT_EQ(state.Np, 6);
    EXPECT_EQ(state.vozvrat, 0);
}

struct MalformedCase
{
    const char* name;
    std::function<void(CalculationInput&)> change;
};

class Malformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(Malformed, IsAConversionError)
{
    CalculationInput in = validComputedInput();
    GetParam().change(in);
    CalcState state;
    EXPECT_THROW(validate(in, state), Error);
}

// A year must be a whole number, and an empty year throws instead of returning a failure; snow,
// water, washings and share throw only when their text does not convert.
const MalformedCase malformedCases[] = {
    {"YearWithComma", [](CalculationInput& in) { in.year = QStringLiteral("2011,5"); }},
    {"YearEmpty", [](CalculationInput& in) { in.year.clear(); }},
    {"SnowNotANumber", [](CalculationInput& in) { in.mtv = QStringLiteral("1,2,3"); }},
    {"WaterNotANumber", [](CalculationInput& in) { in.q = QStringLiteral(","); }},
    {"WashingsNotANumber", [](CalculationInput& in) { in.Np = QStringLiteral("12x"); }},
    {"ShareNotANumber", [](CalculationInput& in) { in.vozvrat = QStringLiteral("5%"); }},
};

// Same naming rule as the other suites: the case names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Validation, Malformed, testing::ValuesIn(malformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
