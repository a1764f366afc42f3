#include "app/Exports.h"

#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "widgets/Ui.h"
#include "input/TForm2.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/XmlExport.h"
#include "store/Error.h"
#include "store/Statement.h"

#include <QFileInfo>

namespace drenolit {

namespace {

// Where the printed calculation comes from. While the stored results are shown: the main
// window's statements, as read at start-up. After a calculation: the grid's selection, the input
// form's record re-read by that calculation, and the values it ran with (the form's controls may
// have changed since without a new calculation).
struct Printed final
{
    Statement* results = nullptr;
    Statement* record = nullptr;
    QString suffix; // period part of the file names
    bool quarterly = false;
    bool manualVolumes = false;
};

Printed printed(TForm1& main, const TForm2& input)
{
    Printed p;
    if (main.storedResultsShown()) {
        p.results = &main.ADOQuery1();
        p.record = &main.ADOQueryForReport();
        const Statement& ld = main.ADOQueryLd();
        p.suffix =
            reports::periodSuffix(ld.fieldInteger(QStringLiteral("Quarterly")) == 1,
                                  ld.fieldText(QStringLiteral("quarter")), ld.fieldText(QStringLiteral("QYear")));
        p.quarterly = p.record->fieldInteger(QStringLiteral("Quarterly")) == 1;
        p.manualVolumes = p.record->fieldInteger(QStringLiteral("ruch")) == 1;
    } else {
        p.results = main.results().grid().statement();
        p.record = &input.statement(StatementId::InputRecordForReport);
        const reports::CalculationShown& shown = main.calculationShown();
        p.suffix = reports::periodSuffix(shown.quarterly, shown.quarter, shown.year);
        p.quarterly = shown.quarterly;
        p.manualVolumes = shown.manualVolumes;
    }
    if (!p.results)
        throw Error(QStringLiteral("Нет результатов расчета"));
    return p;
}

} // namespace

void writeCalculationReport(TForm1& main, const TForm2& input, TForm10& done)
{
    const Printed p = printed(main, input);
    // The folder comes first, as before the report is prepared; why it is missing is told below.
    reports::tryMakeReportsFolder();
    const QString path = reports::reportsFilePath(reports::reportFileName(p.suffix));

    // A fault of the template or the data is no failure to create the file: it goes to the error
    // display. Success is the write itself: a file left from an earlier report does not count.
    const reports::StatementRows record(*p.record);
    const reports::StatementRows results(*p.results);
    const QByteArray rtf = reports::renderReport(reports::reportTemplate(reports::templateFor(p.manualVolumes)), record,
                                                 results, p.quarterly);
    try {
        reports::makeReportsFolder();
        reports::writeFile(path, rtf);
    } catch (const Error& e) {
        ui::showMessage(QStringLiteral("Не удалось создать файл отчета") + u'\n' + e.text());
        return;
    }
    done.showDialog();
}

void exportResultsXml(TForm1& main, const TForm2& input, TForm10& done)
{
    const Printed p = printed(main, input);
    // A fresh snapshot with the parameters it has; the grid shows it too.
    p.results->close();
    p.results->open();
    const QByteArray xml = reports::exportXml(reports::StatementRows(*p.results));

    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(reports::xmlFileName(p.suffix));
    reports::writeFile(path, xml);
    if (QFileInfo::exists(path))
        done.showDialog();
}

} // namespace drenolit
