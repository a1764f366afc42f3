/*
 * Builds an XLSX file with libxlsxwriter inside a private scratch folder and copies it to the
 * target only in save(). The constructor creates the library workbook and its three shared
 * formats. addSheet() returns indexes that every write method takes. Each write checks the row
 * range and the library's result, turning failures into drenolit::Error naming the target path.
 * Number formats are made once per format and style and then reused. Every library call that
 * prints numbers runs under CNumbers. save() hands the library workbook over and clears m_book, so
 * the destructor closes only a workbook that was never saved.
 */
#include "sheets/Workbook.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <QFile>
#include <clocale>
#include <locale.h>
#include <xlsxwriter.h>

namespace drenolit::sheets {

namespace {

const QString bookName = QStringLiteral("book.xlsx");

// libxlsxwriter prints numbers with the C library, which follows LC_NUMERIC: under a Russian
// locale 49.572 became "49,572" in the sheet's XML, and readers refused the file. Its calls run
// with the C locale on this thread only.
using number::CNumbers;

} // namespace

QString numberFormat(const QString& gridText)
{
    // A text that does not parse as a number gets no format, and numberText() then writes it as a
    // text cell.
    if (!number::parseDecimal(gridText))
        return {};
    const QString t = gridText.trimmed();
    const qsizetype e = t.indexOf(u'E', 0, Qt::CaseInsensitive);
    // Only the part before the exponent counts digits. Example: "1,5E3" gives mantissa "1,5", so
    // the format is "0.0E-0".
    const QString mantissa = e < 0 ? t : t.left(e);
    const qsizetype comma = mantissa.indexOf(number::decimalSeparator);
    QString format = QStringLiteral("0");
    // One zero for each digit after the separator. Example: "0,250" has its separator at index 1
    // and size 5, so 5 - 1 - 1 = 3 zeros, giving "0.000". Format codes always use the point,
    // whatever the grid's separator.
    if (comma >= 0)
        format += u'.' + QString(mantissa.size() - comma - 1, u'0');
    if (e >= 0)
        format += QStringLiteral("E-0");
    return format;
}

Workbook::Workbook(const QString& path, files::Name name, bool streamed) : m_path(path), m_name(name)
{
    const CNumbers numbers;
    // An empty name gives the scratch folder itself. `folder` must outlive workbook_new_opt, which
    // reads tmpdir from it.
    const QByteArray folder = QFile::encodeName(m_scratch.filePath(QString()));
    lxw_workbook_options options{};
    options.constant_memory = streamed ? LXW_TRUE : LXW_FALSE;
    // The library's own temporary files go to the private folder too.
    options.tmpdir = const_cast<char*>(folder.constData());
    // The library writes only to this scratch file; the target path is not touched until save().
    m_book = workbook_new_opt(QFile::encodeName(m_scratch.filePath(bookName)).constData(), &options);
    if (!m_book)
        m_scratch.fail(m_path, bookName);
    // These formats are created once per workbook and handed out by style().
    m_title = workbook_add_format(m_book);
    format_set_bold(m_title);
    format_set_text_wrap(m_title);
    format_set_align(m_title, LXW_ALIGN_CENTER);
    format_set_align(m_title, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(m_title, LXW_BORDER_THIN);
    format_set_bg_color(m_title, 0xEEF3FA);
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    m_wrapped = workbook_add_format(m_book);
    format_set_text_wrap(m_wrapped);
    format_set_align(m_wrapped, LXW_ALIGN_VERTICAL_TOP);
}

Workbook::~Workbook()
{
    // Unsaved: the file in the private folder goes with it; the target was never touched.
    if (m_book) {
        // Closing writes the scratch file, and that write prints numbers, so it runs under the C
        // locale too.
        const CNumbers numbers;
        workbook_close(m_book);
    }
}

int Workbook::addSheet(const QString& name)
{
    // Names longer than 31 characters are cut. A name the library still refuses comes back as
    // null.
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.left(31).toUtf8().constData());
    if (!sheet)
        throw Error(QStringLiteral("Файл «%1» не записан: имя листа «%2» не подходит для Excel.")
                        .arg(files::shown(m_path), name));
    m_sheets << sheet;
    // The returned index is the sheet's position in m_sheets, which sheetAt() resolves.
    return int(m_sheets.size() - 1);
}

void Workbook::setColumnWidth(int sheet, int firstColumn, int lastColumn, double width)
{
    worksheet_set_column(sheetAt(sheet), lxw_col_t(firstColumn), lxw_col_t(lastColumn), width, nullptr);
}

void Workbook::setRowHeight(int sheet, int row, double height)
{
    worksheet_set_row(sheetAt(sheet), lxw_row_t(row), height, nullptr);
}

void Workbook::freezeTopRow(int sheet)
{
    freezePanes(sheet, 1, 0);
}

void Workbook::freezePanes(int sheet, int rows, int columns)
{
    worksheet_freeze_panes(sheetAt(sheet), lxw_row_t(rows), lxw_col_t(columns));
}

void Workbook::text(int sheet, int row, int column, const QString& text, Style s)
{
    const CNumbers numbers;
    // The row is checked here as well, so an out-of-range row gets the same message as the
    // library's index error.
    if (row < 0 || row >= int(LXW_ROW_MAX))
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    check(
        worksheet_write_string(sheetAt(sheet), lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), style(s)));
}

