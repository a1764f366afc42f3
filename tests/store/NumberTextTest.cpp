/*
 * Checks that number text comes out and reads back the same whichever locale the C library has,
 * since the program's users run a Russian desktop while tests and servers run the C locale.
 * Environment switches the process-wide C locale for one scope and puts it back when it dies. Each
 * parameterised test loops over both environments, so a function leaning on the C library's locale
 * would give different text in one of them. The first test proves that the two locales really
 * write 0.5 differently; if they did not, every later test would pass without meaning.
 */
#include "store/NumberText.h"

#include "store/Error.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace drenolit::number;

namespace {

// The environments the program meets: its users' Russian desktop, whose C library writes 0,5, and
// the C locale of servers and build machines, which writes 0.5.
const char* const environments[] = {"ru_RU.UTF-8", "C.UTF-8"};

// Sets the C library's locale as Qt does at start from the environment, and puts it back after.
class Environment final
{
public:
    // setlocale with a null name only reports the current locale; the name is copied into a
    // std::string at once because the next setlocale call may overwrite the buffer it points to.
    explicit Environment(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        // An ungenerated locale makes setlocale return null and leaves the old locale in place, so
        // every caller asserts isSet before trusting what it measures.
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    // The destructor also runs when an ASSERT leaves the test body early, so a failing case does
    // not leak ru_RU into later tests.
    ~Environment() { std::setlocale(LC_ALL, m_previous.c_str()); }
    // Deleted so that no two objects ever put back the same saved locale.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    bool isSet() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

// %g follows the C library's numeric locale: 0.5 gives "0,5" under ru_RU.UTF-8 and "0.5" under
// C.UTF-8.
std::string cText(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

TEST(Environments, TheCLibraryReallyDiffersBetweenThem)
{
    // Without ru_RU.UTF-8 generated (tools/install-deps.sh does it) the table below proves nothing.
    Environment russian(environments[0]);
    ASSERT_TRUE(russian.isSet()) << environments[0] << " is not generated on this machine";
    EXPECT_EQ(cText(0.5), "0,5");
    // This object is made while russian is still alive; locals die in reverse order, so c's
    // destructor first puts back ru_RU and russian's then restores the original locale.
    Environment c(environments[1]);
    ASSERT_TRUE(c.isSet());
    EXPECT_EQ(cText(0.5), "0.5");
}

// Every form of the general number text, and what reading it back gives.
struct TextCase
{
    // Used as the test name's suffix, so it must stay a valid gtest name made of letters, digits
    // and underscores.
    const char* name;
    double value;
    const char16_t* text;
};

class GeneralText : public testing::TestWithParam<TextCase>
{
};

TEST_P(GeneralText, IsTheSameTextInEveryEnvironmentAndReadsBack)
{
    const TextCase& c = GetParam();
    for (const char* name : environments) {
        Environment environment(name);
        ASSERT_TRUE(environment.isSet()) << name;
        const QString text = generalText(c.value);
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << name;
        // NaN never compares equal to itself, so only finite values are read back.
        if (!std::isfinite(c.value))
            continue;
        // Within the text's own rounding: fifteen digits read back give a double of the same text.
        const std::optional<double> back = parseDecimal(text);
        ASSERT_TRUE(back.has_value()) << name;
        // The texts are compared instead of the doubles because fifteen digits need not give back
        // the same double: 1234567.891234567 prints as 1234567,89123457.
        EXPECT_EQ(generalText(*back), text) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, GeneralText,
    testing::Values(
        TextCase{"zero", 0.0, u"0"}, TextCase{"negative_zero", -0.0, u"0"}, TextCase{"whole", 12, u"12"},
        TextCase{"thousands_no_grouping", 18440, u"18440"}, TextCase{"tenth", 0.1, u"0,1"},
        TextCase{"fraction", 123.5, u"123,5"}, TextCase{"negative", -123.5, u"-123,5"},
        TextCase{"binary_noise_hidden", 0.1 + 0.2, u"0,3"}, TextCase{"coefficient", 0.96, u"0,96"},
        TextCase{"coefficient_trailing_zero", 0.60, u"0,6"}, TextCase{"volume", 764.01518, u"764,01518"},
        TextCase{"mass", 68.381533125, u"68,381533125"}, TextCase{"smallest_fixed", 0.0001, u"0,0001"},
        TextCase{"fifteen_digits", 0.0485260274, u"0,0485260274"},
        TextCase{"sixteen_digits_cut", 1234567.891234567, u"1234567,89123457"},
        TextCase{"largest_fixed", 999999999999999.0, u"999999999999999"}, TextCase{"below_fixed", 3e-5, u"3E-5"},
        TextCase{"negative_small", -3e-5, u"-3E-5"}, TextCase{"exponent_with_fraction", 1.2e-6, u"1,2E-6"},
        TextCase{"ten_to_fifteen", 1e15, u"1E15"}, TextCase{"rounds_up_into_exponent", 999999999999999.9, u"1E15"},
        TextCase{"big_exponent_mantissa", 1.25e20, u"1,25E20"}, TextCase{"three_digit_exponent", 2.5e-300, u"2,5E-300"},
        // Below the normal range a double's shortest text is not its fifteen digits.
        TextCase{"smallest_subnormal", 5e-324, u"4,94065645841247E-324"},
        TextCase{"subnormal", 1e-310, u"9,99999999999997E-311"}, TextCase{"not_a_number", std::nan(""), u"NAN"},
        TextCase{"infinity", HUGE_VAL, u"INF"}, TextCase{"negative_infinity", -HUGE_VAL, u"-INF"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct ParseCase
{
    const char* name;
    const char16_t* text;
    std::optional<double> value;
};

class ParseDecimal : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDecimal, ReadsTheDecimalCommaInEveryEnvironment)
{
    for (const char* name : environments) {
        Environment environment(name);
        ASSERT_TRUE(environment.isSet()) << name;
        const auto parsed = parseDecimal(QString::fromUtf16(GetParam().text));
        // Asserted rather than expected, so that a wrong case never goes on to dereference an
        // empty expected value below.
        ASSERT_EQ(parsed.has_value(), GetParam().value.has_value()) << name;
        if (parsed) {
            // The comparison is exact: "0,82" must give the very double that the literal 0.82
            // gives.
            EXPECT_EQ(*parsed, *GetParam().value) << name;
        }
    }
}

// Only the comma is a separator, blanks are allowed only at the ends, non-Latin digits are
// refused, and 1E400 is refused instead of becoming infinity.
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
    // 2147483647 is the largest int; one more overflows and gives no value at all.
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
    // Only a truly empty text counts as zero; a lone blank is still malformed.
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

TEST_P(RoundTo, HalvesAwayFromZeroInDoublePrecision)
{
    // Read through generalText, so a rounded result is compared as the same fifteen-digit comma
    // text the program shows.
    EXPECT_EQ(generalText(roundTo(GetParam().value, GetParam().places)), QString::fromUtf16(GetParam().text));
}

// The quarterly cases divide a yearly figure by 365/90 and round to 9 or 10 places, for example
// 0.1968 / 4.0555… gives 0,0485260274. 1.005 is stored far enough below the half that it rounds
// down to 1, which generalText writes without a fraction. 4e-12 at ten places is 0.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundTo,
    testing::Values(RoundCase{"volume", 12.345678, 5, u"12,34568"}, RoundCase{"half_up", 2.5, 0, u"3"},
                    RoundCase{"half_down_negative", -2.5, 0, u"-3"}, RoundCase{"below_half", 2.4999, 0, u"2"},
                    RoundCase{"quarterly_total", 0.3688 / (365.0 / 90.0), 9, u"0,090936986"},
                    RoundCase{"quarterly_permit", 0.1534 / (365.0 / 90.0), 9, u"0,037824658"},
                    RoundCase{"quarterly_rain", 0.1968 / (365.0 / 90.0), 10, u"0,0485260274"},
                    RoundCase{"mass", 9840 * 20 * 1e-6, 10, u"0,1968"}, RoundCase{"already_round", 18440, 5, u"18440"},
                    RoundCase{"tiny", 4e-12, 10, u"0"},
                    // Decimal halves that a double holds a little below the half: the quotient x/u
                    // in double precision is the half itself, and it rounds away from zero.
                    RoundCase{"washing_volume_half", 10 * 1.9 * 165 * 0.5 * 0.48741, 5, u"764,01518"},
                    RoundCase{"negative_half", -(10 * 1.9 * 165 * 0.5 * 0.48741), 5, u"-764,01518"},
                    RoundCase{"two_places_half", 2.675, 2, u"2,68"},
                    // Far enough below the half for the double quotient too.
                    RoundCase{"below_half_in_double", 1.005, 2, u"1"}),
    [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

} // namespace
