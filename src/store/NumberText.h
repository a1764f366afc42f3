#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Numbers as the program writes and reads them: decimal comma whatever the machine's locale.
namespace drenolit::number {

inline constexpr QChar decimalSeparator = u',';

// The one text form of a double: shortest text with at most 15 significant digits, no trailing
// zeros, fixed notation from 0.0001 up to below 1E15, exponent form outside (3E-5, 1,2E-6, 1E15).
QString generalText(double value);

// Text of a whole number in decimal digits.
QString integerText(qint64 value);

// Decimal text with the comma: optional blanks around, optional sign, digits with at most one
// comma, optional exponent ("1,5", "-2", "3E-5"). Empty or malformed text gives nullopt.
std::optional<double> parseDecimal(const QString& text);

// Whole number: optional blanks around, optional sign, digits. Out of 32-bit range gives nullopt.
std::optional<int> parseInteger(const QString& text);

// As parseDecimal/parseInteger, but a malformed text throws drenolit::Error naming the text.
double toDecimal(const QString& text);
int toInteger(const QString& text);

// As toDecimal, but an empty text gives 0.
double toDecimalOrZero(const QString& text);

// Rounds to n decimal places, halves away from zero: with u = 10^-n, trunc(x/u ± 0.5) * u, every
// step in double precision like the rest of the calculation.
double roundTo(double value, int places);

// For Qt's own number displays that take a locale (chart axes): the decimal comma, no digit
// grouping, whatever the environment says.
QLocale displayLocale();

// While one is alive, the C library of this thread writes and reads numbers with the point, as the
// file formats of the libraries we call expect (libxlsxwriter writes its numbers with snprintf),
// even when the environment's LC_NUMERIC has the comma. Thread-local: other threads are not
// touched; they may nest and end in any order.
class CNumbers final
{
public:
    CNumbers();
    ~CNumbers();
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;
};

// The program's whole process: the C library's numbers with the point from here on. A safety net
// for the libraries and the embedded engine; the program's own texts never depend on it.
void useCNumbersInProcess();

} // namespace drenolit::number
