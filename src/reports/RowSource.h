#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace drenolit {
class Statement;
}

namespace drenolit::reports {

// Rows of named fields, read as text: what a report or an export prints.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual int rowCount() const = 0;
    // The field's display text: a float in its general number text, an integer in digits, a
    // text as stored, NULL as nothing. Field names are matched without regard to case; a field
    // the rows do not have throws drenolit::Error.
    virtual QString text(int row, const QString& field) const = 0;
};

// The snapshot of an open statement.
class StatementRows final : public RowSource
{
public:
    explicit StatementRows(const Statement& statement) : m_statement(statement) {}

    int rowCount() const override;
    QString text(int row, const QString& field) const override;

private:
    const Statement& m_statement;
};

// The fields of a results row in the order of the results selection: what the grid shows, the
// report and the export read, the journal keeps and the batch writes.
const QStringList& resultFields();
// Their places in a row.
enum class ResultField
{
    Code,
    Name,
    MinConc,
    MaxConc,
    MedConc,
    Massa,
    DMassa,
    TMassa,
    PMassa,
    DConc,
    TConc,
    PConc,
    TempConcD,
    TempConcT,
    TempConcP,
    PDS,
    Phonov
};

// Rows kept as texts, such as a calculation from the journal: each row holds its fields' texts in
// the order of `fields`; a row shorter than that reads its missing fields as nothing.
class TextRows final : public RowSource
{
public:
    TextRows(QStringList fields, QList<QStringList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

    int rowCount() const override;
    QString text(int row, const QString& field) const override;

private:
    QStringList m_fields;
    QList<QStringList> m_rows;
};

} // namespace drenolit::reports
