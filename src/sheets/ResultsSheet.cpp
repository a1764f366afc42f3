/*
 * Writes a shown calculation to a workbook or to CSV, and writes free tables to a workbook.
 * writeResultsXlsx fills a results sheet (a title row, one row per results row in the grid's
 * columns, then the four volumes) and a sheet of calculation inputs. resultsCsv lays out the same
 * results and volumes as UTF-8 text with a byte-order mark. Both throw Error when no results are
 * shown. writeTablesXlsx makes one sheet per table, splitting cells into text and numbers at the
 * table's firstNumber column.
 */
#include "sheets/ResultsSheet.h"

#include "reports/ReportFiles.h"
#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"
#include "sheets/CalculationInputs.h"
#include "sheets/Workbook.h"
#include "store/CsvText.h"
#include "store/Error.h"

#include <QStringList>

namespace drenolit::sheets {

namespace {

const QString volumesHeading = QStringLiteral("Объем стока, м3");
const QStringList volumeLabels{QStringLiteral("Дождевых вод:"), QStringLiteral("Талых вод:"),
                               QStringLiteral("Поливомоечных вод:"), QStringLiteral("Общий объем:")};

// Matched regardless of case: names get a wide column, codes a narrow one, every other field 16.
double columnWidth(const QString& field)
{
    if (field.compare(QStringLiteral("NAME"), Qt::CaseInsensitive) == 0)
        return 45;
    if (field.compare(QStringLiteral("SUBS_CODE"), Qt::CaseInsensitive) == 0)
        return 8;
    return 16;
}

// Codes and names are texts whatever their characters are: a code 001 stays 001.
bool isTextField(const QString& field)
{
    static const QStringList texts{QStringLiteral("SUBS_CODE"), QStringLiteral("NAME"), QStringLiteral("obj_type"),
                                   QStringLiteral("obj_name"),  QStringLiteral("subj"), QStringLiteral("subj_name"),
                                   QStringLiteral("conc")};
    // Ignoring case lets both "subs_code" from the results and "SUBS_CODE" match.
    return texts.contains(field, Qt::CaseInsensitive);
}

void writeValue(Workbook& book, int sheet, int row, int column, const QString& field, const QString& text,
                Workbook::Style style = Workbook::Style::Plain)
{
    // An empty text leaves the cell blank. Non-text fields go to numberText even when empty.
    if (isTextField(field)) {
        if (!text.isEmpty())
            book.text(sheet, row, column, text, style);
        return;
    }
    book.numberText(sheet, row, column, text, style);
}

void requireResults(const reports::ShownCalculation& shown)
{
    // Checked first, so nothing is built for a calculation without results rows.
    if (!shown.results)
        throw Error(QStringLiteral("Нет результатов расчета"));
}

} // namespace

void writeResultsXlsx(const QString& path, const reports::ShownCalculation& shown, const reports::RowSource& inputs,
                      files::Name name)
{
    requireResults(shown);
    Workbook book(path, name);
    using Style = Workbook::Style;

    const int results = book.addSheet(QStringLiteral("Результаты"));
    // Columns follow the grid's visible order; titles fill row 0.
    for (int c = 0; c < shown.columns.size(); ++c) {
        const reports::ShownColumn& column = shown.columns.at(c);
        book.setColumnWidth(results, c, c, columnWidth(column.field));
        book.text(results, 0, c, column.title, Style::Title);
    }
    book.setRowHeight(results, 0, 45);
    book.freezeTopRow(results);
    const reports::RowSource& rows = *shown.results;
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < shown.columns.size(); ++c) {
            const QString& field = shown.columns.at(c).field;
            // Results row r goes to sheet row r + 1, below the titles.
            writeValue(book, results, r + 1, c, field, rows.text(r, field), Style::Wrapped);
        }
    }
    // Leaves one blank row: with 3 results rows in sheet rows 1–3, row 4 stays empty and the
    // heading goes in row 5.
    int row = rows.rowCount() + 2;
    book.text(results, row++, 0, volumesHeading, Style::Bold);
    for (int v = 0; v < volumeLabels.size(); ++v) {
        // The label stands in the name column, the number beside it.
        book.text(results, row, shown.columns.size() > 1 ? 1 : 0, volumeLabels.at(v));
        // value() returns an empty text when fewer than four volumes are given.
        book.numberText(results, row, shown.columns.size() > 1 ? 2 : 1, shown.volumes.value(v));
        ++row;
    }

    const int source = book.addSheet(QStringLiteral("Исходные данные"));
    book.setColumnWidth(source, 0, 0, 60);
    book.setColumnWidth(source, 1, 1, 40);
    book.text(source, 0, 0, QStringLiteral("Параметр"), Style::Title);
    book.text(source, 0, 1, QStringLiteral("Значение"), Style::Title);
    const QList<CalculationInput>& fields = calculationInputs();
    for (int i = 0; i < fields.size(); ++i) {
        book.text(source, i + 1, 0, fields.at(i).caption);
        // Only the first inputs row is read. With no rows, the captions are still written and the
        // values stay blank.
        if (inputs.rowCount() > 0)
            writeValue(book, source, i + 1, 1, fields.at(i).field, inputs.text(0, fields.at(i).field));
    }
    book.save();
}

