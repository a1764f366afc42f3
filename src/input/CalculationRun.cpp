#include "input/CalculationRun.h"

#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/TForm8.h"
#include "calc/Masses.h"
#include "calc/RecordSave.h"
#include "calc/Validation.h"
#include "calc/Volumes.h"
#include "calc/WriteBack.h"
#include "input/TForm2.h"
#include "store/Statement.h"

namespace drenolit {

namespace {

calc::ConcentrationChoice concentrationChoice(const InputValues& v)
{
    if (v.concMin)
        return calc::ConcentrationChoice::Minimum;
    if (v.concMed)
        return calc::ConcentrationChoice::Mean;
    return calc::ConcentrationChoice::Maximum;
}

// Step 1: false when the source data were refused; the message box then says why.
bool validated(TForm2& form, TForm8& messageBox, const InputValues& v)
{
    const calc::ValidationInput input{v.manualVolumes, v.year, v.S,  v.Sp,     v.Spall, v.Kq, v.Hd, v.Ht, v.Kt,
                                      v.mtv,           v.q,    v.Np, v.vozvrat};
    const auto failure = calc::validate(input, form.state());
    if (!failure)
        return true;
    if (failure->messageBeforeHighlight)
        messageBox.showMessage(failure->headline, failure->detail);
    for (const QString& edit : failure->highlighted)
        form.highlight(edit);
    if (!failure->messageBeforeHighlight)
        messageBox.showMessage(failure->headline, failure->detail);
    return false;
}

// Step 2: the volumes into the state and the main window's boxes.
void computeVolumes(TForm2& form, const InputValues& v)
{
    const calc::VolumeInput input{v.manualVolumes, v.S, v.Sp, v.Spall, v.Kq, v.Kt, v.Hd, v.Ht, v.Vd, v.Vt, v.Vp};
    const calc::VolumeResult volumes = calc::computeVolumes(input, form.state());

    ResultsView& results = form.results();
    results.setVolumeText(ResultsView::Volume::Rain, volumes.rain);
    if (volumes.snowFullyRemoved) {
        // Stays on the melt column until the program ends.
        results.grid().setColumnWidth(QStringLiteral("T_MASSA"), 120);
        results.grid().setFooterText(QStringLiteral("T_MASSA"), QStringLiteral("Снег полностью вывезен"));
    }
    results.setVolumeText(ResultsView::Volume::Melt, volumes.melt);
    results.setVolumeText(ResultsView::Volume::Washing, volumes.washing);
    results.setVolumeText(ResultsView::Volume::Total, volumes.total);
}

// Step 5: the calculation's own selection in the results grid.
void showResults(TForm2& form, const InputValues& v, const QString& computedKind)
{
    Statement& exceptGroup = form.statement(StatementId::ResultsExceptGroup);
    exceptGroup.close();
    exceptGroup.setText(QStringLiteral("nam"), computedKind);
    Statement& ofGroup = form.statement(StatementId::ResultsOfGroup);
    ofGroup.close();
    ofGroup.setText(QStringLiteral("nam"), computedKind);

    const calc::ResultsSelection selection = calc::resultsSelection(v.background, v.specific);
    Statement& shown = form.statement(selection.statement);
    shown.setInteger(QStringLiteral("ph"), selection.ph);
    shown.open();
    form.results().grid().bind(&shown);
}

// Step 7: the record is saved from the state, the controls and the main window's volume boxes.
void saveRecord(TForm2& form, const InputValues& v)
{
    const ResultsView& results = form.results();
    calc::RecordInput input;
    input.kind = v.enterpriseKind;
    input.territoryType = v.territoryType;
    input.city = v.city;
    input.region = v.region;
    input.minimumChecked = v.concMin;
    input.maximumChecked = v.concMax;
    input.meanChecked = v.concMed;
    input.specific = v.specific;
    input.background = v.background;
    input.quarterly = v.quarterly;
    input.withinLimits = v.withinLimits;
    input.manualVolumes = v.manualVolumes;
    input.rainBox = results.volumeText(ResultsView::Volume::Rain);
    input.meltBox = results.volumeText(ResultsView::Volume::Melt);
    input.washingBox = results.volumeText(ResultsView::Volume::Washing);
    input.totalBox = results.volumeText(ResultsView::Volume::Total);
    input.year = v.year;
    input.quarter = v.quarter;
    calc::saveCalculationRecord(form.statement(StatementId::KindKey), form.statement(StatementId::SaveRecord), input,
                                form.state());
}

} // namespace

void runCalculation(TForm2& form, TForm8& messageBox)
{
    const InputValues v = form.values();
    if (!validated(form, messageBox, v))
        return;

    computeVolumes(form, v);

    const auto statementFor = [&form](StatementId id) -> Statement& { return form.statement(id); };
    const QString computedKind =
        calc::computeMasses({v.territoryType, v.enterpriseKind, concentrationChoice(v), v.background}, form.state(),
                            form.masses(), statementFor);

    calc::writeBack(computedKind, {v.quarterly, v.year, v.quarter, v.withinLimits}, form.masses(), statementFor);

    showResults(form, v, computedKind);

    ResultsView& results = form.results();
    results.setTitle(calc::calculationTitle(v.quarterly, v.quarter, v.year));
    results.setTerritoryLine(results::territoryLine(v.territoryType, v.enterpriseKind));

    saveRecord(form, v);

    // The report reads the record just saved.
    Statement& record = form.statement(StatementId::InputRecordForReport);
    record.close();
    record.open();

    Q_EMIT form.calculationShown({v.quarterly, v.quarter, v.year, v.manualVolumes});
    form.closeForm();
}

} // namespace drenolit
