/*
 * Turns a shown calculation into its outputs: a print preview, PDF, XLSX and CSV files, a charts
 * window, and the toolbar or menu actions that start each of them. Each public entry point first
 * checks with requireResults that the record, results and inputs are all present. The preview and
 * the PDF go through contentOf, which reloads the report settings on every call and adds a charts
 * page when those settings ask for it. The save functions name their file after the calculation's
 * suffix inside the reports folder, while the save-as actions ask for a path; both end in the same
 * write functions.
 */
#include "outputs/Outputs.h"

#include "charts/Charts.h"
#include "charts/ChartsWindow.h"
#include "outputs/ReportSettingsDialog.h"
#include "print/ReportDocument.h"
#include "reports/ReportFiles.h"
#include "reports/RowSource.h"
#include "sheets/ResultsSheet.h"
#include "store/ConnectionSettings.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "widgets/Handler.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>

namespace drenolit::outputs {

namespace {

QString settingsFile()
{
    // The report settings live in the same file as the connection settings; contentOf and
    // editReportSettings both use this one name.
    return ConnectionSettings::defaultFileName();
}

// The enterprise and the period of a calculation, as the charts' titles name them.
charts::ChartData chartsOf(const reports::ShownCalculation& shown)
{
    charts::ChartData data = charts::chartData(*shown.results, shown.volumes);
    // A field of the record's first row, trimmed; with no record, or one without rows, every field
    // is empty.
    const auto field = [&shown](const char16_t* name) {
        return shown.record && shown.record->rowCount() > 0 ? shown.record->text(0, QString::fromUtf16(name)).trimmed()
                                                            : QString();
    };
    const QString kind = field(u"obj_name");
    // For a quarterly calculation with quarter 3 and year N this gives "за 3 квартал N г.";
    // otherwise it is always "за год".
    const QString period = shown.quarterly
                               ? QStringLiteral("за %1 квартал %2 г.").arg(field(u"quarter"), field(u"QYear"))
                               : QStringLiteral("за год");
    // An empty obj_name leaves the period alone as the subject; otherwise it reads "name, period".
    data.subject = kind.isEmpty() ? period : kind + QStringLiteral(", ") + period;
    return data;
}

print::ReportContent contentOf(const reports::ShownCalculation& shown)
{
    // The settings are loaded anew on each call, so changes saved in the settings dialog apply to
    // the next preview or PDF.
    print::ReportContent content = print::reportContent(shown, print::ReportSettings::load(settingsFile()));
    if (content.signature.chartsPage) {
        // The chart data is built once, here, and captured by value, so the page painter does not
        // depend on `shown` after this function returns.
        content.chartsPage = [data = chartsOf(shown)](QPainter& p, const QRectF& r) {
            charts::paintCharts(p, r, data);
        };
    }
    return content;
}

QString reportsPath(const QString& fileName)
{
    // The folder is made here, whereas askSavePath only tries to make it.
    reports::makeReportsFolder();
    return reports::reportsFilePath(fileName);
}

void requireResults(const reports::ShownCalculation& shown)
{
    // The inputs are checked even though only the XLSX export reads them, so every output is
    // refused in the same way when any of the three is missing.
    if (!shown.record || !shown.results || !shown.inputs)
        throw Error(QStringLiteral("Нет результатов расчета"));
}

} // namespace

void showPrintPreview(QWidget* parent, const reports::ShownCalculation& shown)
{
    requireResults(shown);
    const print::ReportContent content = contentOf(shown);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(print::reportPageLayout());
    // chopped(4) drops the last four characters, the ".pdf" extension, leaving the bare document
    // name.
    printer.setDocName(reports::pdfFileName(shown.suffix).chopped(4));
    // An empty output file name sends the printout to the chosen printer rather than to a file.
    printer.setOutputFileName(QString());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Печать отчета"));
    // An error may not unwind through the dialog's signal: it is kept and thrown afterwards.
    std::exception_ptr failure;
    // paintRequested can fire more than once, for each refresh of the preview and for the printout
    // itself; each failure replaces the one kept before it.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            print::paintReport(*target, content);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Only after the dialog has closed is a kept failure rethrown to the caller.
    dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
}

void writePdf(const QString& path, const reports::ShownCalculation& shown, files::Name name)
{
    // The write functions check again because they can also be called directly with a path.
    requireResults(shown);
    print::writeReportPdf(path, contentOf(shown), name);
}

void writeXlsx(const QString& path, const reports::ShownCalculation& shown, files::Name name)
{
    requireResults(shown);
    sheets::writeResultsXlsx(path, shown, *shown.inputs, name);
}

void writeCsv(const QString& path, const reports::ShownCalculation& shown, files::Name name)
{
    requireResults(shown);
    files::write(path, sheets::resultsCsv(shown), name);
}

QString savePdf(const reports::ShownCalculation& shown)
{
    requireResults(shown);
    const QString path = reportsPath(reports::pdfFileName(shown.suffix));
    // Chosen because the program picked this name; the save-as actions pass Given.
    writePdf(path, shown, files::Name::Chosen);
    return path;
}

QString saveXlsx(const reports::ShownCalculation& shown)
{
    requireResults(shown);
    const QString path = reportsPath(reports::xlsxFileName(shown.suffix));
    writeXlsx(path, shown, files::Name::Chosen);
    return path;
}

QString saveCsv(const reports::ShownCalculation& shown)
{
    requireResults(shown);
    const QString path = reportsPath(reports::csvFileName(shown.suffix));
    writeCsv(path, shown, files::Name::Chosen);
    return path;
}

QString askSavePath(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter)
{
    // Only an attempt: the dialog still opens if the folder cannot be made, and the user can pick
    // another place.
    reports::tryMakeReportsFolder();
    // Made absolute so that the dialog starts inside the reports folder with the suggested name.
    const QString suggested = QFileInfo(reports::reportsFilePath(fileName)).absoluteFilePath();
    QString path = ui::saveFileName(parent, caption, suggested, filter);
    if (path.isEmpty())
        return {};
    // A name typed without an extension gets the file's own; a device or a pipe keeps its name.
    const QString extension = QFileInfo(fileName).suffix();
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path))
        path += u'.' + extension;
    return path;
}

