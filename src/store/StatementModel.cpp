/*
 * Shows a Statement's snapshot as a table whose columns are the field names given at construction,
 * each mapped to the statement's field index and reset around every change the statement signals.
 */
#include "store/StatementModel.h"

#include "store/Statement.h"

namespace drenolit {

StatementModel::StatementModel(QStringList fields, QObject* parent)
    : QAbstractTableModel(parent), m_fields(std::move(fields))
{
    remap();
}

// Disconnects the previous statement before connecting the new one; aboutToChange starts a reset
// and changed remaps columns then ends it, so the statement must emit them as a pair.
void StatementModel::bind(Statement* statement)
{
    beginResetModel();
    disconnect(m_aboutToChange);
    disconnect(m_changed);
    m_statement = statement;
    if (statement) {
        m_aboutToChange = connect(statement, &Statement::aboutToChange, this, &StatementModel::beginResetModel);
        m_changed = connect(statement, &Statement::changed, this, [this] {
            remap();
            endResetModel();
        });
    }
    remap();
    endResetModel();
}

void StatementModel::remap()
{
    m_map.clear();
    for (const QString& f : m_fields)
        m_map << (m_statement ? m_statement->fieldIndex(f) : -1);
}

int StatementModel::rowCount(const QModelIndex& parent) const
{
    // No rows while the statement is closed or unbound.
    if (parent.isValid() || !m_statement || !m_statement->isOpen())
        return 0;
    return m_statement->rowCount();
}

int StatementModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant StatementModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_statement || role != Qt::DisplayRole)
        return {};
    return m_statement->text(index.row(), m_map.value(index.column(), -1));
}

} // namespace drenolit
