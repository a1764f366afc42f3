#include "sheets/ResultsSheet.h"

#include "reports/ReportFiles.h"
#include "reports/RowSource.h"
#include "reports/ShownCalculation.h"
#include "sheets/CalculationInputs.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace drenolit::sheets {

namespace {

const QString volumesHeading = QStringLiteral("Объем стока, м3");
const QStringList volumeLabels{QStringLiteral("Дождевых вод:"), QStringLiteral("Талых вод:"),
                               QStringLiteral("Поливомоечных вод:"), QStringLiteral("Общий объем:")};

// A workbook being written: formats made once per number format.
class Workbook final
{
public:
    explicit Workbook(const QString& path) : m_book(workbook_new(QFile::encodeName(path).constData()))
    {
        if (!m_book)
            return;
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_text_wrap(m_title);
        format_set_align(m_title, LXW_ALIGN_CENTER);
        format_set_align(m_title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(m_title, LXW_BORDER_THIN);
        format_set_bg_color(m_title, 0xEEF3FA);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_text = workbook_add_format(m_book);
        format_set_text_wrap(m_text);
        format_set_align(m_text, LXW_ALIGN_VERTICAL_TOP);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Q_DISABLE_COPY_MOVE(Workbook)

    bool isValid() const { return m_book != nullptr; }

    lxw_worksheet* addSheet(const QString& name) { return workbook_add_worksheet(m_book, name.toUtf8().constData()); }

    lxw_format* titleFormat() const { return m_title; }
    lxw_format* boldFormat() const { return m_bold; }

    // The grid's text in a cell: a number with the format that shows its digits, or a text.
    void writeCell(lxw_worksheet* sheet, int row, int column, const QString& text, bool wrapText = false)
    {
        if (text.isEmpty())
            return;
        const QString format = numberFormat(text);
        if (format.isEmpty()) {
            worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                   wrapText ? m_text : nullptr);
            return;
        }
        worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), *number::parseDecimal(text),
                               numberFormatOf(format));
    }

    void writeText(lxw_worksheet* sheet, int row, int column, const QString& text, lxw_format* format = nullptr)
    {
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format);
    }

    // Closes the workbook, which writes the file; false when that failed.
    QString close()
    {
        const lxw_error error = workbook_close(std::exchange(m_book, nullptr));
        return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
    }

private:
    lxw_format* numberFormatOf(const QString& format)
    {
        const auto found = m_numbers.constFind(format);
        if (found != m_numbers.constEnd())
            return found.value();
        lxw_format* f = workbook_add_format(m_book);
        format_set_num_format(f, format.toLatin1().constData());
        m_numbers.insert(format, f);
        return f;
    }

    // First: the library writes its numbers while the book is alive and when it is closed.
    number::CNumbers m_cNumbers;
    lxw_workbook* m_book;
    lxw_format* m_title = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_text = nullptr;
    QHash<QString, lxw_format*> m_numbers;
};

double columnWidth(const QString& field)
{
    if (field.compare(QStringLiteral("NAME"), Qt::CaseInsensitive) == 0)
        return 45;
    if (field.compare(QStringLiteral("SUBS_CODE"), Qt::CaseInsensitive) == 0)
        return 8;
    return 16;
}

QString csvCell(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void requireResults(const reports::ShownCalculation& shown)
{
    if (!shown.results)
        throw Error(QStringLiteral("Нет результатов расчета"));
}

} // namespace

QString numberFormat(const QString& gridText)
{
    if (!number::parseDecimal(gridText))
        return {};
    const QString t = gridText.trimmed();
    const qsizetype e = t.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? t : t.left(e);
    const qsizetype comma = mantissa.indexOf(number::decimalSeparator);
    QString format = QStringLiteral("0");
    if (comma >= 0)
        format += u'.' + QString(mantissa.size() - comma - 1, u'0');
    if (e >= 0)
        format += QStringLiteral("E-0");
    return format;
}

