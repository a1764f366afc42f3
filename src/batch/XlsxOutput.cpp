#include "batch/CaseResult.h"
#include "batch/Outputs.h"
#include "sheets/ResultsSheet.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace drenolit::batch {

namespace {

// Columns of text: the label, the code and the name (or a refusal's message).
constexpr int textColumns = 3;

// The workbook is written into a temporary file beside the target, which replaces the target only
// once it is complete; rows go to disk as they are written.
class XlsxOutput final : public Output
{
public:
    explicit XlsxOutput(const QString& path)
        : m_path(path),
          m_temporary(QFileInfo(path).dir().filePath(QFileInfo(path).fileName() + QStringLiteral(".XXXXXX")))
    {
        if (!m_temporary.open())
            throw Error(failed(m_temporary.errorString()));
        m_temporary.close();

        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_workbook = workbook_new_opt(m_temporary.fileName().toUtf8().constData(), &options);
        if (!m_workbook)
            throw Error(failed(QStringLiteral("не удалось создать книгу")));
        m_bold = workbook_add_format(m_workbook);
        format_set_bold(m_bold);
        addSheet();
    }

    ~XlsxOutput() override
    {
        // Unfinished: the temporary file goes, the target stays as it was.
        if (m_workbook)
            workbook_close(m_workbook);
    }

    QString write(const CaseResult& result) override
    {
        for (const QStringList& row : tableRows(result))
            writeRow(row, false);
        return {};
    }

    void finish() override
    {
        const lxw_error error = workbook_close(std::exchange(m_workbook, nullptr));
        if (error != LXW_NO_ERROR)
            throw Error(failed(QString::fromUtf8(lxw_strerror(error))));
        QFile::remove(m_path);
        if (!m_temporary.rename(m_path))
            throw Error(failed(m_temporary.errorString()));
        // Renamed, the file is the target: it must outlive the temporary file object.
        m_temporary.setAutoRemove(false);
    }

private:
    // A sheet with the header; the rows past a sheet's last go on on the next one.
    void addSheet()
    {
        ++m_sheets;
        const QByteArray name =
            (m_sheets == 1 ? QStringLiteral("Результаты") : QStringLiteral("Результаты %1").arg(m_sheets)).toUtf8();
        m_sheet = workbook_add_worksheet(m_workbook, name.constData());
        if (!m_sheet)
            throw Error(failed(QStringLiteral("не удалось добавить лист")));
        m_row = 0;
        worksheet_set_column(m_sheet, 0, 0, 16, nullptr);
        worksheet_set_column(m_sheet, 1, 1, 7, nullptr);
        worksheet_set_column(m_sheet, 2, 2, 40, nullptr);
        worksheet_set_column(m_sheet, 3, static_cast<lxw_col_t>(tableColumns().size() - 1), 14, nullptr);
        worksheet_freeze_panes(m_sheet, 1, 0);
        writeRow(tableColumns(), true);
    }

    QString failed(const QString& why) const
    {
        return QStringLiteral("Не удалось записать файл «%1»: %2").arg(QDir::toNativeSeparators(m_path), why);
    }

    // A number with the format that shows the digits of its text, as the program's workbook does.
    lxw_format* numberFormatOf(const QString& format)
    {
        const auto found = m_numbers.constFind(format);
        if (found != m_numbers.constEnd())
            return found.value();
        lxw_format* f = workbook_add_format(m_workbook);
        format_set_num_format(f, format.toLatin1().constData());
        m_numbers.insert(format, f);
        return f;
    }

    void writeRow(const QStringList& values, bool header)
    {
        if (m_row >= LXW_ROW_MAX)
            addSheet();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString& text = values.at(i);
            if (text.isEmpty())
                continue;
            const auto col = static_cast<lxw_col_t>(i);
            const QString format = header || i < textColumns ? QString() : sheets::numberFormat(text);
            const lxw_error error =
                format.isEmpty()
                    ? worksheet_write_string(m_sheet, m_row, col, text.toUtf8().constData(), header ? m_bold : nullptr)
                    : worksheet_write_number(m_sheet, m_row, col, *number::parseDecimal(text), numberFormatOf(format));
            if (error != LXW_NO_ERROR)
                throw Error(failed(QString::fromUtf8(lxw_strerror(error))));
        }
        ++m_row;
    }

    // Constant memory: the library writes each row's numbers as the next row begins.
    number::CNumbers m_cNumbers;
    QString m_path;
    QTemporaryFile m_temporary;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    QHash<QString, lxw_format*> m_numbers;
    lxw_row_t m_row = 0;
    int m_sheets = 0;
};

} // namespace

qint64 xlsxSheetRows()
{
    return LXW_ROW_MAX;
}

std::unique_ptr<Output> xlsxOutput(const QString& path)
{
    return std::make_unique<XlsxOutput>(path);
}

} // namespace drenolit::batch
