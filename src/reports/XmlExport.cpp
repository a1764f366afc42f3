#include "reports/XmlExport.h"

#include "reports/Cp1251.h"
#include "reports/Report.h"
#include "reports/RowSource.h"

#include <QStringList>

namespace drenolit::reports {

namespace {

// XML 1.0 has no way to carry these, not even as a character reference.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// An unescaped quote would end the attribute early and corrupt the file. A tab, line feed or
// carriage return written as is would reach the reader as a blank (and break the CRLF lines), so
// they go as references; a character windows-1251 lacks goes as its numeric reference (also
// U+0098, whose byte 0x98 is unassigned in the code page and refused by some readers), and one
// XML cannot hold at all (a control character, half a surrogate pair) as U+FFFD.
QString attributeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, value.at(++i));
        else if (c.isSurrogate() || !allowedInXml(code))
            code = QChar::ReplacementCharacter;

        if (code == u'"')
            out += QStringLiteral("&quot;");
        else if (code == u'&')
            out += QStringLiteral("&amp;");
        else if (code == u'<')
            out += QStringLiteral("&lt;");
        else if (code >= 0x20 && (code < 0x80 || (code <= 0xFFFF && code != 0x98 && cp1251::byteOf(char16_t(code)))))
            out += QChar(char16_t(code));
        else
            out += QStringLiteral("&#") + QString::number(quint32(code)) + u';';
    }
    return out;
}

} // namespace

QByteArray exportXml(const RowSource& results)
{
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\" ?>"),
        QStringLiteral("<REPORT>"),
        QStringLiteral("<F Program=\"Silvanter.RM Dren\">"),
        QStringLiteral("<F Version=\"1.0.0\">"),
        QStringLiteral("<F Environment=\"water\">"),
    };
    for (int row = 0; row < results.rowCount(); ++row) {
        lines.append(QStringLiteral("<F code=\"") + attributeValue(results.text(row, QStringLiteral("subs_code"))) +
                     QStringLiteral("\"") + QStringLiteral(" name=\"") +
                     attributeValue(results.text(row, QStringLiteral("name"))) + QStringLiteral("\"") +
                     QStringLiteral(" massa=\"") + attributeValue(results.text(row, QStringLiteral("massa"))) +
                     QStringLiteral("\"") + QStringLiteral(" PDS=\"") +
                     attributeValue(results.text(row, QStringLiteral("PDS"))) + QStringLiteral("\"/>"));
    }
    lines << QStringLiteral("</F>") << QStringLiteral("</F>") << QStringLiteral("</F>") << QStringLiteral("</REPORT>");

    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp1251::encode(line) + "\r\n";
    return bytes;
}

void writeXml(QIODevice* device, const RowSource& results)
{
    writeBytes(device, exportXml(results));
}

} // namespace drenolit::reports
