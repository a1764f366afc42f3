#pragma once

#include "journal/Page.h"

#include <QAbstractTableModel>
#include <QSet>
#include <exception>

namespace drenolit {

class Database;

// The journal's list, read from the engine a page at a time as the view scrolls: the filters and
// the order are the engine's (journal::ListQuery), so that the window holds only the rows seen.
class JournalModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A screenful and more: the first page comes back at once even when few rows match.
    static constexpr int pageSize = 100;

    explicit JournalModel(Database& database, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(JournalModel)

    const journal::ListQuery& query() const { return m_query; }
    // Reads the first page of the list the query gives. Errors throw drenolit::Error.
    void setQuery(const journal::ListQuery& query);
    // Reads the first page again.
    void reload() { setQuery(m_query); }
    // Adds the entries written since the list was read, when it shows the newest first; otherwise
    // reads the first page again. Returns the number of rows added or read.
    int addNewer();

    const journal::Summary& entry(int row) const { return m_rows.at(row); }
    // Entries some kept summary holds: shown in italics, with a tooltip.
    void setInSummaries(QSet<int> ids);
    // Whether every row the query gives has been read.
    bool complete() const { return !m_more; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

Q_SIGNALS:
    // A page could not be read while the view scrolled or sorted: shown by the window.
    void failed(std::exception_ptr error);

private:
    Database& m_db;
    journal::ListQuery m_query;
    QList<journal::Summary> m_rows;
    QSet<int> m_inSummaries;
    bool m_more = false;
};

} // namespace drenolit
