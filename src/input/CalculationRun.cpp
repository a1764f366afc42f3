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

    // What the main window reads is read in the calculation's transaction, before its commit: so
    // the grid and the report show this calculation's figures, never those of another desk that
    // commits in the same instant. Should the commit fail, they show what they showed before.
    Statement& exceptGroup = form.statement(StatementId::ResultsExceptGroup);
    Statement& ofGroup = form.statement(StatementId::ResultsOfGroup);
    Statement& record = form.statement(StatementId::InputRecordForReport);
    const std::pair<Statement*, Statement::Reading> before[] = {
        {&exceptGroup, exceptGroup.reading()}, {&ofGroup, ofGroup.reading()}, {&record, record.reading()}};

    Statement* shown = nullptr;
    const auto readShown = [&](const calc::Outcome& outcome) {
        shown = &openResults(form, v, outcome.computedKind);
        // The report reads the record just saved.
        record.close();
        record.open();
        return journal::ShownReads{record, *shown};
    };
    // The journal entry is written in the calculation's transaction, both or neither, from the
    // very rows the window shows.
    journal::Snapshot kept;
    const calc::BeforeCommit keep = journal::keeper(form.database(), v, &kept, readShown);
    calc::Computation computation;
    try {
        computation = calc::run(form.database(), v, form.state(), statements, calc::RunMode::Write, keep);
    } catch (...) {
        for (const auto& [statement, reading] : before)
            statement->restore(reading);
        throw;
    }
    if (const auto* failure = std::get_if<calc::ValidationFailure>(&computation)) {
        showFailure(form, messageBox, *failure);
        return;
    }
    const calc::Outcome& outcome = std::get<calc::Outcome>(computation);

    // Committed: from here on the form and the main window follow the calculation.
    form.state() = outcome.state;
    showOutcome(form, outcome, *shown);

    Q_EMIT form.calculationShown(kept);
    form.closeForm();
}

} // namespace drenolit
