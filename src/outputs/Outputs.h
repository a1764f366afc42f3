#pragma once

#include "reports/ShownCalculation.h"
#include "store/SafeFile.h"

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace drenolit::charts {
class ChartsWindow;
}

namespace drenolit::outputs {

// The A4 report, the spreadsheets and the charts of a shown calculation. The report's signature
// block comes from drenolit.ini in the working folder; files go to the reports folder, named
// like the RTF report and the XML export. Failures throw drenolit::Error with a Russian message
// naming the file.

// The print preview of the A4 report, from which the user prints or saves a PDF; modal.
void showPrintPreview(QWidget* parent, const reports::ShownCalculation& shown);

// The A4 report as PDF in the reports folder; returns the file's path.
QString savePdf(const reports::ShownCalculation& shown);

// The results as XLSX in the reports folder; returns the file's path.
QString saveXlsx(const reports::ShownCalculation& shown);

// The results as CSV in the reports folder; returns the file's path.
QString saveCsv(const reports::ShownCalculation& shown);

// The same three files at `path`; `name` says whether the user named it (files::Name).
void writePdf(const QString& path, const reports::ShownCalculation& shown, files::Name name);
void writeXlsx(const QString& path, const reports::ShownCalculation& shown, files::Name name);
void writeCsv(const QString& path, const reports::ShownCalculation& shown, files::Name name);

// Asks for a path to save a file at, starting in the reports folder with `fileName`; a name
// typed without an extension gets that of `fileName`. Empty when the user cancelled.
QString askSavePath(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter);

// A new charts window over the calculation, shown; it deletes itself when closed.
charts::ChartsWindow* openCharts(QWidget* parent, const reports::ShownCalculation& shown);

// The report settings dialog; modal. True when the user saved the settings.
bool editReportSettings(QWidget* parent);

// Adds to `host` (a toolbar or a window) the actions actionPrint "Печать и PDF" (Ctrl+P),
// actionPdf "Сохранить PDF", actionXlsx "Выгрузить в Excel", actionCsv "Выгрузить в CSV",
// actionCharts "Диаграммы" and actionReportSettings "Настройки отчета...", then
// actionPdfSaveAs "Сохранить PDF как…", actionXlsxSaveAs "Выгрузить в Excel как…" and
// actionCsvSaveAs "Выгрузить в CSV как…", which ask where, and returns them.
// `shown` gives the calculation shown when an action runs, or throws drenolit::Error when there is
// none. Errors go to the program's error display; a written file is announced by its absolute
// path, with «Открыть» and «Открыть папку» (ui::showSaved).
QList<QAction*> addOutputActions(QWidget* host, std::function<reports::ShownCalculation()> shown);

} // namespace drenolit::outputs
