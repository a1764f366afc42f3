#pragma once

#include "reports/ShownCalculation.h"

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

// A new charts window over the calculation, shown; it deletes itself when closed.
charts::ChartsWindow* openCharts(QWidget* parent, const reports::ShownCalculation& shown);

// The report settings dialog; modal. True when the user saved the settings.
bool editReportSettings(QWidget* parent);

// Adds to `host` (a toolbar or a window) the actions actionPrint "Печать и PDF" (Ctrl+P),
// actionPdf "Сохранить PDF", actionXlsx "Выгрузить в Excel", actionCsv "Выгрузить в CSV",
// actionCharts "Диаграммы" and actionReportSettings "Настройки отчета...", and returns them.
// `shown` gives the calculation shown when an action runs, or throws drenolit::Error when there is
// none. Errors go to the program's error display; a written file is announced by its path.
QList<QAction*> addOutputActions(QWidget* host, std::function<reports::ShownCalculation()> shown);

} // namespace drenolit::outputs
