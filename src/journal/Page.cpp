/*
 * Builds the statements of the journal's list. The filters of a ListQuery become a WHERE clause
 * with bound values, and the chosen column becomes ORDER BY keys closed by id. Rows become Summary
 * values. page reads one window of that order with ROWS, and newer reads what came after a known
 * id. searchText builds the lower-cased text that the LIKE filter matches; pattern lowers the
 * typed text with the same folded, so both sides compare in one case.
 */
#include "journal/Page.h"

#include "journal/Sql.h"
#include "reports/RowSource.h"

#include <QVariant>

namespace drenolit::journal {

namespace {

using sql::prepared;
using sql::run;

// summaries reads these columns by this index order. The timestamp is cast to text so that
// whenText can cut it up without parsing it.
const QString summaryColumns = QStringLiteral("id, CAST(created AS VARCHAR(24)), label, territory_type, obj_name, "
                                              "place, period, v, pollutants, final_mark");

// "2026-12-17 01:22:21.0000" as "17.12.2026 01:22:21", without a date object per row.
QString whenText(const QString& stored)
{
    // A shorter value, the empty text of a NULL included, is shown as stored.
    if (stored.size() < 19)
        return stored;
    return stored.mid(8, 2) + QChar(u'.') + stored.mid(5, 2) + QChar(u'.') + stored.left(4) + QChar(u' ') +
           stored.mid(11, 8);
}

QList<Summary> summaries(QSqlQuery& q)
{
    QList<Summary> out;
    while (q.next()) {
        Summary s;
        s.id = q.value(0).toInt();
        s.when = whenText(q.value(1).toString());
        s.label = q.value(2).toString();
        s.territoryType = q.value(3).toString();
        s.kind = q.value(4).toString();
        s.place = q.value(5).toString();
        s.period = q.value(6).toString();
        s.totalVolume = q.value(7).toString();
        s.pollutants = q.value(8).toInt();
        s.finalMark = q.value(9).toInt() == 1;
        out << s;
    }
    return out;
}

// The sort keys of a column; the id breaks ties, so that pages never overlap.
QString orderBy(const ListQuery& q)
{
    const QString dir = q.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList keys;
    switch (q.order) {
    // No key is added: the id, taken from a sequence when the entry is written, orders by
    // creation.
    case Column::When:
        break;
    case Column::Label:
        keys << QStringLiteral("label");
        break;
    case Column::TerritoryType:
        keys << QStringLiteral("territory_type");
        break;
    case Column::Kind:
        keys << QStringLiteral("obj_name");
        break;
    case Column::Place:
        keys << QStringLiteral("place");
        break;
    case Column::Period:
        // Year first, then annual before quarterly when ascending (quarterly 0 before 1), then the
        // quarter.
        keys << QStringLiteral("qyear") << QStringLiteral("quarterly") << QStringLiteral("quarter");
        break;
    case Column::TotalVolume:
        // Volumes are kept as shown; only a number's text is read as a number.
        keys << QStringLiteral("CASE WHEN v SIMILAR TO '[0-9]+(,[0-9]*)?(E[-+]?[0-9]+)?' THEN "
                               "CAST(REPLACE(v, ',', '.') AS DOUBLE PRECISION) END");
        break;
    case Column::Pollutants:
        keys << QStringLiteral("pollutants");
        break;
    case Column::Final:
        keys << QStringLiteral("final_mark");
        break;
    }
    // The id comes last and every key takes the same direction, as in 'label DESC, id DESC', so
    // ROWS windows cut a total order.
    keys << QStringLiteral("id");
    for (QString& k : keys)
        k += dir;
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

// The LIKE pattern of a text: the engine's wildcards and the escape stand for themselves.
QString pattern(const QString& text)
{
    // The backslash is doubled before % and _ get their escapes, or those new escapes would be
    // doubled too: 'a_b%' becomes '%a\_b\%%'.
    QString p = folded(text.trimmed());
    p.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    p.replace(QStringLiteral("%"), QStringLiteral("\\%"));
    p.replace(QStringLiteral("_"), QStringLiteral("\\_"));
    return QStringLiteral("%") + p + QStringLiteral("%");
}

struct Where final
{
    QString sql;
    QVariantList values;
};

Where where(const ListQuery& q)
{
    Where w;
    QStringList terms;
    if (!q.text.trimmed().isEmpty()) {
        terms << QStringLiteral("search_text LIKE ? ESCAPE '\\'");
        w.values << pattern(q.text);
    }
    if (!q.year.isEmpty()) {
        terms << QStringLiteral("qyear = ?");
        w.values << q.year;
    }
    if (q.period == 0) {
        terms << QStringLiteral("quarterly = 0");
    } else if (q.period >= 1 && q.period <= 4) {
        terms << QStringLiteral("quarterly = 1 AND quarter = ?");
        w.values << QString::number(q.period);
    }
    if (!terms.isEmpty())
        w.sql = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return w;
}

void bind(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

} // namespace

QList<Summary> page(QSqlDatabase& db, const ListQuery& query, int offset, int count)
{
    if (count <= 0)
        return {};
    const Where w = where(query);
    // ROWS counts from 1; the last row may not pass what the engine's integer holds.
    const qint64 last = std::min<qint64>(qint64(offset) + count, std::numeric_limits<int>::max());
    QSqlQuery q = prepared(db, QStringLiteral("SELECT ") + summaryColumns + QStringLiteral(" FROM journal") + w.sql +
                                   orderBy(query) + QStringLiteral(" ROWS %1 TO %2").arg(offset + 1).arg(last));
    bind(q, w.values);
    run(q);
    return summaries(q);
}

QList<Summary> newer(QSqlDatabase& db, const ListQuery& query, int afterId)
{
    Where w = where(query);
    // With no filter the id term opens the WHERE, otherwise it is joined by AND. Its value is
    // bound after the filter's values, matching the order of the marks.
    w.sql += (w.sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("id > ?");
    w.values << afterId;
    QSqlQuery q = prepared(db, QStringLiteral("SELECT ") + summaryColumns + QStringLiteral(" FROM journal") + w.sql +
                                   QStringLiteral(" ORDER BY id DESC"));
    bind(q, w.values);
    run(q);
    return summaries(q);
}

bool empty(QSqlDatabase& db)
{
    QSqlQuery q = prepared(db, QStringLiteral("SELECT FIRST 1 id FROM journal ORDER BY id DESC"));
    run(q);
    return !q.next();
}

QString folded(const QString& text)
{
    return text.toLower();
}

QString searchText(const Snapshot& s)
{
    // As the upgrade that gave the older entries theirs builds it.
    QStringList parts{s.label,
                      s.territoryType,
                      s.kind,
                      s.place,
                      periodText(s.quarterly, s.quarter, s.year),
                      s.year,
                      s.osUser,
                      s.dbUser,
                      s.when.toString(QStringLiteral("dd.MM.yyyy"))};
    // A field missing from resultFields gives -1, and value(-1) gives an empty text, so each row
    // then adds just its other part.
    const qsizetype code = reports::resultFields().indexOf(QStringLiteral("subs_code"));
    const qsizetype name = reports::resultFields().indexOf(QStringLiteral("name"));
    for (const QStringList& row : s.results)
        parts << row.value(code) + QChar(u' ') + row.value(name);
    QString text = folded(parts.join(QChar(u'\n')));
    // The column holds 8000 bytes of UTF-8; a cut never splits a letter.
    while (text.toUtf8().size() > 8000)
        text.chop(std::max<qsizetype>(1, (text.toUtf8().size() - 8000) / 2));
    // A chop can leave the first half of a surrogate pair at the end; that half alone is dropped.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

} // namespace drenolit::journal
