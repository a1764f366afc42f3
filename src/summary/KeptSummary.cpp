/*
 * Stores summary tables in the database and reads them back: keep writes one summary header, its
 * entries and its value rows in a single transaction under a number drawn from a sequence, and
 * reopen rebuilds the same Table from those three tables. Value rows are keyed by line position
 * and entry position, with entry position -1 holding the line's total. listKept, rename,
 * removeKept and entriesInSummaries work on stored summaries by id, and every query goes through
 * the journal::sql helpers under the same label.
 */
#include "summary/KeptSummary.h"

#include "journal/Sql.h"
#include "store/Error.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace drenolit::summary {

namespace {

constexpr QStringView what = u"Сводки";

QSqlQuery prepared(QSqlDatabase& db, const QString& text)
{
    return journal::sql::prepared(db, text, what);
}

void run(QSqlQuery& q)
{
    journal::sql::run(q, what);
}

template <typename Writes> void inTransaction(QSqlDatabase& db, Writes writes)
{
    journal::sql::inTransaction(db, writes, what);
}

// A null QString becomes an empty one, so every text column is bound as a non-null text; reading
// back with toString gives "" either way.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// Binds by position, so values must follow the order and count of the query's '?' marks.
void bindAll(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

// Trims before both checks and returns the trimmed name, so "  Q1  " is stored as "Q1" and a name
// of spaces only counts as empty; length is measured in QString units after trimming.
QString checkedName(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        throw Error(QStringLiteral("Введите название сводки."));
    if (n.size() > maxNameLength)
        throw Error(QStringLiteral("Название длиннее %1 знаков: сократите его.").arg(maxNameLength));
    return n;
}

// entryPos -1 marks a line's total row; partial is stored as 1 or 0.
void writeValue(QSqlQuery& q, int id, int pos, int entryPos, const Line& line, const Masses& m, bool partial)
{
    bindAll(q, {id, pos, entryPos, textValue(line.code), textValue(line.name), textValue(m[Total]), textValue(m[Rain]),
                textValue(m[Melt]), textValue(m[Washing]), textValue(m[Permissible]), partial ? 1 : 0});
    run(q);
}

} // namespace

// Once the transaction's writes have run, t.id and t.name are set from the stored number and the
// trimmed name.
void keep(QSqlDatabase& db, Table& t)
{
    const QString name = checkedName(t.name);
    int id = 0;
    inTransaction(db, [&] {
        QSqlQuery next = prepared(db, QStringLiteral("SELECT NEXT VALUE FOR summary_seq FROM RDB$DATABASE"));
        run(next);
        if (!next.next())
            throw Error(QStringLiteral("Сводки: не удалось получить номер сводки"));
        id = next.value(0).toInt();

        QSqlQuery header = prepared(db, QStringLiteral("INSERT INTO summary (id, created, name, period, note, vd, vt, "
                                                       "vp, v) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        bindAll(header,
                {id, QDateTime::currentDateTime(), name, textValue(t.periodText), textValue(t.note),
                 textValue(t.volumes[0]), textValue(t.volumes[1]), textValue(t.volumes[2]), textValue(t.volumes[3])});
        run(header);

        QSqlQuery entry = prepared(
            db, QStringLiteral("INSERT INTO summary_entry (summary_id, pos, journal_id, label, obj_name, territory, "
                               "quarterly, qyear, quarter, period, vd, vt, vp, v) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?)"));
        // Each entry is stored at its index; a journalId of 0 or less is stored as NULL, which
        // reopen reads back as 0.
        for (int i = 0; i < t.entries.size(); ++i) {
            const Entry& e = t.entries[i];
            bindAll(entry, {id, i, e.journalId > 0 ? QVariant(e.journalId) : QVariant(), textValue(e.label),
                            textValue(e.kind), textValue(e.territory), e.quarterly ? 1 : 0, textValue(e.year),
                            textValue(e.quarter), textValue(e.period), textValue(e.volumes[0]), textValue(e.volumes[1]),
                            textValue(e.volumes[2]), textValue(e.volumes[3])});
            run(entry);
        }

        QSqlQuery value = prepared(
            db, QStringLiteral("INSERT INTO summary_value (summary_id, pos, entry_pos, subs_code, name, massa, "
                               "d_massa, t_massa, p_massa, PDS, partial) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Each line writes its total row first, then one row per entry whose masses are not all
        // empty; such cell rows always carry partial 0. A line with three entries whose second
        // cell is all empty writes rows with entry positions -1, 0 and 2.
        for (int pos = 0; pos < t.lines.size(); ++pos) {
            const Line& line = t.lines[pos];
            writeValue(value, id, pos, -1, line, line.total, line.partial);
            for (int e = 0; e < line.cells.size(); ++e) {
                const Masses& m = line.cells[e];
                if (std::any_of(m.begin(), m.end(), [](const QString& s) { return !s.isEmpty(); }))
                    writeValue(value, id, pos, e, line, m, false);
            }
        }
    });
    t.id = id;
    t.name = name;
}

// Returns nullopt when no summary has this id. Entries are read in position order, and values
// sorted by entry position within a line, so a line's total row, at -1, comes before its cells.
std::optional<Table> reopen(QSqlDatabase& db, int id)
{
    QSqlQuery header =
        prepared(db, QStringLiteral("SELECT name, period, note, vd, vt, vp, v FROM summary WHERE id = ?"));
    header.bindValue(0, id);
    run(header);
    if (!header.next())
        return std::nullopt;
    Table t;
    t.id = id;
    t.name = header.value(0).toString();
    t.periodText = header.value(1).toString();
    t.note = header.value(2).toString();
    for (int i = 0; i < 4; ++i)
        t.volumes[static_cast<std::size_t>(i)] = header.value(3 + i).toString();

    QSqlQuery entries = prepared(db, QStringLiteral("SELECT journal_id, label, obj_name, territory, quarterly, qyear, "
                                                    "quarter, period, vd, vt, vp, v FROM summary_entry WHERE "
                                                    "summary_id = ? ORDER BY pos"));
    entries.bindValue(0, id);
    run(entries);
    while (entries.next()) {
        Entry e;
        e.journalId = entries.value(0).toInt();
        e.label = entries.value(1).toString();
        e.kind = entries.value(2).toString();
        e.territory = entries.value(3).toString();
        e.quarterly = entries.value(4).toInt() == 1;
        e.year = entries.value(5).toString();
        e.quarter = entries.value(6).toString();
        e.period = entries.value(7).toString();
        for (int i = 0; i < 4; ++i)
            e.volumes[static_cast<std::size_t>(i)] = entries.value(8 + i).toString();
        t.entries << e;
    }

    QSqlQuery values = prepared(db, QStringLiteral("SELECT pos, entry_pos, subs_code, name, massa, d_massa, t_massa, "
                                                   "p_massa, PDS, partial FROM summary_value WHERE summary_id = ? "
                                                   "ORDER BY pos, entry_pos"));
    values.bindValue(0, id);
    run(values);
    const qsizetype n = t.entries.size();
    while (values.next()) {
        const int pos = values.value(0).toInt();
        const int entryPos = values.value(1).toInt();
        // A line is created from the first value row at its position, taking code and name from
        // it, with one default cell per entry; resizing to pos + 1 leaves default lines at any
        // skipped position.
        if (pos >= t.lines.size()) {
            Line line;
            line.code = values.value(2).toString();
            line.name = values.value(3).toString();
            line.cells.resize(n);
            t.lines.resize(pos + 1);
            t.lines[pos] = line;
        }
        Masses m;
        for (int k = 0; k < MassCount; ++k)
            m[static_cast<std::size_t>(k)] = values.value(4 + k).toString();
        Line& line = t.lines[pos];
        if (entryPos < 0) {
            line.total = m;
            line.partial = values.value(9).toInt() == 1;
        } else if (entryPos < n) {
            line.cells[entryPos] = m;
        }
    }
    return t;
}

QList<Listed> listKept(QSqlDatabase& db)
{
    // The subquery counts each summary's entries; newest summaries, by id, come first.
    QSqlQuery q = prepared(db, QStringLiteral("SELECT s.id, s.created, s.name, s.period, (SELECT COUNT(*) FROM "
                                              "summary_entry e WHERE e.summary_id = s.id) FROM summary s "
                                              "ORDER BY s.id DESC"));
    run(q);
    QList<Listed> out;
    while (q.next()) {
        Listed l;
        l.id = q.value(0).toInt();
        l.when = q.value(1).toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        l.name = q.value(2).toString();
        l.period = q.value(3).toString();
        l.entries = q.value(4).toInt();
        out << l;
    }
    return out;
}

void rename(QSqlDatabase& db, int id, const QString& name)
{
    QSqlQuery q = prepared(db, QStringLiteral("UPDATE summary SET name = ? WHERE id = ?"));
    bindAll(q, {checkedName(name), id});
    run(q);
    // No row changed means no summary with this id exists, reported as deleted from another
    // workstation.
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("Сводка удалена с другого рабочего места."));
}

void removeKept(QSqlDatabase& db, int id)
{
    inTransaction(db, [&] {
        QSqlQuery q = prepared(db, QStringLiteral("DELETE FROM summary WHERE id = ?"));
        q.bindValue(0, id);
        run(q);
    });
}

QSet<int> entriesInSummaries(QSqlDatabase& db)
{
    QSqlQuery q =
        prepared(db, QStringLiteral("SELECT DISTINCT journal_id FROM summary_entry WHERE journal_id IS NOT NULL"));
    run(q);
    QSet<int> out;
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

} // namespace drenolit::summary
