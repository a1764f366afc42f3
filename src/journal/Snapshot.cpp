/*
 * Writes and reads whole journal entries and makes the guarded changes to them. write gets an id,
 * the database user and a timestamp from the engine. It then inserts the header into journal, each
 * of the inputs, coefficients and record as one escaped text into journal_value, and each result
 * row with its position into journal_result. read rebuilds a Snapshot from the same three tables.
 * setLabel, remove and setFinal each run inside inTransaction, lock the entry's row first, and add
 * a journal_log row naming the entry.
 */
#include "journal/Snapshot.h"

#include "journal/Page.h"
#include "journal/Sql.h"
#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <pwd.h>
#include <unistd.h>

namespace drenolit::journal {

using reports::resultFields;

namespace {

using sql::failure;
using sql::inTransaction;
using sql::prepared;
using sql::run;

// The numbers kept in journal_value.section; read ignores a row with any other number.
enum Section
{
    Inputs = 1,
    Coefficients = 2,
    Record = 3
};

// A text as a parameter: an empty text is kept as an empty text, never as NULL.
QVariant textValue(const QString& text)
{
    // isNull, not isEmpty: only the null QString is replaced.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QString columnList()
{
    return resultFields().join(QStringLiteral(", "));
}

// Escapes the backslash, the tab and the newline, so that no name or value holds a separator that
// body uses. A real tab becomes a backslash followed by 't', and a backslash becomes two.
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
        // A backslash at the very end has nothing to escape and is kept. A backslash before
        // anything other than t or n yields that character, so two backslashes give one.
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
    // Each value is one line of name, tab, value and newline: {a: 1, b: x} gives 'a', tab, '1',
    // newline, 'b', tab, 'x', newline.
    for (const NamedValue& v : values)
        out += escaped(v.name) + QChar(u'\t') + escaped(v.value) + QChar(u'\n');
    return out;
}

QList<NamedValue> values(const QString& body)
{
    QList<NamedValue> out;
    // Splitting on a raw newline holds because escaped leaves none inside a field. Only the first
    // tab splits the line, and a line without a tab is skipped.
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
    // Every section gets a row, with an empty body when its list is empty.
    q.bindValue(2, body(values));
    run(q);
}

} // namespace

QString periodText(bool quarterly, const QString& quarter, const QString& year)
{
    if (!quarterly) {
        // An annual year of '2025' gives '2025 г.'; a year that is not four digits, the empty one
        // included, gives 'год'.
        const bool fourDigits =
            year.size() == 4 && std::all_of(year.begin(), year.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        return fourDigits ? year + QStringLiteral(" г.") : QStringLiteral("год");
    }
    // Quarter '2' and year '2025' give '2 кв. 2025 г.'; with an empty quarter, trimmed drops the
    // leading space.
    return QString(quarter + QStringLiteral(" кв. ") + year + QStringLiteral(" г.")).trimmed();
}

QString placeText(bool manualVolumes, const QString& region, const QString& city)
{
    if (manualVolumes)
        return QStringLiteral("ручной ввод");
    // With one side empty, the other stands alone without the comma; both empty give an empty
    // text.
    if (region.isEmpty() || city.isEmpty())
        return region + city;
    return region + QStringLiteral(", ") + city;
}

void write(QSqlDatabase& db, Snapshot& s)
{
    // One statement yields the id, the user and the time, so created and db_user come from the
    // engine's clock and session.
    QSqlQuery next = prepared(
        db, QStringLiteral("SELECT NEXT VALUE FOR journal_seq, CURRENT_USER, CURRENT_TIMESTAMP(0) FROM RDB$DATABASE"));
    run(next);
    if (!next.next())
        throw Error(QStringLiteral("Журнал расчетов: не удалось получить номер записи"));
    const int id = next.value(0).toInt();
    const QString dbUser = next.value(1).toString().trimmed();
    // s is changed in place: when and dbUser feed searchText below, and they tell the caller what
    // was stored.
    s.when = next.value(2).toDateTime();
    s.dbUser = dbUser;

    QSqlQuery header = prepared(
        db, QStringLiteral(
                "INSERT INTO journal (id, created, os_user, db_user, program_version, label, territory_type, "
                "obj_name, computed_kind, place, quarterly, qyear, quarter, period, ruch, title, territory_line, "
                "vd, vt, vp, v, pollutants, search_text, final_mark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    // The values follow the column list above. final_mark is fixed at 0, so a new entry is never
    // final, and an empty label binds NULL.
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
                              static_cast<int>(s.results.size()),
                              searchText(s)};
    for (int i = 0; i < values.size(); ++i)
        header.bindValue(i, values[i]);
    run(header);

    QSqlQuery value =
        prepared(db, QStringLiteral("INSERT INTO journal_value (entry_id, section, body) VALUES (?, ?, ?)"));
    writeValues(value, id, Inputs, s.inputs);
    writeValues(value, id, Coefficients, s.coefficients);
    writeValues(value, id, Record, s.record);

    const int fieldCount = static_cast<int>(resultFields().size());
    // Two marks for entry_id and pos, then one per result field: 12 fields give 14 marks.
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

    // s.id is assigned only after every insert has been run.
    s.id = id;
}

std::optional<Snapshot> read(QSqlDatabase& db, int id)
{
    QSqlQuery header = prepared(
        db, QStringLiteral("SELECT created, os_user, db_user, program_version, label, territory_type, obj_name, "
                           "computed_kind, place, quarterly, qyear, quarter, ruch, title, territory_line, vd, vt, vp, "
                           "v, final_mark FROM journal WHERE id = ?"));
    header.bindValue(0, id);
    run(header);
    // An id without an entry gives nullopt to the caller.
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
    // Columns 15 to 18 are vd, vt, vp and v, matching volumes 0 to 3 as write stores them.
    for (int i = 0; i < 4; ++i)
        s.volumes[static_cast<std::size_t>(i)] = text(15 + i);
    s.finalMark = header.value(19).toInt() == 1;

    QSqlQuery sections = prepared(db, QStringLiteral("SELECT section, body FROM journal_value WHERE entry_id = ?"));
    sections.bindValue(0, id);
    run(sections);
    // A section without a row leaves its list empty.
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

    // Cells come in resultFields order and rows in pos order, as write numbered them from 0.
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
    // MAX over an empty table gives one row holding NULL, not an empty result.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return read(db, q.value(0).toInt());
}

QList<Summary> list(QSqlDatabase& db)
{
    // The default query: no filter, ordered by id descending, with every row in one window.
    return page(db, ListQuery{}, 0, std::numeric_limits<int>::max());
}

namespace {

// The entry as the log names it, read with a lock so that no other desk changes it meanwhile.
struct Locked final
{
    QDateTime when;
    QString text;
    QString label;
    bool finalMark = false;
};

std::optional<Locked> lockEntry(QSqlDatabase& db, int id)
{
    // The lock holds until the surrounding transaction ends, so the check of final_mark and the
    // change that follows it see the same row.
    QSqlQuery q = prepared(db, QStringLiteral("SELECT created, obj_name, place, period, label, final_mark FROM journal "
                                              "WHERE id = ? WITH LOCK"));
    q.bindValue(0, id);
    run(q);
    if (!q.next())
        return std::nullopt;
    Locked e;
    e.when = q.value(0).toDateTime();
    QStringList parts;
    // Kind, place and period, skipping the empty ones: 'A', '' and '2025 г.' give 'A, 2025 г.'.
    for (int i = 1; i <= 3; ++i) {
        if (!q.value(i).toString().isEmpty())
            parts << q.value(i).toString();
    }
    e.text = parts.join(QStringLiteral(", "));
    e.label = q.value(4).toString();
    e.finalMark = q.value(5).toInt() == 1;
    return e;
}

void log(QSqlDatabase& db, const QString& action, int id, const Locked& entry, const QString& oldValue,
         const QString& newValue)
{
    QSqlQuery q = prepared(
        db, QStringLiteral("INSERT INTO journal_log (id, happened, os_user, db_user, action, entry_id, entry_when, "
                           "entry_text, old_value, new_value) VALUES (NEXT VALUE FOR journal_log_seq, "
                           "CURRENT_TIMESTAMP(0), ?, CURRENT_USER, ?, ?, ?, ?, ?, ?)"));
    // The log's own id and time come from the statement itself. An empty old or new value is
    // stored as NULL.
    const QVariantList values{systemUser(),
                              action,
                              id,
                              entry.when,
                              entry.text,
                              oldValue.isEmpty() ? QVariant() : QVariant(oldValue),
                              newValue.isEmpty() ? QVariant() : QVariant(newValue)};
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    run(q);
}

QString entryName(const Locked& e)
{
    return QStringLiteral("«%1» от %2").arg(e.text, e.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

Error gone()
{
    return Error(QStringLiteral("Расчет удален из журнала (возможно, на другом рабочем месте). Обновите список."));
}

} // namespace

void setLabel(QSqlDatabase& db, int id, const QString& label)
{
    // The length is checked before trimming, so surrounding spaces count toward maxLabelLength.
    if (label.size() > maxLabelLength)
        throw Error(QStringLiteral("Метка длиннее %1 знаков: сократите ее.").arg(maxLabelLength));
    const QString trimmed = label.trimmed();
    inTransaction(db, [&] {
        const std::optional<Locked> e = lockEntry(db, id);
        if (!e)
            throw gone();
        if (e->finalMark)
            throw Error(QStringLiteral("Расчет %1 отмечен как окончательный: метку можно изменить, только сняв "
                                       "отметку «Окончательный».")
                            .arg(entryName(*e)));
        // Compared after trimming: ' x ' equals a stored 'x', and nothing is written or logged.
        if (e->label == trimmed)
            return;
        // search_text contains the label, so the whole entry is read again to rebuild it with the
        // new label.
        std::optional<Snapshot> s = read(db, id);
        s->label = trimmed;
        QSqlQuery q = prepared(db, QStringLiteral("UPDATE journal SET label = ?, search_text = ? WHERE id = ?"));
        q.bindValue(0, trimmed.isEmpty() ? QVariant() : QVariant(trimmed));
        q.bindValue(1, searchText(*s));
        q.bindValue(2, id);
        run(q);
        log(db, QStringLiteral("метка"), id, *e, e->label, trimmed);
    });
}

void remove(QSqlDatabase& db, const QList<int>& ids)
{
    if (ids.isEmpty())
        return;
    // A missing or final entry throws out of the transaction's body, stopping at that id.
    inTransaction(db, [&] {
        QSqlQuery q = prepared(db, QStringLiteral("DELETE FROM journal WHERE id = ?"));
        for (int id : ids) {
            const std::optional<Locked> e = lockEntry(db, id);
            if (!e)
                throw gone();
            if (e->finalMark)
                throw Error(QStringLiteral("Расчет %1 отмечен как окончательный: удалить его можно, только сняв "
                                           "отметку «Окончательный». Ничего не удалено.")
                                .arg(entryName(*e)));
            q.bindValue(0, id);
            run(q);
            // The deleted entry's label goes to the log as the old value.
            log(db, QStringLiteral("удален"), id, *e, e->label, QString());
        }
    });
}

void setFinal(QSqlDatabase& db, int id, bool finalMark)
{
    inTransaction(db, [&] {
        const std::optional<Locked> e = lockEntry(db, id);
        if (!e)
            throw gone();
        // Setting the state the entry already has changes nothing and logs nothing.
        if (e->finalMark == finalMark)
            return;
        QSqlQuery q = prepared(db, QStringLiteral("UPDATE journal SET final_mark = ? WHERE id = ?"));
        q.bindValue(0, finalMark ? 1 : 0);
        q.bindValue(1, id);
        run(q);
        // The action text alone tells which way the mark went; no old or new value is given.
        log(db, finalMark ? QStringLiteral("отмечен окончательным") : QStringLiteral("отметка снята"), id, *e,
            QString(), QString());
    });
}

QList<LogEntry> changeLog(QSqlDatabase& db)
{
    QSqlQuery q = prepared(db, QStringLiteral("SELECT happened, os_user, db_user, action, entry_id, entry_when, "
                                              "entry_text, old_value, new_value FROM journal_log ORDER BY id DESC"));
    run(q);
    QList<LogEntry> out;
    while (q.next()) {
        LogEntry e;
        e.happened = q.value(0).toDateTime();
        e.osUser = q.value(1).toString();
        e.dbUser = q.value(2).toString().trimmed();
        e.action = q.value(3).toString();
        e.entryId = q.value(4).toInt();
        e.entryWhen = q.value(5).toDateTime();
        e.entryText = q.value(6).toString();
        e.oldValue = q.value(7).toString();
        e.newValue = q.value(8).toString();
        out << e;
    }
    return out;
}

QString systemUser()
{
    // The user database, not $USER: the environment is the user's to set.
    const uid_t uid = geteuid();
    // sysconf returns -1 when it knows no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // The name is used only when the call succeeds and finds an entry; otherwise the log gets, for
    // example, 'uid 1000'.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("uid %1").arg(uid);
}

} // namespace drenolit::journal
