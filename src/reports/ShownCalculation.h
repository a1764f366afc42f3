#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace drenolit::reports {

class RowSource;

// One column of the results grid as it is shown: its field and its title.
struct ShownColumn final
{
    QString field;
    QString title;
};

// The calculation a window shows, as its printouts, spreadsheets and charts take it. The row
// sources are borrowed, or kept alive by `owned`.
struct ShownCalculation final
{
    const RowSource* record = nullptr;  // the report's calculation record (fields of its select)
    const RowSource* results = nullptr; // the results rows in the grid's order
    const RowSource* inputs = nullptr;  // every input of the calculation record
    QList<ShownColumn> columns;         // the grid's visible columns, in order, with their titles
    QStringList volumes;                // the volume boxes' texts: rain, melt, washing, total
    QString suffix;                     // period part of the file names
    bool quarterly = false;
    bool manualVolumes = false;
    std::vector<std::shared_ptr<const RowSource>> owned;
};

QString pdfFileName(const QString& suffix);  // "Отчет дренолит" + suffix + ".pdf"
QString xlsxFileName(const QString& suffix); // "Дренолит" + suffix + ".xlsx"
QString csvFileName(const QString& suffix);  // "Дренолит" + suffix + ".csv"

} // namespace drenolit::reports
