#include "reports/RowSource.h"

#include "store/Error.h"
#include "store/Statement.h"

namespace drenolit::reports {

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
    qsizetype i = m_fields.size() - 1;
    while (i >= 0 && m_fields.at(i).compare(field, Qt::CaseInsensitive) != 0)
        --i;
    if (i < 0)
        throw Error(QStringLiteral("Сохраненный расчет: поле «%1» не найдено").arg(field));
    const QStringList& cells = m_rows.at(row);
    return i < cells.size() ? cells.at(i) : QString();
}

} // namespace drenolit::reports
