#include "store/NumberText.h"

#include "store/Error.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace drenolit::number {

namespace {

constexpr int significantDigits = 15;

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString generalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");

    // d.dddddddddddddde±XX: the value rounded to 15 significant digits.
    // to_chars, unlike the C library's printf family, never follows LC_NUMERIC.
    char buf[64];
    const auto [bufEnd, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significantDigits - 1);
    Q_ASSERT(ec == std::errc());
    const std::string s(buf, bufEnd);
    const bool negative = s.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t ePos = s.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < ePos; ++i) {
        if (s[i] != '.')
            digits.push_back(s[i]);
    }
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString out;
    if (negative)
        out += u'-';
    if (exponent >= -4 && exponent < significantDigits) {
        if (exponent >= 0) {
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intLen) {
                out += QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
                out += QString(static_cast<qsizetype>(intLen - digits.size()), u'0');
            } else {
                out += QString::fromLatin1(digits.data(), static_cast<qsizetype>(intLen));
                out += decimalSeparator;
                out += QString::fromLatin1(digits.data() + intLen, static_cast<qsizetype>(digits.size() - intLen));
            }
        } else {
            out += u'0';
            out += decimalSeparator;
            out += QString(-exponent - 1, u'0');
            out += QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
        }
        return out;
    }

    out += QChar::fromLatin1(digits.front());
    if (digits.size() > 1) {
        out += decimalSeparator;
        out += QString::fromLatin1(digits.data() + 1, static_cast<qsizetype>(digits.size() - 1));
    }
    out += u'E';
    if (exponent < 0)
        out += u'-';
    out += QString::number(std::abs(exponent));
    return out;
}

QString integerText(qint64 value)
{
    return QString::number(value);
}

std::optional<double> parseDecimal(const QString& text)
{
    const QString t = trimBlanks(text);
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        if (t.at(i) == u'-')
            ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c)) {
            ascii.push_back(static_cast<char>(c.unicode()));
            ++mantissaDigits;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            ascii.push_back('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == u'E' || t.at(i) == u'e')) {
        ascii.push_back('e');
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
            ++i;
        }
        int exponentDigits = 0;
        for (; i < t.size() && isAsciiDigit(t.at(i)); ++i, ++exponentDigits)
            ascii.push_back(static_cast<char>(t.at(i).unicode()));
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;

    // "1." and ".5" are numbers here, as in the edits; strtod-style parsing in the C locale.
    double value = 0.0;
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(const QString& text)
{
    const QString t = trimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        if (!isAsciiDigit(t.at(i)))
            return std::nullopt;
        value = value * 10 + (t.at(i).unicode() - u'0');
        if (value > qint64(1) << 32)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

double toDecimal(const QString& text)
{
    if (const auto v = parseDecimal(text))
        return *v;
    throw Error(QStringLiteral("«%1» не является числом").arg(text));
}

int toInteger(const QString& text)
{
    if (const auto v = parseInteger(text))
        return *v;
    throw Error(QStringLiteral("«%1» не является целым числом").arg(text));
}

double toDecimalOrZero(const QString& text)
{
    return text.isEmpty() ? 0.0 : toDecimal(text);
}

double roundTo(double value, int places)
{
    // 10^n is exact in a double up to n = 22, so u is the double nearest 10^-n. No wider
    // intermediate: at an exact decimal half (764,015175) it would see the half's binary error and
    // round the other way than the double computation does.
    double scale = 1.0;
    for (int i = 0; i < places; ++i)
        scale *= 10.0;
    const double u = 1.0 / scale;
    const double scaled = value / u;
    return value >= 0 ? std::trunc(scaled + 0.5) * u : std::trunc(scaled - 0.5) * u;
}

QLocale displayLocale()
{
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent);
    return locale;
}

namespace {

struct ThreadNumbers final
{
    int holders = 0;
    locale_t ours = nullptr;
    locale_t previous = nullptr;
};

thread_local ThreadNumbers threadNumbers;

} // namespace

CNumbers::CNumbers()
{
    ThreadNumbers& t = threadNumbers;
    if (t.holders++ > 0)
        return;
    const locale_t copy = duplocale(uselocale(nullptr));
    t.ours = copy ? newlocale(LC_NUMERIC_MASK, "C", copy) : nullptr;
    if (!t.ours && copy)
        freelocale(copy);
    t.previous = t.ours ? uselocale(t.ours) : nullptr;
}

CNumbers::~CNumbers()
{
    ThreadNumbers& t = threadNumbers;
    if (--t.holders > 0 || !t.ours)
        return;
    uselocale(t.previous);
    freelocale(t.ours);
    t.ours = nullptr;
}

void useCNumbersInProcess()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace drenolit::number
