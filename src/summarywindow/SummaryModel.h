#pragma once

#include "summary/SummaryViews.h"

#include <QAbstractTableModel>

namespace drenolit {

// One view of a summary: per pollutant one of its masses in every entry and the sum, or the volumes.
class SummaryModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SummaryModel(QObject* parent);
    Q_DISABLE_COPY_MOVE(SummaryModel)

    void setTable(const summary::Table& table);
    void setView(int view);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<summary::View> m_views;
    int m_view = 0;
};

} // namespace drenolit
