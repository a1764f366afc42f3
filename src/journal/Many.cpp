/*
 * Reads the headers and results of many journal entries at once, for summaries. The ids are cut
 * into chunks of 500, and each chunk becomes a literal IN list. For each chunk, one statement
 * fills a hash of Snapshots by id from journal, and a second appends journal_result rows to them
 * in pos order. The hash lets each result land on its entry whatever order the engine returns; the
 * last pass over ids restores the caller's order.
 */
#include "journal/Many.h"

#include "journal/Sql.h"
#include "reports/RowSource.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace drenolit::journal {

namespace {

// Ids per statement: well below the engine's limit of an IN list.
constexpr qsizetype chunk = 500;

QSqlQuery run(QSqlDatabase& db, const QString& text)
{
    // Serves statements without bound values: the ids are written into the text instead.
    QSqlQuery q = sql::prepared(db, text);
    sql::run(q);
    return q;
}

} // namespace

QList<Snapshot> readResults(QSqlDatabase& db, const QList<int>& ids)
{
    QHash<int, Snapshot> read;
    const int fieldCount = static_cast<int>(reports::resultFields().size());
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        QStringList list;
        // mid clips the last chunk: with 1203 ids the chunks start at 0, 500 and 1000, and the
        // last holds 203.
        for (int id : ids.mid(from, chunk))
            list << QString::number(id); // integers only: nothing of the user's in the text
        const QString in = list.join(u',');

        QSqlQuery header =
            run(db, QStringLiteral("SELECT id, label, territory_type, obj_name, computed_kind, "
                                   "quarterly, qyear, quarter, vd, vt, vp, v FROM journal WHERE id IN (") +
                        in + u')');
        while (header.next()) {
            Snapshot s;
            s.id = header.value(0).toInt();
            s.label = header.value(1).toString();
            s.territoryType = header.value(2).toString();
            s.kind = header.value(3).toString();
            s.computedKind = header.value(4).toString();
            s.quarterly = header.value(5).toInt() == 1;
            s.year = header.value(6).toString();
            s.quarter = header.value(7).toString();
            for (int i = 0; i < 4; ++i)
                s.volumes[static_cast<std::size_t>(i)] = header.value(8 + i).toString();
            read.insert(s.id, s);
        }

        QSqlQuery results =
            run(db, QStringLiteral("SELECT entry_id, ") + reports::resultFields().join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM journal_result WHERE entry_id IN (") + in +
                        QStringLiteral(") ORDER BY entry_id, pos"));
        while (results.next()) {
            const auto s = read.find(results.value(0).toInt());
            if (s == read.end())
                continue;
            QStringList row;
            row.reserve(fieldCount);
            for (int i = 0; i < fieldCount; ++i)
                row << results.value(1 + i).toString();
            s->results << row;
        }
    }
    QList<Snapshot> out;
    // An id given twice is copied out twice, though the hash holds its entry once.
    for (int id : ids) {
        const auto s = read.constFind(id);
        if (s != read.cend())
            out << *s;
    }
    return out;
}

} // namespace drenolit::journal
