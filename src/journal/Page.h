#pragma once

#include "journal/List.h"
#include "journal/Snapshot.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace drenolit::journal {

// What the journal's list shows: the filters and the order, all applied by the engine.
struct ListQuery final
{
    QString text;    // found in any list text, the year, the users or a pollutant's code or name
    QString year;    // four digits; empty: every year
    int period = -1; // -1 every period, 0 annual entries, 1 to 4 that quarter
    Column order = Column::When;
    bool descending = true;
    bool operator==(const ListQuery&) const = default;
};

// `count` entries of the list from position `offset` on, in the query's order.
QList<Summary> page(QSqlDatabase& db, const ListQuery& query, int offset, int count);

// The entries the query shows that are newer than `afterId`, newest first: what appeared since
// the list was read, from this desk or another.
QList<Summary> newer(QSqlDatabase& db, const ListQuery& query, int afterId);

// Whether the journal holds no entry at all.
bool empty(QSqlDatabase& db);

// The text an entry is searched by: its list texts, date, year, users and every pollutant's code
// and name, folded to lower case. The engine cannot fold Cyrillic letters itself.
QString searchText(const Snapshot& snapshot);
// A text folded as searchText folds it.
QString folded(const QString& text);

} // namespace drenolit::journal
