/*
 * Checks quarterlyFactor, the number of days in the year divided by the days in the chosen
 * quarter, and convertToQuarter, which divides a position's five masses by that factor and rounds
 * them. Year or quarter texts that cannot be read make quarterlyFactor throw Error, and an empty
 * quarter gets a message of its own.
 */
#include "calc/Quarterly.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::calc;

namespace {

using number::generalText;

struct FactorCase
{
    const char* name;
    const char* year;
    const char* quarter;
    int daysInYear;
    int daysInQuarter;
};

class Factor : public testing::TestWithParam<FactorCase>
{
};

TEST_P(Factor, IsDaysInYearOverDaysInQuarter)
{
    const FactorCase& c = GetParam();
    EXPECT_EQ(quarterlyFactor(QString::fromUtf8(c.year), QString::fromUtf8(c.quarter)),
              static_cast<double>(c.daysInYear) / static_cast<double>(c.daysInQuarter));
}

// Leap years follow the Gregorian rule: 2012 and 2000 have 366 days and a 91-day first quarter,
// while 2100 has 365 and 90.
const FactorCase factorCases[] = {
    {"Q1_2011", "2011", "1", 365, 90}, {"Q2_2011", "2011", "2", 365, 91},     {"Q3_2011", "2011", "3", 365, 92},
    {"Q4_2011", "2011", "4", 365, 92}, {"Q1_LeapYear", "2012", "1", 366, 91}, {"Q4_LeapYear", "2012", "4", 366, 92},
    {"Q1_2000", "2000", "1", 366, 91}, {"Q1_2100", "2100", "1", 365, 90},
};

INSTANTIATE_TEST_SUITE_P(Quarterly, Factor, testing::ValuesIn(factorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuarterlyFactor, ThirdAndFourthQuartersAgree)
{
    // Both quarters have 92 days, so the two factors are exactly equal.
    EXPECT_EQ(quarterlyFactor(QStringLiteral("2011"), QStringLiteral("3")),
              quarterlyFactor(QStringLiteral("2011"), QStringLiteral("4")));
}

struct RefusedCase
{
    const char* name;
    const char* year;
    const char* quarter;
};

class Refused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(Refused, IsAnError)
{
    EXPECT_THROW(quarterlyFactor(QString::fromUtf8(GetParam().year), QString::fromUtf8(GetParam().quarter)), Error);
}

// The quarter must be a single digit from 1 to 4, and a trailing blank already fails; a year text
// that is empty, not a number or zero is refused too.
const RefusedCase refusedCases[] = {
    {"NoQuarter", "2011", ""},       {"QuarterFive", "2011", "5"}, {"QuarterWithBlank", "2011", "1 "},
    {"YearNotANumber", "20x1", "1"}, {"YearEmpty", "", "1"},       {"YearZero", "0", "1"},
};

INSTANTIATE_TEST_SUITE_P(Quarterly, Refused, testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuarterlyFactor, NoQuarterNamesTheCause)
{
    try {
        quarterlyFactor(QStringLiteral("2011"), QString());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Не выбран квартал для квартального расчета"));
    }
}

// The worked example's maximum masses converted to quarter 1 of 2011.
TEST(QuarterlyConversion, DividesAndRoundsTheFiveMasses)
{
    // With factor 365/90, massa 0,3688 × 90 / 365 = 0,0909369863… is kept to nine places as
    // 0,090936986, and PDS likewise. The d, t, p masses keep ten places, for example 0,1968 × 90 /
    // 365 = 0,0485260274. The concentrations 20, 21, 22 stay as they were.
    MassPosition p{20, 21, 22, 0.3688, 0.1534, 0.1968, 0.148, 0.024};
    convertToQuarter(p, quarterlyFactor(QStringLiteral("2011"), QStringLiteral("1")));
    EXPECT_EQ(generalText(p.massa), QStringLiteral("0,090936986"));
    EXPECT_EQ(generalText(p.PDS), QStringLiteral("0,037824658"));
    EXPECT_EQ(generalText(p.d_massa), QStringLiteral("0,0485260274"));
    EXPECT_EQ(generalText(p.t_massa), QStringLiteral("0,0364931507"));
    EXPECT_EQ(generalText(p.p_massa), QStringLiteral("0,0059178082"));
    EXPECT_EQ(p.Cd, 20);
    EXPECT_EQ(p.Ct, 21);
    EXPECT_EQ(p.Cp, 22);
}

} // namespace
