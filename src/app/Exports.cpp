#include "app/Exports.h"

#include "app/TForm1.h"
#include "app/TForm10.h"
#include "input/TForm2.h"
#include "journal/EntryOutputs.h"
#include "journal/Inputs.h"
#include "journal/Snapshot.h"
#include "reports/Report.h"
#include "reports/ReportFiles.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/XmlExport.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "store/Statement.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Ui.h"

#include <QFileInfo>
#include <optional>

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
    std::optional<journal::Snapshot> kept; // the same calculation as kept in the journal
    QString suffix;                        // period part of the file names
    bool quarterly = false;
    bool manualVolumes = false;
};

// The journal's newest entry when it is the calculation printed: the record it kept is, value
// for value, the record printed, and in the stored results the substance groups shown are those
// it was calculated with. Its rows keep the pollutants' codes, names and figures as calculated,
// whatever the reference tables say since. A database without such an entry (one calculated by
// an earlier version) prints from the tables.
std::optional<journal::Snapshot> keptCalculation(TForm1& main, const Printed& p)
{
    QSqlDatabase db = main.database().connection();
    std::optional<journal::Snapshot> s = journal::newest(db);
    if (!s)
        return std::nullopt;
    const Statement& record = *p.record;
    QList<journal::NamedValue> now;
    now.reserve(record.fieldCount());
    for (int i = 0; i < record.fieldCount(); ++i)
        now << journal::NamedValue{record.fieldNames().at(i), record.rowCount() > 0 ? record.text(0, i) : QString()};
    if (record.rowCount() == 0 || s->record != now)
        return std::nullopt;
    if (main.storedResultsShown()) {
        const bool background = main.ADOQueryLd().fieldInteger(QStringLiteral("phonov_uchet")) == 1;
        if (journal::inputFrom(s->inputs).background != background)
            return std::nullopt;
    }
    return s;
}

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
    p.kept = keptCalculation(main, p);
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
    QByteArray rtf;
    if (p.kept) {
        const reports::TextRows record = journal::recordRows(*p.kept);
        const reports::TextRows results = journal::resultRows(*p.kept);
        rtf = reports::renderReport(reports::reportTemplate(reports::templateFor(p.manualVolumes)), record, results,
                                    p.quarterly);
    } else {
        const reports::StatementRows record(*p.record);
        const reports::StatementRows results(*p.results);
        rtf = reports::renderReport(reports::reportTemplate(reports::templateFor(p.manualVolumes)), record, results,
                                    p.quarterly);
    }
    try {
        reports::makeReportsFolder();
        files::write(path, rtf);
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
    const QByteArray xml = p.kept ? reports::exportXml(journal::resultRows(*p.kept))
                                  : reports::exportXml(reports::StatementRows(*p.results));

    reports::makeReportsFolder();
    const QString path = reports::reportsFilePath(reports::xmlFileName(p.suffix));
    files::write(path, xml);
    if (QFileInfo::exists(path))
        done.showDialog();
}

} // namespace drenolit
