#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

class QIODevice;

namespace drenolit::reports {

class RowSource;

// The report of `report` over the calculation record and the results rows, as RTF. With
// `periodShown` false the template's period objects are left out and their space stays blank.
// With no results rows the sections of the four runoff kinds are left out entirely.
QByteArray renderReport(const ReportTemplate& report, const RowSource& record, const RowSource& results,
                        bool periodShown);

// renderReport written to `device`; a failed write throws drenolit::Error.
void writeReport(QIODevice* device, const ReportTemplate& report, const RowSource& record, const RowSource& results,
                 bool periodShown);

// The template that prints a calculation: the manual-volumes one when its volumes were entered
// by hand, the full one otherwise.
TemplateKind templateFor(bool manualVolumes);

// The reports folder "Отчеты" in the current working directory.
QString reportsFolderName();
QDir reportsFolder();
// Creates the reports folder (one level) if it is missing; false when it cannot be made.
bool makeReportsFolder();
// The path of a file in the reports folder.
QString reportsFilePath(const QString& fileName);

// Empty for an annual calculation; " " + quarter + "кв. " + year + "г" for a quarterly one.
// Quarter and year are taken exactly as their sources hold them.
QString periodSuffix(bool quarterly, const QString& quarter, const QString& year);
QString reportFileName(const QString& suffix); // "Отчет дренолит" + suffix + ".rtf"
QString xmlFileName(const QString& suffix);    // "Дренолит" + suffix + ".xml"

// Writes all of `bytes` to `device`; a failed write throws drenolit::Error.
void writeBytes(QIODevice* device, const QByteArray& bytes);

// Replaces the file at `path` with `bytes`; an existing file stays untouched when the write
// fails. A failure throws drenolit::Error.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace drenolit::reports
