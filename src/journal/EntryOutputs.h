#pragma once

#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"

#include <QByteArray>
#include <QString>

namespace drenolit::journal {

struct Snapshot;

// The calculation record and the results rows of a kept calculation, as the report and the export
// read them.
reports::TextRows recordRows(const Snapshot& snapshot);
reports::TextRows resultRows(const Snapshot& snapshot);

// A kept calculation as the printed report, the spreadsheets, the CSV and the charts take it: its
// own record, results and volumes, with the columns shown and the files' suffix of the window that
// shows it. The inputs sheet reads the record with the inputs the record does not hold (region,
// city, background, within limits) taken from the kept inputs.
reports::ShownCalculation shownCalculation(const Snapshot& snapshot, QList<reports::ShownColumn> columns,
                                           const QString& suffix);

// The RTF report of a kept calculation: its template, period and numbers as at the time.
QByteArray report(const Snapshot& snapshot);
// The XML export of a kept calculation.
QByteArray exportXml(const Snapshot& snapshot);

// The period part of the file names, as the main window names the files of the calculation it shows.
QString periodSuffix(const Snapshot& snapshot);

// The file names of today's report and export for the calculation's period, with the label (or,
// without one, the date and time of the calculation) before the extension, so that the files of
// two calculations never take one name (reports::withLabel).
QString reportFileName(const Snapshot& snapshot);
QString xmlFileName(const Snapshot& snapshot);
// The part of those names between the stem and the extension: the period, then the label or the
// date and time, cut so that the longest of the entry's file names fits.
QString fileSuffix(const Snapshot& snapshot);

// Writes the report or the export into the reports folder; returns the path written.
// A failed write throws drenolit::Error.
QString writeReport(const Snapshot& snapshot);
QString writeXml(const Snapshot& snapshot);

} // namespace drenolit::journal
