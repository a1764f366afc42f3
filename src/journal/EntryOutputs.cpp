#include "journal/EntryOutputs.h"

#include "journal/Snapshot.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/XmlExport.h"

namespace drenolit::journal {

reports::TextRows recordRows(const Snapshot& s)
{
    QStringList fields;
    QStringList values;
    for (const NamedValue& v : s.record) {
        fields << v.name;
        values << v.value;
    }
    return {fields, {values}};
}

reports::TextRows resultRows(const Snapshot& s)
{
    return {resultFields(), s.results};
}

namespace {

QString suffix(const Snapshot& s)
{
    return reports::periodSuffix(s.quarterly, s.quarter, s.year);
}

// The longest part of a label a file name takes: file systems allow 255 bytes a name.
constexpr int maxLabelInName = 60;

// The label as a part of a file name.
QString labelPart(const Snapshot& s)
{
    QString label = s.label.trimmed().left(maxLabelInName).trimmed();
    if (label.isEmpty())
        return {};
    for (QChar& c : label) {
        if (c < QChar(32) || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QChar(u'_');
    }
    return QStringLiteral(" ") + label;
}

QString withLabel(const QString& fileName, const Snapshot& s)
{
    const qsizetype dot = fileName.lastIndexOf(QChar(u'.'));
    return fileName.left(dot) + labelPart(s) + fileName.mid(dot);
}

QString written(const QString& fileName, const QByteArray& bytes)
{
    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(fileName);
    reports::writeFile(path, bytes);
    return path;
}

} // namespace

QByteArray report(const Snapshot& s)
{
    const reports::TextRows record = recordRows(s);
    const reports::TextRows results = resultRows(s);
    return reports::renderReport(reports::reportTemplate(reports::templateFor(s.manualVolumes)), record, results,
                                 s.quarterly);
}

QByteArray exportXml(const Snapshot& s)
{
    return reports::exportXml(resultRows(s));
}

QString reportFileName(const Snapshot& s)
{
    return withLabel(reports::reportFileName(suffix(s)), s);
}

QString xmlFileName(const Snapshot& s)
{
    return withLabel(reports::xmlFileName(suffix(s)), s);
}

QString fileSuffix(const Snapshot& s)
{
    return suffix(s) + labelPart(s);
}

QString writeReport(const Snapshot& s)
{
    return written(reportFileName(s), report(s));
}

QString writeXml(const Snapshot& s)
{
    return written(xmlFileName(s), exportXml(s));
}

} // namespace drenolit::journal
