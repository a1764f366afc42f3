#pragma once

#include "reports/ShownCalculation.h"

#include <QList>

class QAction;
class QWidget;

namespace drenolit {

class TForm1;

// The calculation the main window shows, as the printed report, the spreadsheets and the charts
// take it: the calculation shown (TForm1::calculationShown) with the grid's shown columns and
// titles.
reports::ShownCalculation shownCalculation(TForm1& main);

// Adds to `host` (the main window's toolbar) the actions of the printed report, the spreadsheets,
// the charts and the report settings (actionPrint, actionPdf, actionXlsx, actionCsv,
// actionCharts, actionReportSettings) over the calculation the main window shows.
QList<QAction*> addOutputActions(TForm1& main, QWidget* host);

} // namespace drenolit
