#include "batch/CaseResult.h"
#include "batch/Outputs.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

namespace drenolit::batch {

namespace {

// Columns of text: the label, the code and the name (or a refusal's message).
constexpr int textColumns = 3;

class XlsxOutput final : public Output
{
public:
    explicit XlsxOutput(const QString& path) : m_path(path)
    {
        // The workbook is written only when it is closed: find out now whether the file can be made.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Не удалось создать файл «%1»: %2")
                            .arg(QDir::toNativeSeparators(path), probe.errorString()));
        probe.close();

        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_workbook = workbook_new_opt(path.toUtf8().constData(), &options);
        if (!m_workbook)
            throw Error(QStringLiteral("Не удалось создать книгу Excel «%1».").arg(QDir::toNativeSeparators(path)));
        m_sheet = workbook_add_worksheet(m_workbook, "Результаты");
        m_bold = workbook_add_format(m_workbook);
        format_set_bold(m_bold);
        worksheet_set_column(m_sheet, 0, 0, 16, nullptr);
        worksheet_set_column(m_sheet, 1, 1, 7, nullptr);
        worksheet_set_column(m_sheet, 2, 2, 40, nullptr);
        worksheet_set_column(m_sheet, 3, static_cast<lxw_col_t>(tableColumns().size() - 1), 14, nullptr);
        worksheet_freeze_panes(m_sheet, 1, 0);
        writeRow(tableColumns(), m_bold, true);
    }

    ~XlsxOutput() override
    {
        // Unfinished: the workbook is dropped without its file.
        if (m_workbook) {
            workbook_close(m_workbook);
            QFile::remove(m_path);
        }
    }

    void write(const CaseResult& result) override
    {
        for (const QStringList& row : tableRows(result))
            writeRow(row, nullptr, false);
    }

    void finish() override
    {
        const lxw_error error = workbook_close(m_workbook);
        m_workbook = nullptr;
        if (error != LXW_NO_ERROR)
            throw Error(QStringLiteral("Не удалось записать книгу Excel «%1» (%2).")
                            .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(lxw_strerror(error))));
    }

private:
    void writeRow(const QStringList& values, lxw_format* format, bool allText)
    {
        if (m_row > LXW_ROW_MAX - 1)
            throw Error(QStringLiteral("В книге Excel «%1» не хватает строк: в листе их не больше %2.")
                            .arg(QDir::toNativeSeparators(m_path))
                            .arg(LXW_ROW_MAX));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString& text = values.at(i);
            if (text.isEmpty())
                continue;
            const auto col = static_cast<lxw_col_t>(i);
            const std::optional<double> number = allText || i < textColumns ? std::nullopt : number::parseDecimal(text);
            const lxw_error error =
                number ? worksheet_write_number(m_sheet, m_row, col, *number, format)
                       : worksheet_write_string(m_sheet, m_row, col, text.toUtf8().constData(), format);
            if (error != LXW_NO_ERROR)
                throw Error(QStringLiteral("Не удалось записать книгу Excel «%1» (%2).")
                                .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(lxw_strerror(error))));
        }
        ++m_row;
    }

    QString m_path;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_row_t m_row = 0;
};

} // namespace

std::unique_ptr<Output> xlsxOutput(const QString& path)
{
    return std::make_unique<XlsxOutput>(path);
}

} // namespace drenolit::batch
