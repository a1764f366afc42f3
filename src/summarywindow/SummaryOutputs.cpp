/*
 * Writes a summary to PDF, XLSX or CSV in the reports folder, under a file name built from the
 * summary's name or period. The workbook turns each view into one sheet, with the last column in
 * bold as the window shows it.
 */
#include "summarywindow/SummaryOutputs.h"

#include "print/SummaryDocument.h"
#include "reports/ReportFiles.h"
#include "sheets/ResultsSheet.h"
#include "store/ConnectionSettings.h"
#include "store/SafeFile.h"
#include "summary/SummaryViews.h"

namespace drenolit {

namespace {

QString pathFor(const summary::Table& table, const QString& extension)
{
    // The folder is created before the path is formed, so the write has a place to go.
    reports::makeReportsFolder();
    return reports::reportsFilePath(summary::fileName(table, extension));
}

} // namespace

QString saveSummaryPdf(const summary::Table& table)
{
    const QString path = pathFor(table, QStringLiteral(".pdf"));
    print::writeSummaryPdf(path, table, print::ReportSettings::load(ConnectionSettings::defaultFileName()));
    return path;
}

QString saveSummaryXlsx(const summary::Table& table)
{
    const QString path = pathFor(table, QStringLiteral(".xlsx"));
    writeSummaryXlsx(path, table, files::Name::Chosen);
    return path;
}

void writeSummaryXlsx(const QString& path, const summary::Table& table, files::Name name)
{
    QList<sheets::TableSheet> tables;
    const QString heading = summary::heading(table);
    for (const summary::View& v : summary::views(table)) {
        sheets::TableSheet s;
        // Sheet names take the title up to the first comma: "Масса всего, т" becomes "Масса всего"
        // and "Объемы стока, м³" becomes "Объемы стока".
        s.name = v.title.section(u',', 0, 0);
        s.title = heading + QStringLiteral(": ") + v.title;
        s.header = v.header;
        s.rows = v.rows;
        s.firstNumber = summary::View::firstNumber;
        s.boldLast = true;
        tables << s;
    }
    sheets::writeTablesXlsx(path, tables, name);
}

QString saveSummaryCsv(const summary::Table& table)
{
    const QString path = pathFor(table, QStringLiteral(".csv"));
    files::write(path, summary::csv(table));
    return path;
}

} // namespace drenolit
