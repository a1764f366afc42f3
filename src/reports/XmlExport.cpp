#include "reports/XmlExport.h"

#include "reports/Cp1251.h"
#include "reports/Report.h"
#include "reports/RowSource.h"

#include <QStringList>

namespace drenolit::reports {

namespace {

// An unescaped quote would end the attribute early and corrupt the file.
QString attributeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else
            out += c;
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
