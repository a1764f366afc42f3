#pragma once

#include "journal/Snapshot.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

namespace drenolit::journal {

// The columns of the journal's list, in order.
enum class Column
{
    When,
    Label,
    TerritoryType,
    Kind,
    Place,
    Period,
    TotalVolume,
    Pollutants,
    Final
};
constexpr int columnCount = 9;

const QStringList& columnTitles();

// A cell as shown and exported.
QString cellText(const Summary& summary, Column column);

// The list as a spreadsheet reads it: UTF-8 with a byte-order mark, ';' between cells, CRLF
// after each line, a cell quoted when it holds ';', '"' or a line break, a text that would start a
// formula neutralised (csv::field).
QByteArray listCsv(const QList<Summary>& entries);

} // namespace drenolit::journal
