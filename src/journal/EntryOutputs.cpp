#include "journal/EntryOutputs.h"

#include "journal/Snapshot.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"
#include "reports/XmlExport.h"
#include "store/SafeFile.h"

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

// What tells the entry's files from those of other calculations: its label, or without one the
// moment it was calculated.
QString entryName(const Snapshot& s)
{
    const QString label = s.label.trimmed();
    if (!label.isEmpty())
        return label;
    return s.when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH-mm-ss"));
}

// The longest of the names the suffix goes into, for the room the label leaves.
QString longestName(const Snapshot& s)
{
    return reports::pdfFileName(suffix(s)).chopped(4) + QStringLiteral(".xlsx");
}

QString written(const QString& fileName, const QByteArray& bytes)
{
    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(fileName);
    files::write(path, bytes);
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
    return reports::withLabel(reports::reportFileName(suffix(s)), entryName(s));
}

QString xmlFileName(const Snapshot& s)
{
    return reports::withLabel(reports::xmlFileName(suffix(s)), entryName(s));
}

QString fileSuffix(const Snapshot& s)
{
    const QString part = reports::labelInFileName(entryName(s), (longestName(s) + u' ').toUtf8().size());
    return part.isEmpty() ? suffix(s) : suffix(s) + u' ' + part;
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
