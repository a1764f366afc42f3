#include "store/NumberText.h"

#include "store/Error.h"

#include <algorithm>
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

// The digits before the exponent of a scientific text: "-1.2345e-06" has 5.
int mantissaDigits(const char* begin, const char* end)
{
    int digits = 0;
    for (const char* c = begin; c < end && *c != 'e'; ++c)
        digits += *c >= '0' && *c <= '9' ? 1 : 0;
    return digits;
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

    // The value's digits rounded to 15 significant ones, in scientific form d.ddde±XX. to_chars,
    // unlike the C library's printf family, never follows LC_NUMERIC. The shortest text that
    // reads back as the value is the quick way: when it has at most 15 digits, they are the
    // rounded ones, since a normal double lies nearer to it than half a step of the 15th digit.
    // Below the normal range a double holds fewer bits and its shortest text can be far from
    // the rounded digits.
    char buf[64];
    std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    Q_ASSERT(written.ec == std::errc());
    const bool normal = std::fabs(value) >= std::numeric_limits<double>::min();
    if (!normal || mantissaDigits(buf, written.ptr) > significantDigits) {
        written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significantDigits - 1);
        Q_ASSERT(written.ec == std::errc());
    }
    const char* const bufEnd = written.ptr;
    const bool negative = buf[0] == '-';
    const char* const ePos = std::find(static_cast<const char*>(buf), bufEnd, 'e');
    char digits[32];
    int count = 0;
    for (const char* c = buf + (negative ? 1 : 0); c < ePos; ++c) {
        if (*c != '.')
            digits[count++] = *c;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    int exponent = 0;
    const char* c = ePos + 1;
    const bool exponentNegative = *c == '-';
    if (*c == '-' || *c == '+')
        ++c;
    for (; c < bufEnd; ++c)
        exponent = exponent * 10 + (*c - '0');
    if (exponentNegative)
        exponent = -exponent;

    // At most a sign, "0,", 4 zeros and 15 digits, or a sign, 15 digits, the comma and "E-324".
    char16_t out[40];
    int n = 0;
    if (negative)
        out[n++] = u'-';
    const auto put = [&out, &n](const char* from, int length) {
        for (int i = 0; i < length; ++i)
            out[n++] = static_cast<char16_t>(from[i]);
    };
    if (exponent >= -4 && exponent < significantDigits) {
        if (exponent >= 0) {
            const int intLen = exponent + 1;
            if (count <= intLen) {
                put(digits, count);
                for (int i = count; i < intLen; ++i)
                    out[n++] = u'0';
            } else {
                put(digits, intLen);
                out[n++] = decimalSeparator.unicode();
                put(digits + intLen, count - intLen);
            }
        } else {
            out[n++] = u'0';
            out[n++] = decimalSeparator.unicode();
            for (int i = 0; i < -exponent - 1; ++i)
                out[n++] = u'0';
            put(digits, count);
        }
        return QString(reinterpret_cast<const QChar*>(out), n);
    }

    out[n++] = static_cast<char16_t>(digits[0]);
    if (count > 1) {
        out[n++] = decimalSeparator.unicode();
        put(digits + 1, count - 1);
    }
    out[n++] = u'E';
    if (exponent < 0)
        out[n++] = u'-';
    char exponentText[8];
    const auto exponentEnd = std::to_chars(exponentText, exponentText + sizeof exponentText, std::abs(exponent)).ptr;
    put(exponentText, static_cast<int>(exponentEnd - exponentText));
    return QString(reinterpret_cast<const QChar*>(out), n);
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
