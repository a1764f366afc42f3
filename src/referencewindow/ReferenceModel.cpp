/*
 * Presents one reference page's Table to a table view and, through ReferenceFilter, searches and
 * sorts it. The model holds a pointer to a Table owned elsewhere and edits its rows in place;
 * setTable, beginEdit and endEdit reset the model so views never keep indexes into a replaced
 * table. Problem cells are keyed by source row and column, so views go through the filter's
 * mapping before a problem is looked up.
 */
#include "referencewindow/ReferenceModel.h"

#include <QBrush>
#include <QColor>

namespace drenolit {

using namespace reference;

ReferenceModel::ReferenceModel(Page page, QObject* parent) : QAbstractTableModel(parent), m_page(page) {}

// Problems point at rows of the previous table, so they are dropped with it.
void ReferenceModel::setTable(Table* table)
{
    beginResetModel();
    m_table = table;
    m_problems.clear();
    endResetModel();
}

void ReferenceModel::setProblems(const QHash<QPair<int, int>, QString>& problems)
{
    beginResetModel();
    m_problems = problems;
    endResetModel();
}

void ReferenceModel::clearProblems()
{
    // With no problems set there is nothing to repaint, and the model is not reset.
    if (m_problems.isEmpty())
        return;
    beginResetModel();
    m_problems.clear();
    endResetModel();
}

int ReferenceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : int(m_table->rows.size());
}

int ReferenceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns(m_page).size());
}

QVariant ReferenceModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    const Row& row = m_table->rows[size_t(index.row())];
    // value() gives an empty text for columns past the end of a short row.
    const QString cell = row.cells.value(index.column());
    const auto problem = m_problems.constFind({index.row(), index.column()});
    switch (role) {
    case Qt::DisplayRole:
        // The group number is shown as its text and the code with the pollutant name; EditRole
        // below keeps the raw cell, which editing and sorting use.
        if (m_page == Page::Concentrations && index.column() == conc::group) {
            bool ok = false;
            const int group = cell.toInt(&ok);
            return ok ? groupText(group) : cell;
        }
        if (m_page == Page::Concentrations && index.column() == conc::code) {
            const QString name = pollutantName(cell);
            return name.isEmpty() ? cell : cell + QStringLiteral(" — ") + name;
        }
        return cell;
    case Qt::EditRole:
        return cell;
    // A refused cell's red wins over the yellow tint of a changed row.
    case Qt::BackgroundRole:
        if (problem != m_problems.cend())
            return QBrush(QColor(0xff, 0xb0, 0xb0));
        if (row.changedFromDelivered(m_page))
            return QBrush(QColor(0xff, 0xf4, 0xc0));
        return {};
    case Qt::ToolTipRole:
        if (problem != m_problems.cend())
            return problem.value();
        // Only columns before sourceColumn are compared with the delivered values; the columns
        // from it on have none.
        if (row.delivered && index.column() < sourceColumn(m_page) && row.delivered->value(index.column()) != cell)
            return QStringLiteral("Поставляемое значение: %1").arg(row.delivered->value(index.column()));
        return {};
    default:
        return {};
    }
}

QVariant ReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columns(m_page).value(section).title;
    // A changed row gets a star after its 1-based number, e.g. "3 *" for section 2.
    if (m_table && size_t(section) < m_table->rows.size() &&
        m_table->rows[size_t(section)].changedFromDelivered(m_page))
        return QStringLiteral("%1 *").arg(section + 1);
    return section + 1;
}

Qt::ItemFlags ReferenceModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool ReferenceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_table || !index.isValid() || role != Qt::EditRole)
        return false;
    Row& row = m_table->rows[size_t(index.row())];
    // Short rows are padded to the page's column count before the write.
    while (row.cells.size() < columnCount())
        row.cells << QString();
    // The text is stored in the canonical form of the column's kind; when that equals the stored
    // text the call returns false and emits nothing, so the window records no change.
    const QString text = canonical(columns(m_page).at(index.column()).kind, value.toString());
    if (row.cells[index.column()] == text)
        return false;
    row.cells[index.column()] = text;
    m_problems.remove({index.row(), index.column()});
    // The whole row is signalled because its background tint depends on every cell, and the
    // vertical header because of its star.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, index.row(), index.row());
    Q_EMIT edited();
    return true;
}

ReferenceFilter::ReferenceFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void ReferenceFilter::setFilter(const QString& text, bool changedOnly)
{
    m_text = text.trimmed();
    m_changedOnly = changedOnly;
    // invalidateRowsFilter makes the proxy run filterAcceptsRow again for every source row.
    invalidateRowsFilter();
}

bool ReferenceFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // Without a table every row passes; the model then has no rows anyway.
    const auto* model = static_cast<const ReferenceModel*>(sourceModel());
    if (!model || !model->table())
        return true;
    const Row& row = model->table()->rows[size_t(sourceRow)];
    if (m_changedOnly && !row.changedFromDelivered(model->page()))
        return false;
    if (m_text.isEmpty())
        return true;
    // The search is case-insensitive over every cell; on the concentrations page the pollutant
    // name shown after the code matches too.
    for (const QString& cell : row.cells) {
        if (cell.contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return model->page() == Page::Concentrations &&
           model->pollutantName(row.cells.value(conc::code)).contains(m_text, Qt::CaseInsensitive);
}

// Numbers by their value, texts as Russian readers order them; a column sorted only on request,
// by a click on its header.
bool ReferenceFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // EditRole gives the raw cell, so a group sorts by its number rather than by its shown text.
    // Example: "9" sorts before "10", and "5" before "abc".
    const QString a = left.data(Qt::EditRole).toString();
    const QString b = right.data(Qt::EditRole).toString();
    const auto x = reference::parseNumber(a);
    const auto y = reference::parseNumber(b);
    if (x && y)
        return *x < *y;
    if (x || y)
        return bool(x); // numbers before texts
    return QString::localeAwareCompare(a, b) < 0;
}

} // namespace drenolit