void writeResultsXlsx(const QString& path, const reports::ShownCalculation& shown, const reports::RowSource& inputs)
{
    requireResults(shown);
    const QString failed = QStringLiteral("Не удалось записать файл «%1»: %2");
    // The library writes a file by name: it writes a temporary file in the system's temporary
    // folder, which replaces the target only once it is complete. The reports folder sees one
    // write, whose failures (a full or read-only disk) reports::writeFile words.
    QTemporaryFile temporary(QDir(QDir::tempPath()).filePath(QStringLiteral("drenolit-XXXXXX.xlsx")));
    if (!temporary.open())
        throw Error(failed.arg(path, temporary.errorString()));
    temporary.close();

    {
        Workbook book(temporary.fileName());
        if (!book.isValid())
            throw Error(failed.arg(path, QStringLiteral("не удалось создать книгу")));

        lxw_worksheet* results = book.addSheet(QStringLiteral("Результаты"));
        for (int c = 0; c < shown.columns.size(); ++c) {
            const reports::ShownColumn& column = shown.columns.at(c);
            worksheet_set_column(results, lxw_col_t(c), lxw_col_t(c), columnWidth(column.field), nullptr);
            book.writeText(results, 0, c, column.title, book.titleFormat());
        }
        worksheet_set_row(results, 0, 45, nullptr);
        worksheet_freeze_panes(results, 1, 0);
        const reports::RowSource& rows = *shown.results;
        for (int r = 0; r < rows.rowCount(); ++r) {
            for (int c = 0; c < shown.columns.size(); ++c)
                book.writeCell(results, r + 1, c, rows.text(r, shown.columns.at(c).field), true);
        }
        int row = rows.rowCount() + 2;
        book.writeText(results, row++, 0, volumesHeading, book.boldFormat());
        for (int v = 0; v < volumeLabels.size(); ++v) {
            // The label stands in the name column, the number beside it.
            book.writeText(results, row, shown.columns.size() > 1 ? 1 : 0, volumeLabels.at(v));
            book.writeCell(results, row, shown.columns.size() > 1 ? 2 : 1, shown.volumes.value(v));
            ++row;
        }

        lxw_worksheet* source = book.addSheet(QStringLiteral("Исходные данные"));
        worksheet_set_column(source, 0, 0, 60, nullptr);
        worksheet_set_column(source, 1, 1, 40, nullptr);
        book.writeText(source, 0, 0, QStringLiteral("Параметр"), book.titleFormat());
        book.writeText(source, 0, 1, QStringLiteral("Значение"), book.titleFormat());
        const QList<CalculationInput>& fields = calculationInputs();
        for (int i = 0; i < fields.size(); ++i) {
            book.writeText(source, i + 1, 0, fields.at(i).caption);
            if (inputs.rowCount() > 0)
                book.writeCell(source, i + 1, 1, inputs.text(0, fields.at(i).field));
        }

        const QString error = book.close();
        if (!error.isEmpty())
            throw Error(failed.arg(path, error));
    }

    QFile written(temporary.fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw Error(failed.arg(path, written.errorString()));
    const QByteArray bytes = written.readAll();
    written.close();
    reports::writeFile(path, bytes);
}

QByteArray resultsCsv(const reports::ShownCalculation& shown)
{
    requireResults(shown);
    QStringList lines;
    QStringList cells;
    for (const reports::ShownColumn& column : shown.columns)
        cells << csvCell(column.title);
    lines << cells.join(u';');
    const reports::RowSource& rows = *shown.results;
    for (int r = 0; r < rows.rowCount(); ++r) {
        cells.clear();
        for (const reports::ShownColumn& column : shown.columns)
            cells << csvCell(rows.text(r, column.field));
        lines << cells.join(u';');
    }
    lines << QString() << volumesHeading;
    for (int v = 0; v < volumeLabels.size(); ++v)
        lines << csvCell(volumeLabels.at(v)) + u';' + csvCell(shown.volumes.value(v));
    return QByteArrayLiteral("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace drenolit::sheets