void Workbook::numberText(int sheet, int row, int column, const QString& text, Style s)
{
    const QString format = sheets::numberFormat(text);
    // An empty text leaves the cell blank; any other non-number is written as a text cell.
    if (format.isEmpty()) {
        if (!text.isEmpty())
            this->text(sheet, row, column, text, s);
        return;
    }
    if (row < 0 || row >= int(LXW_ROW_MAX))
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    const CNumbers numbers;
    // The dereference relies on parseDecimal having already succeeded inside
    // sheets::numberFormat().
    check(worksheet_write_number(sheetAt(sheet), lxw_row_t(row), lxw_col_t(column), *number::parseDecimal(text),
                                 numberFormat(format, s)));
}

void Workbook::number(int sheet, int row, int column, double value)
{
    const CNumbers numbers;
    if (row < 0 || row >= int(LXW_ROW_MAX))
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    check(worksheet_write_number(sheetAt(sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void Workbook::save()
{
    lxw_error error = LXW_NO_ERROR;
    {
        const CNumbers numbers;
        // m_book is cleared before closing, so the destructor will not close it a second time,
        // even if the copy below throws.
        error = workbook_close(std::exchange(m_book, nullptr));
    }
    if (error != LXW_NO_ERROR)
        m_scratch.fail(m_path, bookName);
    m_scratch.copyTo(bookName, m_path, m_name);
}

lxw_worksheet* Workbook::sheetAt(int sheet) const
{
    return m_sheets.at(sheet);
}

lxw_format* Workbook::style(Style s) const
{
    switch (s) {
    case Style::Title:
        return m_title;
    case Style::Bold:
        return m_bold;
    case Style::Wrapped:
        return m_wrapped;
    case Style::Plain:
        break;
    }
    // nullptr makes the library use its default cell format.
    return nullptr;
}

lxw_format* Workbook::numberFormat(const QString& format, Style s)
{
    // The key joins the format and the style's enum value. Example: "0.000" in Bold becomes
    // "0.000|2".
    const QString key = format + u'|' + QString::number(int(s));
    const auto found = m_numbers.constFind(key);
    if (found != m_numbers.constEnd())
        return found.value();
    lxw_format* f = workbook_add_format(m_book);
    format_set_num_format(f, format.toLatin1().constData());
    // From the style, only boldness is carried into a number format; Title's frame, alignment and
    // colour are not.
    if (s == Style::Bold || s == Style::Title)
        format_set_bold(f);
    m_numbers.insert(key, f);
    return f;
}

void Workbook::check(int error) const
{
    switch (error) {
    case LXW_NO_ERROR:
        return;
    // These two library errors get messages that state Excel's limit. Any other code is reported
    // with the library's own error text.
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        throw Error(QStringLiteral("Файл «%1» не записан: в листе Excel не больше %2 строк.")
                        .arg(files::shown(m_path), number::integerText(LXW_ROW_MAX)));
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        throw Error(QStringLiteral("Файл «%1» не записан: в ячейке Excel не больше %2 знаков.")
                        .arg(files::shown(m_path), number::integerText(32767)));
    default:
        throw Error(QStringLiteral("Файл «%1» не записан: книга не составлена (libxlsxwriter: %2).")
                        .arg(files::shown(m_path), QString::fromUtf8(lxw_strerror(lxw_error(error)))));
    }
}

} // namespace drenolit::sheets
