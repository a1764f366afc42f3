#pragma once

#include "store/SafeFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace drenolit::sheets {

// The one XLSX writer of the program, the batch and the reference window. libxlsxwriter writes a
// file by name only: the workbook is made in a private temporary folder (files::Scratch) and
// then written to its target through the safe file writer, so a failure leaves the target as it
// was, nothing is left behind, and every message is Russian and names the target.
class Workbook final
{
public:
    enum class Style
    {
        Plain,
        Title, // bold, centred, wrapped, framed: the heads of a table
        Bold,
        Wrapped, // wrapped, at the top of the cell
    };

    // A workbook for `path`. `streamed`: rows go to the temporary file as they are written (they
    // must come in order), so that memory stays flat however many rows there are.
    Workbook(const QString& path, files::Name name, bool streamed = false);
    ~Workbook();
    Q_DISABLE_COPY_MOVE(Workbook)

    // Adds a worksheet (at most 31 characters of the name) and returns its number.
    int addSheet(const QString& name);
    void setColumnWidth(int sheet, int firstColumn, int lastColumn, double width);
    void setRowHeight(int sheet, int row, double height);
    void freezeTopRow(int sheet);
    // Keeps the first `rows` rows and `columns` columns in view while scrolling.
    void freezePanes(int sheet, int rows, int columns);

    // A text cell, whatever the text looks like: a code "001" stays "001".
    void text(int sheet, int row, int column, const QString& text, Style style = Style::Plain);
    // A number with the format that shows exactly the digits of the program's text of it
    // ("0,250" as 0.25 shown "0.250"); a text that is not a number is written as text.
    void numberText(int sheet, int row, int column, const QString& text, Style style = Style::Plain);
    // A number with the general format.
    void number(int sheet, int row, int column, double value);

    // Writes the workbook to its path. Every failure, here and in the writes before, throws
    // drenolit::Error with a Russian message naming the path.
    void save();

private:
    lxw_worksheet* sheetAt(int sheet) const;
    lxw_format* style(Style style) const;
    lxw_format* numberFormat(const QString& format, Style style);
    void check(int error) const;

    QString m_path;
    files::Name m_name;
    files::Scratch m_scratch;
    lxw_workbook* m_book = nullptr;
    QList<lxw_worksheet*> m_sheets;
    lxw_format* m_title = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_wrapped = nullptr;
    QHash<QString, lxw_format*> m_numbers;
};

// The number format under which a spreadsheet shows a number with exactly the digits of its
// text in the grid ("0", "0.000", "0.0E-0"); empty for a text that is not a number.
QString numberFormat(const QString& gridText);

} // namespace drenolit::sheets
