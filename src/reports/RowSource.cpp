/*
 * Implements the two row sources and the list of results field names. StatementRows finds a
 * field's column through the statement and reads the cell by index. TextRows searches its own
 * field list, ignoring case, and reads from its stored text rows. Both throw Error naming their
 * source when a field is missing.
 */
#include "reports/RowSource.h"

#include "store/Error.h"
#include "store/Statement.h"

namespace drenolit::reports {

const QStringList& resultFields()
{
    // Built once, on the first call. The order matches ResultField, so a ResultField value used as
    // an integer indexes this list.
    static const QStringList fields{
        QStringLiteral("subs_code"),   QStringLiteral("name"),        QStringLiteral("min_conc"),
        QStringLiteral("max_conc"),    QStringLiteral("med_conc"),    QStringLiteral("massa"),
        QStringLiteral("d_massa"),     QStringLiteral("t_massa"),     QStringLiteral("p_massa"),
        QStringLiteral("d_conc"),      QStringLiteral("t_conc"),      QStringLiteral("p_conc"),
        QStringLiteral("temp_conc_d"), QStringLiteral("temp_conc_t"), QStringLiteral("temp_conc_p"),
        QStringLiteral("PDS"),         QStringLiteral("phonov")};
    return fields;
}

int StatementRows::rowCount() const
{
    return m_statement.rowCount();
}

QString StatementRows::text(int row, const QString& field) const
{
    const int i = m_statement.fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("%1: поле «%2» не найдено").arg(m_statement.definition().component, field));
    return m_statement.text(row, i);
}

int TextRows::rowCount() const
{
    return static_cast<int>(m_rows.size());
}

QString TextRows::text(int row, const QString& field) const
{
    // Searches from the last name backwards, so when a name appears twice (in any case) the later
    // column is read.
    qsizetype i = m_fields.size() - 1;
    while (i >= 0 && m_fields.at(i).compare(field, Qt::CaseInsensitive) != 0)
        --i;
    if (i < 0)
        throw Error(QStringLiteral("Сохраненный расчет: поле «%1» не найдено").arg(field));
    const QStringList& cells = m_rows.at(row);
    // The row index itself is not range-checked here; only a short row yields an empty text.
    return i < cells.size() ? cells.at(i) : QString();
}

} // namespace drenolit::reports
