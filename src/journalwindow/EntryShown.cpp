/*
 * Builds the report view of a kept calculation from the entry alone. Its stored inputs decide
 * whether the rain and melt concentration columns were shown. The results columns are picked and
 * retitled to match, then handed with the entry's file suffix to journal::shownCalculation.
 */
#include "journalwindow/EntryShown.h"

#include "calc/WriteBack.h"
#include "journal/EntryOutputs.h"
#include "journal/Inputs.h"
#include "journal/Snapshot.h"
#include "widgets/ResultsGrid.h"

namespace drenolit {

namespace {

// The one concentration column left when the other two are hidden means the whole runoff.
const QString surfaceConcentration = QStringLiteral("Концентрация в поверхностном стоке, мг/л");

} // namespace

reports::ShownCalculation shownCalculation(const journal::Snapshot& s)
{
    const calc::CalculationInput input = journal::inputFrom(s.inputs);
    const auto groups = calc::substanceGroups(input.background ? 1 : 0, input.specific ? 1 : 0);
    // When substanceGroups gives no value, concentrations count as shown; otherwise the group's
    // own flag decides.
    const bool concentrations = !groups || groups->concentrationsShown;
    QList<reports::ShownColumn> columns;
    for (const ResultsColumn& column : resultsColumns()) {
        const bool rainOrMelt =
            column.field == QStringLiteral("TEMP_CONC_D") || column.field == QStringLiteral("TEMP_CONC_T");
        if (rainOrMelt && !concentrations)
            continue;
        // The TEMP_CONC_P column takes the surface-runoff title only when the rain and melt
        // columns were dropped.
        const bool surface = column.field == QStringLiteral("TEMP_CONC_P") && !concentrations;
        columns.append({column.field, surface ? surfaceConcentration : column.title});
    }
    return journal::shownCalculation(s, columns, journal::fileSuffix(s));
}

} // namespace drenolit
