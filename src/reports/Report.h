#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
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

// Writes all of `bytes` to `device` (through its buffer, for a file); a failed write throws
// drenolit::Error.
void writeBytes(QIODevice* device, const QByteArray& bytes);

} // namespace drenolit::reports
