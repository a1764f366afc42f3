#include "journal/Snapshot.h"

#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace drenolit::journal {

using reports::resultFields;

namespace {

enum Section
{
    Inputs = 1,
    Coefficients = 2,
    Record = 3
};

// A conflict with another desk is told as the program tells it everywhere, and marked so that a
// calculation's write runs again.
Error failure(const QSqlError& error)
{
    if (Database::isConflict(error))
        return Database::engineError(error);
    return Error(QStringLiteral("Журнал расчетов: ") + Database::errorText(error));
}

QSqlQuery prepared(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(q.lastError());
    return q;
}

void run(QSqlQuery& q)
{
    if (!q.exec())
        throw failure(q.lastError());
}

// A text as a parameter: an empty text is kept as an empty text, never as NULL.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QString columnList()
{
    return resultFields().join(QStringLiteral(", "));
}

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[++i];
        out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n;
    }
    return out;
}

// A section's values in one row: a statement per value would cost more than the rest of the
// entry together.
QString body(const QList<NamedValue>& values)
{
    QString out;
    for (const NamedValue& v : values)
        out += escaped(v.name) + QChar(u'\t') + escaped(v.value) + QChar(u'\n');
    return out;
}

QList<NamedValue> values(const QString& body)
{
    QList<NamedValue> out;
    for (QStringView line : QStringView(body).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        out << NamedValue{unescaped(line.left(tab)), unescaped(line.mid(tab + 1))};
    }
    return out;
}

void writeValues(QSqlQuery& q, int id, Section section, const QList<NamedValue>& values)
{
    q.bindValue(0, id);
    q.bindValue(1, static_cast<int>(section));
    q.bindValue(2, body(values));
    run(q);
}

// "2026-12-17 01:22:21.0000" as "17.12.2026 01:22:21", without a date object per row.
QString whenText(const QString& stored)
{
    if (stored.size() < 19)
        return stored;
    return stored.mid(8, 2) + QChar(u'.') + stored.mid(5, 2) + QChar(u'.') + stored.left(4) + QChar(u' ') +
           stored.mid(11, 8);
}

} // namespace

QString periodText(bool quarterly, const QString& quarter, const QString& year)
{
    // An annual calculation is not tied to the year in the form: its results name none.
    if (!quarterly)
        return QStringLiteral("год");
    return QString(quarter + QStringLiteral(" кв. ") + year + QStringLiteral(" г.")).trimmed();
}

QString placeText(bool manualVolumes, const QString& region, const QString& city)
{
    if (manualVolumes)
        return QStringLiteral("ручной ввод");
    if (region.isEmpty() || city.isEmpty())
        return region + city;
    return region + QStringLiteral(", ") + city;
}

void write(QSqlDatabase& db, Snapshot& s)
{
    QSqlQuery next = prepared(db, QStringLiteral("SELECT NEXT VALUE FOR journal_seq, CURRENT_USER FROM RDB$DATABASE"));
    run(next);
    if (!next.next())
        throw Error(QStringLiteral("Журнал расчетов: не удалось получить номер записи"));
    const int id = next.value(0).toInt();
    const QString dbUser = next.value(1).toString().trimmed();

    QSqlQuery header = prepared(
        db, QStringLiteral(
                "INSERT INTO journal (id, created, os_user, db_user, program_version, label, territory_type, "
                "obj_name, computed_kind, place, quarterly, qyear, quarter, period, ruch, title, territory_line, "
                "vd, vt, vp, v, pollutants) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?)"));
    const QVariantList values{id,
                              s.when,
                              textValue(s.osUser),
                              dbUser,
                              textValue(s.programVersion),
                              s.label.isEmpty() ? QVariant() : QVariant(s.label),
                              textValue(s.territoryType),
                              textValue(s.kind),
                              textValue(s.computedKind),
                              textValue(s.place),
                              s.quarterly ? 1 : 0,
                              textValue(s.year),
                              textValue(s.quarter),
                              periodText(s.quarterly, s.quarter, s.year),
                              s.manualVolumes ? 1 : 0,
                              textValue(s.title),
                              textValue(s.territoryLine),
                              textValue(s.volumes[0]),
                              textValue(s.volumes[1]),
                              textValue(s.volumes[2]),
                              textValue(s.volumes[3]),
                              static_cast<int>(s.results.size())};
    for (int i = 0; i < values.size(); ++i)
        header.bindValue(i, values[i]);
    run(header);

    QSqlQuery value =
        prepared(db, QStringLiteral("INSERT INTO journal_value (entry_id, section, body) VALUES (?, ?, ?)"));
    writeValues(value, id, Inputs, s.inputs);
    writeValues(value, id, Coefficients, s.coefficients);
    writeValues(value, id, Record, s.record);

    const int fieldCount = static_cast<int>(resultFields().size());
    QString marks = QStringLiteral("?, ?");
    for (int i = 0; i < fieldCount; ++i)
        marks += QStringLiteral(", ?");
    QSqlQuery result = prepared(db, QStringLiteral("INSERT INTO journal_result (entry_id, pos, ") + columnList() +
                                        QStringLiteral(") VALUES (") + marks + QStringLiteral(")"));
    for (qsizetype row = 0; row < s.results.size(); ++row) {
        const QStringList& cells = s.results[row];
        result.bindValue(0, id);
        result.bindValue(1, static_cast<int>(row));
        for (int i = 0; i < fieldCount; ++i)
            result.bindValue(2 + i, textValue(i < cells.size() ? cells[i] : QString()));
        run(result);
    }

    s.dbUser = dbUser;
    s.id = id;
}