charts::ChartsWindow* openCharts(QWidget* parent, const reports::ShownCalculation& shown)
{
    requireResults(shown);
    // The window is parented to `parent` and shown without being modal, so this returns at once.
    auto* window = new charts::ChartsWindow(chartsOf(shown), parent);
    window->show();
    return window;
}

bool editReportSettings(QWidget* parent)
{
    ReportSettingsDialog dialog(settingsFile(), parent);
    // Accepted is reached only after the dialog's accept has saved the settings; a failed save
    // leaves the dialog open.
    return dialog.exec() == QDialog::Accepted;
}

QList<QAction*> addOutputActions(QWidget* host, std::function<reports::ShownCalculation()> shown)
{
    // Each action is owned by `host` and added to it, so it lives as long as the host and its
    // shortcut works within it.
    const auto make = [host](const QString& name, const QString& text) {
        auto* action = new QAction(text, host);
        action->setObjectName(name);
        host->addAction(action);
        return action;
    };
    QAction* print = make(QStringLiteral("actionPrint"), QStringLiteral("Печать и PDF"));
    print->setShortcut(QKeySequence::Print);
    QAction* pdf = make(QStringLiteral("actionPdf"), QStringLiteral("Сохранить PDF"));
    QAction* xlsx = make(QStringLiteral("actionXlsx"), QStringLiteral("Выгрузить в Excel"));
    QAction* csv = make(QStringLiteral("actionCsv"), QStringLiteral("Выгрузить в CSV"));
    QAction* chartsAction = make(QStringLiteral("actionCharts"), QStringLiteral("Диаграммы"));
    QAction* settings = make(QStringLiteral("actionReportSettings"), QStringLiteral("Настройки отчета..."));

    QAction* pdfAs = make(QStringLiteral("actionPdfSaveAs"), QStringLiteral("Сохранить PDF как…"));
    QAction* xlsxAs = make(QStringLiteral("actionXlsxSaveAs"), QStringLiteral("Выгрузить в Excel как…"));
    QAction* csvAs = make(QStringLiteral("actionCsvSaveAs"), QStringLiteral("Выгрузить в CSV как…"));

    // The notice is shown over the host's top-level window.
    const auto saved = [host](const QString& path) {
        ui::showSaved(QStringLiteral("Файл сохранен:"), path, host->window());
    };
    QObject::connect(print, &QAction::triggered, host,
                     ui::guarded([host, shown] { showPrintPreview(host->window(), shown()); }));
    QObject::connect(pdf, &QAction::triggered, host, ui::guarded([shown, saved] { saved(savePdf(shown())); }));
    QObject::connect(xlsx, &QAction::triggered, host, ui::guarded([shown, saved] { saved(saveXlsx(shown())); }));
    QObject::connect(csv, &QAction::triggered, host, ui::guarded([shown, saved] { saved(saveCsv(shown())); }));

    // The same files at a path the user picks: written there as a shell redirection would.
    QObject::connect(pdfAs, &QAction::triggered, host, ui::guarded([host, shown, saved] {
                         // The calculation is fetched once, so the suggested name and the written
                         // file come from the same calculation.
                         const reports::ShownCalculation calculation = shown();
                         const QString path = askSavePath(host->window(), QStringLiteral("Сохранить PDF как"),
                                                          reports::pdfFileName(calculation.suffix),
                                                          QStringLiteral("Документ PDF (*.pdf)"));
                         // A cancelled dialog writes nothing and announces nothing.
                         if (path.isEmpty())
                             return;
                         writePdf(path, calculation, files::Name::Given);
                         saved(path);
                     }));
    QObject::connect(xlsxAs, &QAction::triggered, host, ui::guarded([host, shown, saved] {
                         const reports::ShownCalculation calculation = shown();
                         const QString path = askSavePath(host->window(), QStringLiteral("Выгрузить в Excel как"),
                                                          reports::xlsxFileName(calculation.suffix),
                                                          QStringLiteral("Книга Excel (*.xlsx)"));
                         if (path.isEmpty())
                             return;
                         writeXlsx(path, calculation, files::Name::Given);
                         saved(path);
                     }));
    QObject::connect(csvAs, &QAction::triggered, host, ui::guarded([host, shown, saved] {
                         const reports::ShownCalculation calculation = shown();
                         const QString path =
                             askSavePath(host->window(), QStringLiteral("Выгрузить в CSV как"),
                                         reports::csvFileName(calculation.suffix), QStringLiteral("Текст CSV (*.csv)"));
                         if (path.isEmpty())
                             return;
                         writeCsv(path, calculation, files::Name::Given);
                         saved(path);
                     }));
    QObject::connect(chartsAction, &QAction::triggered, host,
                     ui::guarded([host, shown] { openCharts(host->window(), shown()); }));
    QObject::connect(settings, &QAction::triggered, host, ui::guarded([host] { editReportSettings(host->window()); }));
    // The actions are returned in the order they were made, with the three save-as actions last.
    return {print, pdf, xlsx, csv, chartsAction, settings, pdfAs, xlsxAs, csvAs};
}

} // namespace drenolit::outputs
