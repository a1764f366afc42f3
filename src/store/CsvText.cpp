#include "store/CsvText.h"

#include "store/NumberText.h"

namespace drenolit::csv {

namespace {

bool startsFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

// The program's numbers, with the comma; a point too, as some files hold them.
bool isNumber(const QString& text)
{
    if (number::parseDecimal(text))
        return true;
    return !text.contains(number::decimalSeparator) &&
           number::parseDecimal(QString(text).replace(u'.', number::decimalSeparator)).has_value();
}

bool needsQuotes(const QString& text)
{
    for (const QChar c : text) {
        if (c == u';' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

} // namespace

QString safeText(const QString& text)
{
    if (!startsFormula(text) || isNumber(text))
        return text;
    return u'\'' + text;
}

QString withoutSafePrefix(const QString& text)
{
    if (text.startsWith(u'\'') && startsFormula(text.mid(1)) && !isNumber(text.mid(1)))
        return text.mid(1);
    return text;
}

QString field(const QString& text)
{
    const QString safe = safeText(text);
    if (!needsQuotes(safe))
        return safe;
    return u'"' + QString(safe).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString line(const QStringList& fields, const QString& end)
{
    // A batch run writes a line for every pollutant of every case: one allocation for the line.
    qsizetype size = end.size();
    for (const QString& f : fields)
        size += f.size() + 4;
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += u';';
        text += field(fields.at(i));
    }
    text += end;
    return text;
}

} // namespace drenolit::csv
