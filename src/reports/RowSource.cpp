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

} // namespace drenolit::reports
