#include "journalwindow/JournalModel.h"

#include "journal/List.h"

#include <QFont>

namespace drenolit {

JournalModel::JournalModel(QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("journalModel"));
}

void JournalModel::setEntries(QList<journal::Summary> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void JournalModel::setInSummaries(QSet<int> ids)
{
    beginResetModel();
    m_inSummaries = std::move(ids);
    endResetModel();
}

int JournalModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : journal::columnCount;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const journal::Summary& s = m_entries.at(index.row());
    const auto column = static_cast<journal::Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return journal::cellText(s, column);
    case Qt::UserRole:
        return journal::sortValue(s, column);
    case Qt::TextAlignmentRole:
        if (column == journal::Column::TotalVolume || column == journal::Column::Pollutants)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        if (m_inSummaries.contains(s.id)) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::ToolTipRole:
        if (m_inSummaries.contains(s.id))
            return QStringLiteral("Входит в сохраненную сводку");
        return {};
    default:
        return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < journal::columnCount)
        return journal::columnTitles().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

JournalFilter::JournalFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::UserRole);
    setSortLocaleAware(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void JournalFilter::setText(const QString& text)
{
    m_text = text.trimmed();
    invalidateRowsFilter();
}

void JournalFilter::setPeriod(const QString& period)
{
    m_period = period;
    invalidateRowsFilter();
}

bool JournalFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* model = static_cast<const JournalModel*>(sourceModel());
    const journal::Summary& s = model->entry(sourceRow);
    if (!m_period.isEmpty() && s.period != m_period)
        return false;
    if (m_text.isEmpty())
        return true;
    for (int c = 0; c < journal::columnCount; ++c) {
        if (journal::cellText(s, static_cast<journal::Column>(c)).contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace drenolit
