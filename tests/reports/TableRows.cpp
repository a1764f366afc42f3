/*
 * Serves rows typed into a test through the RowSource interface, finding a field by
 * case-insensitive name and converting the value as Statement::valueText does.
 */
#include "TableRows.h"

#include "store/Error.h"
#include "store/Statement.h"

namespace drenolit::test {

TableRows::TableRows(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{}

int TableRows::rowCount() const
{
    return static_cast<int>(m_rows.size());
}

// The first matching field wins; a row shorter than the field list gives an invalid QVariant, read
// as NULL; an unknown name throws Error.
QString TableRows::text(int row, const QString& field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return Statement::valueText(m_rows.at(row).value(i));
    }
    throw Error(QStringLiteral("no field ") + field);
}

} // namespace drenolit::test
