/*
 * Builds what the print, spreadsheet and chart outputs read: the main window's stored calculation
 * together with the grid's visible columns and their titles. It then hands a builder for it to the
 * toolbar output actions.
 */
#include "app/OutputActions.h"

#include "app/TForm1.h"
#include "journal/EntryOutputs.h"
#include "outputs/Outputs.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"

namespace drenolit {

reports::ShownCalculation shownCalculation(TForm1& main)
{
    const journal::Snapshot& calculation = main.calculationShown();
    const ResultsGrid& grid = main.results().grid();
    QList<reports::ShownColumn> columns;
    // Only the columns the grid shows right now go in, in resultsColumns() order, each with the
    // title the grid gives it.
    for (const ResultsColumn& column : resultsColumns()) {
        if (grid.isColumnVisible(column.field))
            columns.append({column.field, grid.columnTitle(column.field)});
    }
    return journal::shownCalculation(calculation, columns, journal::periodSuffix(calculation));
}

QList<QAction*> addOutputActions(TForm1& main, QWidget* host)
{
    // The lambda holds `main` by reference and rebuilds the calculation each time it is called, so
    // a column hidden after start-up is left out from then on.
    return outputs::addOutputActions(host, [&main] { return shownCalculation(main); });
}

} // namespace drenolit