std::optional<Snapshot> read(QSqlDatabase& db, int id)
{
    QSqlQuery header = prepared(
        db, QStringLiteral("SELECT created, os_user, db_user, program_version, label, territory_type, obj_name, "
                           "computed_kind, place, quarterly, qyear, quarter, ruch, title, territory_line, vd, vt, vp, "
                           "v FROM journal WHERE id = ?"));
    header.bindValue(0, id);
    run(header);
    if (!header.next())
        return std::nullopt;

    Snapshot s;
    s.id = id;
    const auto text = [&header](int i) { return header.value(i).toString(); };
    s.when = header.value(0).toDateTime();
    s.osUser = text(1);
    s.dbUser = text(2).trimmed();
    s.programVersion = text(3);
    s.label = text(4);
    s.territoryType = text(5);
    s.kind = text(6);
    s.computedKind = text(7);
    s.place = text(8);
    s.quarterly = header.value(9).toInt() == 1;
    s.year = text(10);
    s.quarter = text(11);
    s.manualVolumes = header.value(12).toInt() == 1;
    s.title = text(13);
    s.territoryLine = text(14);
    for (int i = 0; i < 4; ++i)
        s.volumes[static_cast<std::size_t>(i)] = text(15 + i);

    QSqlQuery sections = prepared(db, QStringLiteral("SELECT section, body FROM journal_value WHERE entry_id = ?"));
    sections.bindValue(0, id);
    run(sections);
    while (sections.next()) {
        const QList<NamedValue> v = values(sections.value(1).toString());
        switch (sections.value(0).toInt()) {
        case Inputs:
            s.inputs = v;
            break;
        case Coefficients:
            s.coefficients = v;
            break;
        case Record:
            s.record = v;
            break;
        default:
            break;
        }
    }

    QSqlQuery results = prepared(db, QStringLiteral("SELECT ") + columnList() +
                                         QStringLiteral(" FROM journal_result WHERE entry_id = ? ORDER BY pos"));
    results.bindValue(0, id);
    run(results);
    const int fieldCount = static_cast<int>(resultFields().size());
    while (results.next()) {
        QStringList row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            row << results.value(i).toString();
        s.results << row;
    }
    return s;
}

std::optional<Snapshot> newest(QSqlDatabase& db)
{
    QSqlQuery q = prepared(db, QStringLiteral("SELECT MAX(id) FROM journal"));
    run(q);
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return read(db, q.value(0).toInt());
}

QList<Summary> list(QSqlDatabase& db)
{
    // Unsorted: the engine would sort whole rows at their declared widths; ids sort here.
    QSqlQuery q = prepared(db, QStringLiteral("SELECT id, CAST(created AS VARCHAR(24)), label, territory_type, "
                                              "obj_name, place, period, v, pollutants FROM journal"));
    run(q);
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
        out << s;
    }
    std::sort(out.begin(), out.end(), [](const Summary& a, const Summary& b) { return a.id > b.id; });
    return out;
}

void setLabel(QSqlDatabase& db, int id, const QString& label)
{
    if (label.size() > maxLabelLength)
        throw Error(QStringLiteral("Метка длиннее %1 знаков: сократите ее.").arg(maxLabelLength));
    QSqlQuery q = prepared(db, QStringLiteral("UPDATE journal SET label = ? WHERE id = ?"));
    q.bindValue(0, label.trimmed().isEmpty() ? QVariant() : QVariant(label.trimmed()));
    q.bindValue(1, id);
    run(q);
}

void remove(QSqlDatabase& db, const QList<int>& ids)
{
    if (ids.isEmpty())
        return;
    if (!db.transaction())
        throw failure(db.lastError());
    try {
        QSqlQuery q = prepared(db, QStringLiteral("DELETE FROM journal WHERE id = ?"));
        for (int id : ids) {
            q.bindValue(0, id);
            run(q);
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const Error error = failure(db.lastError());
        db.rollback();
        throw error;
    }
}

} // namespace drenolit::journal
