#include "store/NumberText.h"

#include "store/Error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace drenolit::number;

namespace {

struct TextCase
{
    const char* name;
    double value;
    const char16_t* text;
};

class GeneralText : public testing::TestWithParam<TextCase>
{
};

TEST_P(GeneralText, WritesTheOneTextForm)
{
    EXPECT_EQ(generalText(GetParam().value), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, GeneralText,
    testing::Values(TextCase{"smallest_fixed", 0.0001, u"0,0001"}, TextCase{"below_fixed", 3e-5, u"3E-5"},
                    TextCase{"exponent_with_fraction", 1.2e-6, u"1,2E-6"}, TextCase{"fraction", 123.5, u"123,5"},
                    TextCase{"tenth", 0.1, u"0,1"}, TextCase{"whole", 12, u"12"},
                    TextCase{"binary_noise_hidden", 0.1 + 0.2, u"0,3"}, TextCase{"ten_to_fifteen", 1e15, u"1E15"},
                    TextCase{"largest_fixed", 999999999999999.0, u"999999999999999"},
                    TextCase{"rounds_up_into_exponent", 999999999999999.9, u"1E15"},
                    TextCase{"big_exponent_mantissa", 1.25e20, u"1,25E20"}, TextCase{"negative", -123.5, u"-123,5"},
                    TextCase{"negative_small", -3e-5, u"-3E-5"}, TextCase{"zero", 0.0, u"0"},
                    TextCase{"negative_zero", -0.0, u"0"}, TextCase{"coefficient", 0.96, u"0,96"},
                    TextCase{"coefficient_trailing_zero", 0.60, u"0,6"},
                    TextCase{"fifteen_digits", 0.0485260274, u"0,0485260274"},
                    TextCase{"sixteen_digits_cut", 1234567.891234567, u"1234567,89123457"},
                    TextCase{"thousands_no_grouping", 18440, u"18440"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(GeneralTextSpecial, NonFiniteValuesHaveWords)
{
    EXPECT_EQ(generalText(std::nan("")), QStringLiteral("NAN"));
    EXPECT_EQ(generalText(HUGE_VAL), QStringLiteral("INF"));
    EXPECT_EQ(generalText(-HUGE_VAL), QStringLiteral("-INF"));
}

struct ParseCase
{
    const char* name;
    const char16_t* text;
    std::optional<double> value;
};

class ParseDecimal : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDecimal, ReadsTheDecimalComma)
{
    const auto parsed = parseDecimal(QString::fromUtf16(GetParam().text));
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value());
    if (parsed) {
        EXPECT_EQ(*parsed, *GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimal,
    testing::Values(ParseCase{"comma", u"1,5", 1.5}, ParseCase{"point_is_not_a_separator", u"1.5", std::nullopt},
                    ParseCase{"empty", u"", std::nullopt}, ParseCase{"blanks_around", u" 2 ", 2.0},
                    ParseCase{"two_commas", u"1,2,3", std::nullopt}, ParseCase{"negative", u"-0,5", -0.5},
                    ParseCase{"plus", u"+7", 7.0}, ParseCase{"exponent", u"3E-5", 3e-5},
                    ParseCase{"exponent_with_fraction", u"1,2E-6", 1.2e-6}, ParseCase{"trailing_comma", u"12,", 12.0},
                    ParseCase{"leading_comma", u",5", 0.5}, ParseCase{"letters", u"abc", std::nullopt},
                    ParseCase{"exponent_without_digits", u"1e", std::nullopt},
                    ParseCase{"lone_comma", u",", std::nullopt}, ParseCase{"inner_blank", u"1 000", std::nullopt},
                    ParseCase{"nearest_double", u"0,82", 0.82},
                    ParseCase{"arabic_indic_digit", u"\u0661", std::nullopt},
                    ParseCase{"out_of_range", u"1E400", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseInteger, WholeNumbersOnly)
{
    EXPECT_EQ(parseInteger(QStringLiteral("2011")), 2011);
    EXPECT_EQ(parseInteger(QStringLiteral(" -5 ")), -5);
    EXPECT_EQ(parseInteger(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(parseInteger(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(parseInteger(QStringLiteral("12,5")), std::nullopt);
    EXPECT_EQ(parseInteger(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(parseInteger(QStringLiteral("-")), std::nullopt);
}

TEST(Conversion, MalformedTextIsAnErrorNamingIt)
{
    try {
        toDecimal(QStringLiteral("1,2,3"));
        FAIL() << "no error";
    } catch (const drenolit::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("1,2,3")));
    }
    EXPECT_THROW(toInteger(QStringLiteral("20x1")), drenolit::Error);
    EXPECT_EQ(toDecimalOrZero(QStringLiteral("")), 0.0);
    EXPECT_THROW(toDecimalOrZero(QStringLiteral(" ")), drenolit::Error);
}

struct RoundCase
{
    const char* name;
    double value;
    int places;
    const char16_t* text;
};

class RoundTo : public testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundTo, HalvesAwayFromZero)
{
    EXPECT_EQ(generalText(roundTo(GetParam().value, GetParam().places)), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundTo,
    testing::Values(RoundCase{"volume", 12.345678, 5, u"12,34568"}, RoundCase{"half_up", 2.5, 0, u"3"},
                    RoundCase{"half_down_negative", -2.5, 0, u"-3"}, RoundCase{"below_half", 2.4999, 0, u"2"},
                    RoundCase{"quarterly_total", 0.3688 / (365.0 / 90.0), 9, u"0,090936986"},
                    RoundCase{"quarterly_permit", 0.1534 / (365.0 / 90.0), 9, u"0,037824658"},
                    RoundCase{"quarterly_rain", 0.1968 / (365.0 / 90.0), 10, u"0,0485260274"},
                    RoundCase{"mass", 9840 * 20 * 1e-6, 10, u"0,1968"}, RoundCase{"already_round", 18440, 5, u"18440"},
                    RoundCase{"tiny", 4e-12, 10, u"0"}),
    [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

} // namespace
