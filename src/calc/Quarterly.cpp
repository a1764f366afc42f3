/*
 * Converts annual masses to one quarter's share by dividing by the ratio of days in the year to
 * days in the chosen quarter, then rounds the results.
 */
#include "calc/Quarterly.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <QDate>

namespace drenolit::calc {

namespace {

int yearOf(const QString& text)
{
    // Years outside 1 to 9999 are refused before any QDate is built from them.
    const int year = number::toInteger(text);
    if (year < 1 || year > 9999)
        throw Error(QStringLiteral("«%1» не является правильным годом").arg(text));
    return year;
}

int firstMonthOfQuarter(const QString& quarterText)
{
    if (quarterText == u"1")
        return 1;
    if (quarterText == u"2")
        return 4;
    if (quarterText == u"3")
        return 7;
    if (quarterText == u"4")
        return 10;
    // Without a quarter the day count would be zero and the factor a division by it.
    throw Error(QStringLiteral("Не выбран квартал для квартального расчета"));
}

} // namespace

double quarterlyFactor(const QString& yearText, const QString& quarterText)
{
    const int year = yearOf(yearText);
    const int month = firstMonthOfQuarter(quarterText);
    const QDate quarterStart(year, month, 1);
    // Counted up to the first day three months on; in a leap year, quarter 1 has 91 days and the
    // year 366, which gives a factor of about 4.02.
    const qint64 daysInQuarter = quarterStart.daysTo(quarterStart.addMonths(3));
    const QDate yearStart(year, 1, 1);
    const qint64 daysInYear = yearStart.daysTo(yearStart.addYears(1));
    return static_cast<double>(daysInYear) / static_cast<double>(daysInQuarter);
}

void convertToQuarter(MassPosition& position, double factor)
{
    position.massa = position.massa / factor;
    position.d_massa = position.d_massa / factor;
    position.t_massa = position.t_massa / factor;
    position.p_massa = position.p_massa / factor;
    position.PDS = position.PDS / factor;

    // Rounded only after all five divisions; PDS and massa keep one place fewer than the runoff
    // parts.
    position.PDS = number::roundTo(position.PDS, 9);
    position.massa = number::roundTo(position.massa, 9);
    position.d_massa = number::roundTo(position.d_massa, 10);
    position.t_massa = number::roundTo(position.t_massa, 10);
    position.p_massa = number::roundTo(position.p_massa, 10);
}

} // namespace drenolit::calc
