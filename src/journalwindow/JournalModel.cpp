/*
 * Holds a loaded prefix of the journal list that journal::ListQuery selects, in m_rows. setQuery
 * swaps in the first page. fetchMore, called by the view as it scrolls, appends the next page read
 * from offset m_rows.size(). addNewer puts newly kept rows at the top. m_more is true while the
 * last page read was full. Errors on the view's own paths, fetchMore and sort, are sent out
 * through the failed signal rather than thrown. m_inSummaries only changes fonts and tooltips.
 */
#include "journalwindow/JournalModel.h"

#include "journal/List.h"
#include "store/Database.h"

#include <QFont>

namespace drenolit {

JournalModel::JournalModel(Database& database, QObject* parent) : QAbstractTableModel(parent), m_db(database)
{
    setObjectName(QStringLiteral("journalModel"));
}

void JournalModel::setQuery(const journal::ListQuery& query)
{
    QSqlDatabase db = m_db.connection();
    // Read before the reset: a failed read leaves the list as it was.
    QList<journal::Summary> rows = journal::page(db, query, 0, pageSize);
    beginResetModel();
    m_query = query;
    // A full page means there may be more. For example, if exactly 100 rows match, m_more stays
    // true, and the next fetchMore reads an empty page and clears it.
    m_more = rows.size() == pageSize;
    m_rows = std::move(rows);
    endResetModel();
}

int JournalModel::addNewer()
{
    // New rows belong at the top only when the list is newest first. In any other order they may
    // fall anywhere, so the first page is read again.
    if (m_query.order != journal::Column::When || !m_query.descending) {
        reload();
        return static_cast<int>(m_rows.size());
    }
    // The largest loaded id is the boundary handed to journal::newer. With no rows loaded it stays
    // 0.
    int top = 0;
    for (const journal::Summary& s : std::as_const(m_rows))
        top = std::max(top, s.id);
    QSqlDatabase db = m_db.connection();
    const QList<journal::Summary> added = journal::newer(db, m_query, top);
    if (added.isEmpty())
        return 0;
    // New rows take positions 0 to n-1 and push the old rows down. For example, 3 added rows
    // occupy rows 0–2.
    beginInsertRows({}, 0, static_cast<int>(added.size()) - 1);
    m_rows = added + m_rows;
    endInsertRows();
    return static_cast<int>(added.size());
}

int JournalModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : journal::columnCount;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // The column index is cast straight to journal::Column, the same way headerData indexes
    // columnTitles by section.
    const auto column = static_cast<journal::Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return journal::cellText(m_rows.at(index.row()), column);
    case Qt::TextAlignmentRole:
        // The two numeric columns are right-aligned.
        if (column == journal::Column::TotalVolume || column == journal::Column::Pollutants)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        if (m_inSummaries.contains(m_rows.at(index.row()).id)) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::ToolTipRole:
        if (m_inSummaries.contains(m_rows.at(index.row()).id))
            return QStringLiteral("Входит в сохраненную сводку");
        return {};
    default:
        return {};
    }
}

void JournalModel::setInSummaries(QSet<int> ids)
{
    m_inSummaries = std::move(ids);
    // The whole table is marked changed, but only for the font and tooltip roles. With no rows
    // there is nothing to mark.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole, Qt::ToolTipRole});
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < journal::columnCount)
        return journal::columnTitles().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool JournalModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void JournalModel::fetchMore(const QModelIndex& parent)
{
    // The table is flat: only the invisible root has children to fetch.
    if (parent.isValid() || !m_more)
        return;
    // Called by the view while it lays out: an error may not leave here.
    try {
        QSqlDatabase db = m_db.connection();
        const QList<journal::Summary> rows = journal::page(db, m_query, static_cast<int>(m_rows.size()), pageSize);
        // Set before the empty check, so an empty page also ends fetching.
        m_more = rows.size() == pageSize;
        if (rows.isEmpty())
            return;
        // Appended after the existing rows. For example, with 100 loaded and 100 read, the new
        // ones are rows 100–199.
        beginInsertRows({}, static_cast<int>(m_rows.size()), static_cast<int>(m_rows.size() + rows.size()) - 1);
        m_rows += rows;
        endInsertRows();
    } catch (...) {
        // Stops further fetching, so the view does not retry on every layout. The error itself
        // goes to the window.
        m_more = false;
        Q_EMIT failed(std::current_exception());
    }
}

void JournalModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= journal::columnCount)
        return;
    journal::ListQuery q = m_query;
    q.order = static_cast<journal::Column>(column);
    q.descending = order == Qt::DescendingOrder;
    // Asking again for the same column and direction does no read.
    if (q == m_query)
        return;
    try {
        // setQuery throws on a read error, and the view or header that called sort cannot take it.
        setQuery(q);
    } catch (...) {
        Q_EMIT failed(std::current_exception());
    }
}

} // namespace drenolit
