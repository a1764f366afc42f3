/*
 * Table model that shows one view of a summary at a time. setTable rebuilds every view from the
 * table and setView picks one by index; both reset the model. Each query checks the view index
 * against the views held, so an empty table or an out-of-range view shows nothing.
 */
#include "summarywindow/SummaryModel.h"

#include <QFont>

namespace drenolit {

using summary::View;

SummaryModel::SummaryModel(QObject* parent) : QAbstractTableModel(parent) {}

void SummaryModel::setTable(const summary::Table& table)
{
    beginResetModel();
    // A table with no entries keeps no views, leaving the grid empty rather than showing bare
    // headers.
    m_views = table.entries.isEmpty() ? QList<View>() : summary::views(table);
    endResetModel();
}

void SummaryModel::setView(int view)
{
    beginResetModel();
    m_view = view;
    endResetModel();
}

int SummaryModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_view < 0 || m_view >= m_views.size())
        return 0;
    return static_cast<int>(m_views[m_view].rows.size());
}

int SummaryModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_view < 0 || m_view >= m_views.size())
        return 0;
    return static_cast<int>(m_views[m_view].header.size());
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const View& v = m_views[m_view];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return v.rows[index.row()].value(column);
    case Qt::FontRole:
        // The last column is the sum and is shown in bold.
        if (column == columnCount() - 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (column >= View::firstNumber)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ToolTipRole:
        // value gives false past the end of the list, so a row without a flag gets no tooltip.
        if (v.partial.value(index.row()))
            return QStringLiteral("Есть не во всех расчетах: сумма по тем, где есть");
        return {};
    default:
        return {};
    }
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount())
        return m_views[m_view].header.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace drenolit