QByteArray resultsCsv(const reports::ShownCalculation& shown)
{
    requireResults(shown);
    QString text;
    QStringList cells;
    for (const reports::ShownColumn& column : shown.columns)
        cells << column.title;
    text += csv::line(cells);
    const reports::RowSource& rows = *shown.results;
    for (int r = 0; r < rows.rowCount(); ++r) {
        cells.clear();
        for (const reports::ShownColumn& column : shown.columns)
            cells << rows.text(r, column.field);
        text += csv::line(cells);
    }
    // A blank line separates the results from the volumes block.
    text += QStringLiteral("\r\n") + csv::line({volumesHeading});
    for (int v = 0; v < volumeLabels.size(); ++v)
        text += csv::line({volumeLabels.at(v), shown.volumes.value(v)});
    // The UTF-8 byte-order mark EF BB BF precedes the text.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void writeTablesXlsx(const QString& path, const QList<TableSheet>& sheets, files::Name name)
{
    Workbook book(path, name);
    using Style = Workbook::Style;
    for (const TableSheet& t : sheets) {
        // A sheet name holds none of []:*?/\.
        QString sheetName = t.name;
        for (QChar& c : sheetName)
            if (QStringLiteral("[]:*?/\\").contains(c))
                c = u'_';
        const int sheet = book.addSheet(sheetName);
        const int columns = int(t.header.size());
        book.text(sheet, 0, 0, t.title, Style::Bold);
        for (int c = 0; c < columns; ++c) {
            // Column 1 gets 40, column 0 gets 10, the rest 18. The count comes from the header,
            // not from the data rows.
            book.setColumnWidth(sheet, c, c, c == 1 ? 40 : c == 0 ? 10 : 18);
            book.text(sheet, 1, c, t.header[c], Style::Title);
        }
        // Freezes panes at row 2, column 2, just below the title and header rows.
        book.freezePanes(sheet, 2, 2);
        for (int r = 0; r < t.rows.size(); ++r) {
            const QStringList& row = t.rows[r];
            for (int c = 0; c < row.size(); ++c) {
                // An empty cell is skipped, so it stays blank rather than being written as text or
                // as a number.
                if (row[c].isEmpty())
                    continue;
                // Columns before firstNumber are text; from there on they are numbers. With
                // boldLast set, the header's last column is bold.
                if (c < t.firstNumber)
                    book.text(sheet, r + 2, c, row[c]);
                else
                    book.numberText(sheet, r + 2, c, row[c],
                                    t.boldLast && c == columns - 1 ? Style::Bold : Style::Plain);
            }
        }
    }
    book.save();
}

} // namespace drenolit::sheets
