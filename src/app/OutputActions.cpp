#include "app/OutputActions.h"

#include "app/TForm1.h"
#include "outputs/Outputs.h"
#include "reports/ReportFiles.h"
#include "reports/RowSource.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"

#include <memory>

namespace drenolit {

namespace {

// A statement of its own, opened once, read as rows.
class OpenedRows final : public reports::RowSource
{
public:
    OpenedRows(Database& db, StatementId id) : m_statement(db, id), m_rows(m_statement) { m_statement.open(); }

    const Statement& statement() const { return m_statement; }
    int rowCount() const override { return m_rows.rowCount(); }
    QString text(int row, const QString& field) const override { return m_rows.text(row, field); }

private:
    Statement m_statement;
    reports::StatementRows m_rows;
};

} // namespace

reports::ShownCalculation shownCalculation(TForm1& main)
{
    const ResultsGrid& grid = main.results().grid();
    Statement* results = grid.statement();
    if (!results || !results->isOpen())
        throw Error(QStringLiteral("Нет результатов расчета"));

    reports::ShownCalculation shown;
    auto record = std::make_shared<OpenedRows>(main.database(), StatementId::MainRecordForReport);
    auto rows = std::make_shared<reports::StatementRows>(*results);
    shown.record = record.get();
    shown.results = rows.get();
    shown.owned = {record, rows};
    for (const ResultsColumn& column : resultsColumns()) {
        if (grid.isColumnVisible(column.field))
            shown.columns.append({column.field, grid.columnTitle(column.field)});
    }
    // The boxes stay empty while the stored results are shown: the record has the same volumes.
    const Statement& r = record->statement();
    const struct
    {
        ResultsView::Volume box;
        const char16_t* field;
    } volumes[] = {{ResultsView::Volume::Rain, u"Vd"},
                   {ResultsView::Volume::Melt, u"Vt"},
                   {ResultsView::Volume::Washing, u"Vp"},
                   {ResultsView::Volume::Total, u"V"}};
    for (const auto& v : volumes) {
        const QString text = main.results().volumeText(v.box);
        shown.volumes << (text.isEmpty() && !r.eof() ? r.fieldText(QString::fromUtf16(v.field)) : text);
    }

    // The period and the template as the RTF report takes them: from the stored record while the
    // stored results are shown, from the values the last calculation ran with after one.
    reports::CalculationShown calculation = main.calculationShown();
    if (main.storedResultsShown() && !r.eof()) {
        calculation.quarterly = r.fieldInteger(QStringLiteral("Quarterly")) == 1;
        calculation.quarter = r.fieldText(QStringLiteral("quarter"));
        calculation.year = r.fieldText(QStringLiteral("QYear"));
        calculation.manualVolumes = r.fieldInteger(QStringLiteral("ruch")) == 1;
    }
    shown.quarterly = calculation.quarterly;
    shown.manualVolumes = calculation.manualVolumes;
    shown.suffix = reports::periodSuffix(calculation.quarterly, calculation.quarter, calculation.year);
    return shown;
}

QList<QAction*> addOutputActions(TForm1& main, QWidget* host)
{
    return outputs::addOutputActions(host, main.database(), [&main] { return shownCalculation(main); });
}

} // namespace drenolit
