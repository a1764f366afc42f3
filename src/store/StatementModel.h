#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace drenolit {

class Statement;

// A table model over the snapshot of an open select: one column per named field, each cell the
// field read as text. It follows the statement: closing empties it, reopening refills it.
class StatementModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StatementModel(QStringList fields, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(StatementModel)

    void bind(Statement* statement);
    Statement* statement() const { return m_statement; }
    const QStringList& fields() const { return m_fields; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void remap();

    QStringList m_fields;
    QList<int> m_map; // statement field index of each column, -1 when absent
    QPointer<Statement> m_statement;
    QMetaObject::Connection m_aboutToChange;
    QMetaObject::Connection m_changed;
};

} // namespace drenolit
