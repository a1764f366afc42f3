#include "batch/CaseResult.h"
#include "batch/Outputs.h"
#include "sheets/Workbook.h"

#include <xlsxwriter.h>

namespace drenolit::batch {

namespace {

// Columns of text: the label, the code and the name (or a refusal's message).
constexpr int textColumns = 3;

// The workbook goes to the temporary folder row by row and to its target only once complete.
class XlsxOutput final : public Output
{
public:
    explicit XlsxOutput(const QString& path) : m_book(path, files::Name::Given, true) { addSheet(); }

    QString write(const CaseResult& result, const QByteArray&) override
    {
        for (const QStringList& row : tableRows(result))
            writeRow(row, false);
        return {};
    }

    void finish() override { m_book.save(); }

private:
    // A sheet with the header; the rows past a sheet's last go on on the next one.
    void addSheet()
    {
        ++m_sheets;
        m_sheet = m_book.addSheet(m_sheets == 1 ? QStringLiteral("Результаты")
                                                : QStringLiteral("Результаты %1").arg(m_sheets));
        m_row = 0;
        m_book.setColumnWidth(m_sheet, 0, 0, 16);
        m_book.setColumnWidth(m_sheet, 1, 1, 7);
        m_book.setColumnWidth(m_sheet, 2, 2, 40);
        m_book.setColumnWidth(m_sheet, 3, int(tableColumns().size() - 1), 14);
        m_book.freezeTopRow(m_sheet);
        writeRow(tableColumns(), true);
    }

    void writeRow(const QStringList& values, bool header)
    {
        if (m_row >= qint64(LXW_ROW_MAX))
            addSheet();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString& text = values.at(i);
            if (text.isEmpty())
                continue;
            if (header)
                m_book.text(m_sheet, int(m_row), int(i), text, sheets::Workbook::Style::Bold);
            else if (i < textColumns)
                m_book.text(m_sheet, int(m_row), int(i), text);
            else
                m_book.numberText(m_sheet, int(m_row), int(i), text);
        }
        ++m_row;
    }

    sheets::Workbook m_book;
    int m_sheet = 0;
    qint64 m_row = 0;
    int m_sheets = 0;
};

} // namespace

std::unique_ptr<Output> xlsxOutput(const QString& path)
{
    return std::make_unique<XlsxOutput>(path);
}

qint64 xlsxSheetRows()
{
    return qint64(LXW_ROW_MAX);
}

} // namespace drenolit::batch
