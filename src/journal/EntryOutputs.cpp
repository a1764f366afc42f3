/*
 * Turns a kept journal Snapshot into what the outputs consume: text rows for the RTF report and
 * the XML export, a ShownCalculation for the windows, file names, and written files. Every output
 * reads only the snapshot's own record, results and volumes, so it reproduces the numbers as kept
 * without rereading the database. File names carry the period suffix and the entry's label, or the
 * calculation's time when the label is blank.
 */
#include "journal/EntryOutputs.h"

#include "journal/Inputs.h"
#include "journal/Snapshot.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"
#include "reports/XmlExport.h"
#include "store/SafeFile.h"

#include <memory>

namespace drenolit::journal {

reports::TextRows recordRows(const Snapshot& s)
{
    // Makes a one-row table: the record's names become the columns and its values the single row,
    // in the kept order.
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
    return {reports::resultFields(), s.results};
}

namespace {

// The kept record as one row; a field it lacks reads empty.
class KeptRecord final : public reports::RowSource
{
public:
    explicit KeptRecord(QList<NamedValue> values) : m_values(std::move(values)) {}

    // There is always exactly one row, so text ignores its row index.
    int rowCount() const override { return 1; }
    QString text(int, const QString& field) const override
    {
        // The lookup is linear and case-insensitive; a field the record lacks reads as empty
        // instead of failing.
        for (const NamedValue& v : m_values) {
            if (v.name.compare(field, Qt::CaseInsensitive) == 0)
                return v.value;
        }
        return {};
    }

private:
    QList<NamedValue> m_values;
};

bool holds(const QList<NamedValue>& values, const QString& name)
{
    for (const NamedValue& v : values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString suffix(const Snapshot& s)
{
    return reports::periodSuffix(s.quarterly, s.quarter, s.year);
}

// What tells the entry's files from those of other calculations: its label, or without one the
// moment it was calculated.
QString entryName(const Snapshot& s)
{
    // A label of only whitespace counts as none.
    const QString label = s.label.trimmed();
    if (!label.isEmpty())
        return label;
    // Local time with hyphens between hours, minutes and seconds, so 10:15:42 gives 10-15-42 and
    // the name has no colons.
    return s.when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH-mm-ss"));
}

// The longest of the names the suffix goes into, for the room the label leaves.
QString longestName(const Snapshot& s)
{
    // Drops the last four characters of the PDF name for this suffix and appends ".xlsx", giving
    // the longest of the entry's names.
    return reports::pdfFileName(suffix(s)).chopped(4) + QStringLiteral(".xlsx");
}

QString written(const QString& fileName, const QByteArray& bytes)
{
    // The folder is made before every write, so a missing folder does not stop it.
    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(fileName);
    files::write(path, bytes);
    return path;
}

} // namespace

reports::ShownCalculation shownCalculation(const Snapshot& s, QList<reports::ShownColumn> columns,
                                           const QString& filesSuffix)
{
    // The record as the report read it lacks a few inputs the inputs sheet shows: they come from
    // the kept inputs, as the calculation wrote them into the record.
    QList<NamedValue> record = s.record;
    const calc::CalculationInput input = inputFrom(s.inputs);
    // Flags go in as 1 or 0, the texts that storedCalculation tests for in a record.
    const NamedValue fromInputs[] = {{QStringLiteral("subj"), input.region},
                                     {QStringLiteral("subj_name"), input.city},
                                     {QStringLiteral("phonov_uchet"), QString::number(input.background ? 1 : 0)},
                                     {QStringLiteral("within_limits"), QString::number(input.withinLimits ? 1 : 0)}};
    for (const NamedValue& v : fromInputs) {
        // A value the record already holds wins; these four only fill gaps.
        if (!holds(record, v.name))
            record << v;
    }
    // The sources are shared pointers kept in shown.owned, so the plain pointers in record,
    // results and inputs stay valid while the ShownCalculation lives.
    auto kept = std::make_shared<KeptRecord>(std::move(record));
    auto rows = std::make_shared<reports::TextRows>(resultRows(s));

    reports::ShownCalculation shown;
    shown.record = kept.get();
    shown.results = rows.get();
    // The inputs sheet reads the same enriched record as the record pointer.
    shown.inputs = kept.get();
    shown.owned = {kept, rows};
    shown.columns = std::move(columns);
    shown.volumes = QStringList(s.volumes.begin(), s.volumes.end());
    shown.suffix = filesSuffix;
    shown.quarterly = s.quarterly;
    shown.manualVolumes = s.manualVolumes;
    return shown;
}

QString periodSuffix(const Snapshot& s)
{
    return suffix(s);
}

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
    // The room for the label is counted in UTF-8 bytes of the longest name plus the separating
    // space. A label cut to nothing leaves only the period suffix.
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
