#include "input/CalculationRun.h"

#include "calc/Calculation.h"
#include "calc/WriteBack.h"
#include "input/TForm2.h"
#include "journal/Capture.h"
#include "store/Statement.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/TForm8.h"

namespace drenolit {

namespace {

void showFailure(TForm2& form, TForm8& messageBox, const calc::ValidationFailure& failure)
{
    if (failure.messageBeforeHighlight)
        messageBox.showMessage(failure.headline, failure.detail);
    for (const QString& edit : failure.highlighted)
        form.highlight(edit);
    if (!failure.messageBeforeHighlight)
        messageBox.showMessage(failure.headline, failure.detail);
}

// The calculation's own selection, opened before anything on screen changes.
Statement& openResults(TForm2& form, const calc::CalculationInput& v, const QString& computedKind)
{
    for (StatementId id : {StatementId::ResultsExceptGroup, StatementId::ResultsOfGroup}) {
        Statement& s = form.statement(id);
        s.close();
        s.setText(QStringLiteral("nam"), computedKind);
    }
    const calc::ResultsSelection selection = calc::resultsSelection(v.background, v.specific);
    Statement& shown = form.statement(selection.statement);
    shown.setInteger(QStringLiteral("ph"), selection.ph);
    shown.open();
    return shown;
}

void showOutcome(TForm2& form, const calc::Outcome& outcome, Statement& shown)
{
    ResultsView& results = form.results();
    results.setVolumeText(ResultsView::Volume::Rain, outcome.volumes.rain);
    if (outcome.volumes.snowFullyRemoved) {
        // Stays on the melt column until the program ends.
        results.grid().setColumnWidth(QStringLiteral("T_MASSA"), 120);
        results.grid().setFooterText(QStringLiteral("T_MASSA"), QStringLiteral("Снег полностью вывезен"));
    }
    results.setVolumeText(ResultsView::Volume::Melt, outcome.volumes.melt);
    results.setVolumeText(ResultsView::Volume::Washing, outcome.volumes.washing);
    results.setVolumeText(ResultsView::Volume::Total, outcome.volumes.total);
    results.grid().bind(&shown);
    results.setTitle(outcome.title);
    results.setTerritoryLine(outcome.territoryLine);
}

} // namespace

void runCalculation(TForm2& form, TForm8& messageBox)
{
    const calc::CalculationInput v = form.values();
    const auto statements = [&form](StatementId id) -> Statement& { return form.statement(id); };

    const calc::Computation computation = calc::compute(v, form.state(), statements);
    if (const auto* failure = std::get_if<calc::ValidationFailure>(&computation)) {
        showFailure(form, messageBox, *failure);
        return;
    }
    const calc::Outcome& outcome = std::get<calc::Outcome>(computation);
    // The journal entry is written in the calculation's transaction: both or neither.
    journal::Snapshot kept;
    calc::write(form.database(), v, outcome, statements, journal::keeper(form.database(), v, &kept));

    // Committed: from here on the form and the main window follow the calculation.
    form.state() = outcome.state;
    Statement& shown = openResults(form, v, outcome.computedKind);
    // The report reads the record just saved.
    Statement& record = form.statement(StatementId::InputRecordForReport);
    record.close();
    record.open();
    showOutcome(form, outcome, shown);

    Q_EMIT form.calculationShown(kept);
    form.closeForm();
}

} // namespace drenolit
