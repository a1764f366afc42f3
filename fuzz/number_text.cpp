// Number texts: what the edits accept, the one text form of a double and the rounding of the
// masses, each against a reference built from the C library rather than from the program's code.
// The program's functions run under the environment's locale (ctest gives the users' ru_RU.UTF-8,
// whose C library writes a comma); the references run in the C locale.

#include "FuzzCheck.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <locale.h>
#include <optional>
#include <string>

using namespace drenolit;
using drenolit::fuzz::shown;

namespace {

// The C library in the C locale while alive: the references' printf and strtod.
class CLocale final
{
public:
    CLocale() : m_previous(uselocale(c())) {}
    ~CLocale() { uselocale(m_previous); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t c()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }
    locale_t m_previous;
};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

QString numberShown(double v)
{
    const CLocale c;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return QString::fromLatin1(buf);
}

// Grammar of a decimal text: blanks, sign, digits with at most one comma (at least one digit),
// optional exponent with at least one digit, blanks. Returns the C-locale text for strtod.
std::optional<std::string> decimalGrammar(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    std::string c;
    qsizetype i = b;
    if (i < e && (text.at(i) == u'+' || text.at(i) == u'-'))
        c += static_cast<char>(text.at(i++).unicode());
    int digits = 0;
    bool comma = false;
    for (; i < e; ++i) {
        const char16_t u = text.at(i).unicode();
        if (isDigit(u)) {
            c += static_cast<char>(u);
            ++digits;
        } else if (u == u',' && !comma) {
            comma = true;
            c += '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        c += 'e';
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-'))
            c += static_cast<char>(text.at(i++).unicode());
        int expDigits = 0;
        for (; i < e && isDigit(text.at(i).unicode()); ++i, ++expDigits)
            c += static_cast<char>(text.at(i).unicode());
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != e)
        return std::nullopt;
    return c;
}

// Whole-number grammar and value in 32 bits, worked on the digit string.
std::optional<int> integerReference(const QString& text)
{
    const QString t = [&] {
        qsizetype b = 0;
        qsizetype e = text.size();
        while (b < e && text.at(b) == u' ')
            ++b;
        while (e > b && text.at(e - 1) == u' ')
            --e;
        return text.mid(b, e - b);
    }();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        negative = t.at(i++) == u'-';
    if (i == t.size())
        return std::nullopt;
    std::string digits;
    for (; i < t.size(); ++i) {
        if (!isDigit(t.at(i).unicode()))
            return std::nullopt;
        if (!(digits.empty() && t.at(i) == u'0'))
            digits += static_cast<char>(t.at(i).unicode());
    }
    if (digits.size() > 10)
        return std::nullopt;
    const long long magnitude = digits.empty() ? 0 : std::stoll(digits);
    const long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

// The general number text by the C library's %.15g: the same rule (15 significant digits,
// exponent form below 1E-4 and from 1E15) with the program's comma and exponent spelling.
QString generalReference(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");
    const CLocale c;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    std::string out;
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < std::min(e, s.size()); ++i)
        out += s[i] == '.' ? ',' : s[i];
    if (e != std::string::npos) {
        out += 'E';
        std::size_t i = e + 1;
        if (s[i] == '-')
            out += '-';
        if (s[i] == '-' || s[i] == '+')
            ++i;
        while (i + 1 < s.size() && s[i] == '0')
            ++i;
        out += s.substr(i);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

void checkGeneralText(double v)
{
    const QString g = number::generalText(v);
    if (std::isnan(v)) {
        FUZZ_CHECK(g == QStringLiteral("NAN"), g);
        return;
    }
    if (std::isinf(v)) {
        FUZZ_CHECK(g == (v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF")), g);
        return;
    }
    FUZZ_CHECK(g == generalReference(v),
               numberShown(v) + QStringLiteral(" gives ") + g + QStringLiteral(", %.15g gives ") + generalReference(v));
    // Above 1,79769313486231E308 the 15-digit text lies beyond the largest double and cannot be
    // read back; no quantity of the program comes near.
    if (std::fabs(v) > 1.79769313486231e308)
        return;
    // The text is v rounded to 15 digits (printf's digits are exact). Reading it back gives the
    // double nearest to the text, no other, and that double has the same text: the round trip
    // loses nothing beyond the text's own rounding.
    const std::optional<double> back = number::parseDecimal(g);
    FUZZ_CHECK(back.has_value(), g + QStringLiteral(" does not read back"));
    const double nearest = [&g] {
        const CLocale c;
        return std::strtod(QString(g).replace(u',', u'.').toLatin1().constData(), nullptr);
    }();
    FUZZ_CHECK(*back == nearest, g + QStringLiteral(" reads back as ") + numberShown(*back) +
                                     QStringLiteral(", the nearest double is ") + numberShown(nearest));
    FUZZ_CHECK(number::generalText(*back) == g, g + QStringLiteral(" is not stable"));
}

// Halves away from zero on the exact binary value: the decimal expansion of the double is
// exact in glibc's printf, so the reference needs no arithmetic of its own. The computation is
// in double precision: where the true value lies closer to a half than the double quotient
// x / 10^-n can tell (u, the division and the added half each within half a unit in the last
// place), both neighbours are accepted.
void checkRounding(double v, int places)
{
    const double r = number::roundTo(v, places);
    if (std::isnan(v))
        return;
    FUZZ_CHECK(number::roundTo(-v, places) == -r || (r == 0 && number::roundTo(-v, places) == 0),
               numberShown(v) + QStringLiteral(": rounding is not symmetric"));
    if (!std::isfinite(v) || std::fabs(v) * std::pow(10.0, places) >= 1e15)
        return;
    FUZZ_CHECK(number::roundTo(r, places) == r, numberShown(v) + QStringLiteral(" rounds to ") + numberShown(r) +
                                                    QStringLiteral(", which does not round to itself"));

    const CLocale c;
    static char buf[1400];
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
    const std::string s(buf);
    const std::size_t point = s.find('.');
    const std::string kept = s.substr(0, point + 1 + static_cast<std::size_t>(places));
    const std::string tail = s.substr(point + 1 + static_cast<std::size_t>(places));
    const auto neighbour = [&](bool up) {
        std::string d = kept;
        if (up) {
            int i = static_cast<int>(d.size()) - 1;
            for (; i >= 0; --i) {
                if (d[static_cast<std::size_t>(i)] == '.')
                    continue;
                if (d[static_cast<std::size_t>(i)] == '9') {
                    d[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++d[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0)
                d.insert(d.begin(), '1');
        }
        const double a = std::strtod(d.c_str(), nullptr);
        return v < 0 ? -a : a;
    };
    const long double tailValue = std::strtold(("0." + tail.substr(0, 30)).c_str(), nullptr);
    const long double quotient = std::fabs(static_cast<long double>(v)) * std::pow(10.0L, places);
    const long double doubt = quotient * 0x1p-51L + 0x1p-53L;
    // trunc(...) * u: u and the product each within half a unit, so up to two doubles from the
    // decimal neighbour.
    const auto near = [](double a, double b) {
        return a == b || std::nextafter(a, b) == b || std::nextafter(std::nextafter(a, b), b) == b;
    };
    const bool down = near(r, neighbour(false));
    const bool up = near(r, neighbour(true));
    if (std::fabs(tailValue - 0.5L) <= doubt)
        FUZZ_CHECK(down || up, numberShown(v) + QStringLiteral(" at ") + QString::number(places) +
                                   QStringLiteral(" places rounds to ") + numberShown(r));
    else
        FUZZ_CHECK(tailValue > 0.5L ? up : (tailValue < 0.5L ? down : up),
                   numberShown(v) + QStringLiteral(" at ") + QString::number(places) +
                       QStringLiteral(" places rounds to ") + numberShown(r));
}

void checkText(const QString& text, int places)
{
    const std::optional<double> parsed = number::parseDecimal(text);
    const std::optional<std::string> grammar = decimalGrammar(text);
    FUZZ_CHECK(parsed.has_value() <= grammar.has_value(), shown(text) + QStringLiteral(" is read as a number"));
    if (grammar) {
        errno = 0;
        const double expected = [&grammar] {
            const CLocale c;
            return std::strtod(grammar->c_str(), nullptr);
        }();
        const bool outOfRange = errno == ERANGE;
        if (!outOfRange) {
            FUZZ_CHECK(parsed.has_value(), shown(text) + QStringLiteral(" is not read"));
            FUZZ_CHECK(*parsed == expected && std::signbit(*parsed) == std::signbit(expected),
                       shown(text) + QStringLiteral(" reads as ") + numberShown(*parsed));
        }
    }
    bool thrown = false;
    try {
        (void)number::toDecimal(text);
    } catch (const Error&) {
        thrown = true;
    }
    FUZZ_CHECK(thrown == !parsed.has_value(), shown(text));

    const std::optional<int> integer = number::parseInteger(text);
    const std::optional<int> integerExpected = integerReference(text);
    FUZZ_CHECK(integer == integerExpected, shown(text) + QStringLiteral(" as a whole number"));

    if (parsed) {
        checkGeneralText(*parsed);
        checkRounding(*parsed, places);
    }
}

} // namespace

// The environment's locale for the program's functions, as Qt sets it at start.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int places = in.ConsumeIntegralInRange(0, 9);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: { // a typed text
        const std::string bytes = in.ConsumeRemainingBytesAsString();
        checkText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), places);
        break;
    }
    case 1: { // any UTF-16 text, unpaired surrogates included
        const std::string bytes = in.ConsumeRemainingBytesAsString();
        checkText(QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2)),
                  places);
        break;
    }
    default: { // any double
        double v = 0;
        const std::string bytes = in.ConsumeBytesAsString(sizeof v);
        std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
        checkGeneralText(v);
        checkRounding(v, places);
        break;
    }
    }
    return 0;
}
