#pragma once

#include "reference/ReferenceData.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

namespace drenolit {

// One page of the reference window over the rows being edited. Cells are edited as texts and
// kept in their canonical form; refused cells are highlighted with their message as tooltip,
// rows that differ from the delivered values are tinted.
class ReferenceModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ReferenceModel(reference::Page page, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ReferenceModel)

    reference::Page page() const { return m_page; }
    void setTable(reference::Table* table);
    reference::Table* table() const { return m_table; }

    // Pollutant names by code, shown after the code of a concentration.
    void setPollutantNames(QHash<QString, QString> names) { m_pollutantNames = std::move(names); }
    QString pollutantName(const QString& code) const { return m_pollutantNames.value(code.trimmed()); }

    void setProblems(const QHash<QPair<int, int>, QString>& problems);
    void clearProblems();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Structural edits of the rows; the window calls them around its own changes of the table.
    void beginEdit() { beginResetModel(); }
    void endEdit() { endResetModel(); }

Q_SIGNALS:
    void edited();

private:
    reference::Page m_page;
    reference::Table* m_table = nullptr;
    QHash<QPair<int, int>, QString> m_problems;
    QHash<QString, QString> m_pollutantNames;
};

// Rows of a page whose text contains the filter, or only those changed from the delivered values.
class ReferenceFilter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ReferenceFilter(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ReferenceFilter)

    void setFilter(const QString& text, bool changedOnly);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_text;
    bool m_changedOnly = false;
};

} // namespace drenolit
