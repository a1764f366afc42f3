#include "calc/Validation.h"

#include "store/Error.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

// A computed-mode form that passes every check.
ValidationInput validComputedInput()
{
    ValidationInput in;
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

const QString correctData = QStringLiteral("Необходимо ввести корректные данные для расчета");
const QStringList climateEdits{QStringLiteral("sEdit3"), QStringLiteral("sEdit1"), QStringLiteral("sEdit2"),
                               QStringLiteral("sEdit4")};

const ValidationFailure yearFailure{QStringLiteral("Необходимо ввести корректные данные для расчета."),
                                    QStringLiteral("Диапазон значение от 2005 г. до 2050 г."),
                                    {QStringLiteral("sEdit15")},
                                    false};

ValidationFailure fieldFailure(const char* edit)
{
    return {correctData, QString(), {QString::fromLatin1(edit)}, false};
}

const ValidationFailure computedClimateFailure{correctData, QString(), climateEdits, true};
const ValidationFailure manualClimateFailure{QStringLiteral("Необходимо ввести данные для расчета"), QString(),
                                             climateEdits, true};

struct CheckCase
{
    const char* name;
    std::function<void(ValidationInput&)> change;
    std::optional<ValidationFailure> expected;
};

class Checks : public testing::TestWithParam<CheckCase>
{
};

TEST_P(Checks, ReportFirstFailingCheckOrPass)
{
    ValidationInput in = validComputedInput();
    GetParam().change(in);
    CalcState state;
    const auto failure = validate(in, state);

    const auto& expected = GetParam().expected;
    ASSERT_EQ(failure.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(failure->headline, expected->headline);
    EXPECT_EQ(failure->detail, expected->detail);
    EXPECT_EQ(failure->highlighted, expected->highlighted);
    EXPECT_EQ(failure->messageBeforeHighlight, expected->messageBeforeHighlight);
}

const CheckCase checkCases[] = {
    {"Year2004", [](ValidationInput& in) { in.year = QStringLiteral("2004"); }, yearFailure},
    {"Year2005", [](ValidationInput& in) { in.year = QStringLiteral("2005"); }, std::nullopt},
    {"Year2011", [](ValidationInput&) {}, std::nullopt},
    {"Year2050", [](ValidationInput& in) { in.year = QStringLiteral("2050"); }, std::nullopt},
    {"Year2051", [](ValidationInput& in) { in.year = QStringLiteral("2051"); }, yearFailure},
    {"YearBeforeAreas",
     [](ValidationInput& in) {
         in.year = QStringLiteral("2051");
         in.S.clear();
     },
     yearFailure},
    {"EmptyAreaWithKqZeroReportsOnlyArea",
     [](ValidationInput& in) {
         in.S.clear();
         in.Kq = QStringLiteral("0");
     },
     fieldFailure("sEdit5")},
    {"WashedAreaZero", [](ValidationInput& in) { in.Sp = QStringLiteral("0"); }, fieldFailure("sEdit7")},
    {"ImperviousAreaEmpty", [](ValidationInput& in) { in.Spall.clear(); }, fieldFailure("sEdit14")},
    {"HdZeroHighlightsAllFour", [](ValidationInput& in) { in.Hd = QStringLiteral("0"); }, computedClimateFailure},
    {"KtEmptyHighlightsAllFour", [](ValidationInput& in) { in.Kt.clear(); }, computedClimateFailure},
    {"AreaZeroCommaZeroIsNotMissing", [](ValidationInput& in) { in.S = QStringLiteral("0,0"); }, std::nullopt},
    {"AreaDoubleZeroIsNotMissing", [](ValidationInput& in) { in.Spall = QStringLiteral("00"); }, std::nullopt},
    {"BlankAroundZeroIsNotMissing", [](ValidationInput& in) { in.Sp = QStringLiteral(" 0"); }, std::nullopt},
    {"ManualIgnoresYearAndAreas",
     [](ValidationInput& in) {
         in.manualVolumes = true;
         in.year = QStringLiteral("не год");
         in.S.clear();
         in.Sp.clear();
         in.Spall = QStringLiteral("0");
     },
     std::nullopt},
    {"ManualKtZero",
     [](ValidationInput& in) {
         in.manualVolumes = true;
         in.Kt = QStringLiteral("0");
     },
     manualClimateFailure},
    {"ManualKqEmpty",
     [](ValidationInput& in) {
         in.manualVolumes = true;
         in.Kq.clear();
     },
     manualClimateFailure},
};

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
    for (const bool manual : {false, true}) {
        ValidationInput in = validComputedInput();
        in.manualVolumes = manual;
        in.mtv = QString::fromUtf8(c.mtv);
        in.q = QString::fromUtf8(c.q);
        in.Np = QString::fromUtf8(c.np);
        in.vozvrat = QString::fromUtf8(c.vozvrat);
        CalcState state;
        state.mtv = state.q = state.vozvrat = 77;
        state.Np = 77;
        ASSERT_FALSE(validate(in, state).has_value());
        EXPECT_EQ(state.mtv, c.expectedMtv);
        EXPECT_EQ(state.q, c.expectedQ);
        EXPECT_EQ(state.Np, c.expectedNp);
        EXPECT_EQ(state.vozvrat, c.expectedVozvrat);
    }
}

const CaptureCase captureCases[] = {
    {"Typed", "1000", "1,2", "100", "20", 1000, 1.2, 100, 20},
    {"EmptyGivesZero", "", "", "", "", 0, 0, 0, 0},
    {"WashingsTruncated", "0", "0,5", "12,9", "0", 0, 0.5, 12, 0},
};

INSTANTIATE_TEST_SUITE_P(Validation, Capture, testing::ValuesIn(captureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidationOnFailure, LeavesTheStateAlone)
{
    ValidationInput in = validComputedInput();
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
    std::function<void(ValidationInput&)> change;
};

class Malformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(Malformed, IsAConversionError)
{
    ValidationInput in = validComputedInput();
    GetParam().change(in);
    CalcState state;
    EXPECT_THROW(validate(in, state), Error);
}

const MalformedCase malformedCases[] = {
    {"YearWithComma", [](ValidationInput& in) { in.year = QStringLiteral("2011,5"); }},
    {"YearEmpty", [](ValidationInput& in) { in.year.clear(); }},
    {"SnowNotANumber", [](ValidationInput& in) { in.mtv = QStringLiteral("1,2,3"); }},
    {"WaterNotANumber", [](ValidationInput& in) { in.q = QStringLiteral(","); }},
    {"WashingsNotANumber", [](ValidationInput& in) { in.Np = QStringLiteral("12x"); }},
    {"ShareNotANumber", [](ValidationInput& in) { in.vozvrat = QStringLiteral("5%"); }},
};

INSTANTIATE_TEST_SUITE_P(Validation, Malformed, testing::ValuesIn(malformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
