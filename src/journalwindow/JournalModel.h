#pragma once

#include "journal/Snapshot.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QSortFilterProxyModel>

namespace drenolit {

// The journal's list: one row per kept calculation, the columns of journal::Column.
class JournalModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit JournalModel(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(JournalModel)

    void setEntries(QList<journal::Summary> entries);
    // Entries some kept summary holds: shown in italics, with a tooltip.
    void setInSummaries(QSet<int> ids);
    bool inSummary(int row) const { return m_inSummaries.contains(m_entries.at(row).id); }
    const QList<journal::Summary>& entries() const { return m_entries; }
    const journal::Summary& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<journal::Summary> m_entries;
    QSet<int> m_inSummaries;
};

// The list filtered by a text found in any column (case ignored) and by one period.
class JournalFilter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit JournalFilter(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(JournalFilter)

    void setText(const QString& text);
    // An empty period shows every period.
    void setPeriod(const QString& period);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_text;
    QString m_period;
};

} // namespace drenolit
