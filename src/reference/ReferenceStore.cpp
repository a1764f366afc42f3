/*
 * Reads the four reference tables from the database and writes a save back. Each page is loaded
 * with one query joined with its delivered table. rowAt turns every result row into cells through
 * the page's readers, with one TextPool per table sharing repeated texts; cities and
 * concentrations are then sorted in memory. Small queries supply kind names, pollutant ids,
 * concentration counts, text column limits and the current kind. save writes a list of TableDiffs
 * in one transaction: checkUnchanged first rejects rows that others changed, removed or added
 * meanwhile, then Writer and Batch run the statements in the order save sets out. Any exception
 * rolls the whole save back.
 */
#include "reference/ReferenceStore.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>

namespace drenolit::reference {

namespace {

// There is no ORDER BY here; tableOf sorts cities in memory. The columns follow the layout rowAt
// reads: the key, the data cells, source, note, then the delivered key (null for a row never
// delivered) and the delivered data cells.
const QString citiesSql =
    QStringLiteral("SELECT s.ref_id, s.subj, s.subj_name, s.Hd, s.Ht, s.Kq, s.Kt, s.ref_source, s.ref_note, "
                   "d.ref_id, d.subj, d.subj_name, d.Hd, d.Ht, d.Kq, d.Kt "
                   "FROM subjects s LEFT JOIN delivered_subjects d ON d.ref_id = s.ref_id");
const QString deliveredCitiesSql = QStringLiteral(
    "SELECT d.ref_id, d.subj, d.subj_name, d.Hd, d.Ht, d.Kq, d.Kt FROM delivered_subjects d ORDER BY d.subj, d.ref_id");

// Kinds and pollutants keep their ORDER BY, and tableOf leaves them in that order.
const QString kindsSql =
    QStringLiteral("SELECT o.obj_id, o.objtype, o.obj_name, o.ref_source, o.ref_note, d.obj_id, d.objtype, d.obj_name "
                   "FROM objects o LEFT JOIN delivered_objects d ON d.obj_id = o.obj_id ORDER BY o.obj_id");
const QString deliveredKindsSql =
    QStringLiteral("SELECT d.obj_id, d.objtype, d.obj_name FROM delivered_objects d ORDER BY d.obj_id");

// The pollutant name is not held in substance. It comes from DirWater by code, one row of it when
// several share the code.
const QString pollutantsSql = QStringLiteral(
    "SELECT s.subs_id, s.subs_code, (SELECT FIRST 1 w.name FROM DirWater w WHERE w.code1 = s.subs_code), "
    "s.specific, s.ref_source, s.ref_note, d.subs_id, d.subs_code, d.name, d.specific "
    "FROM substance s LEFT JOIN delivered_substance d ON d.subs_id = s.subs_id ORDER BY s.subs_id");
const QString deliveredPollutantsSql =
    QStringLiteral("SELECT d.subs_id, d.subs_code, d.name, d.specific FROM delivered_substance d ORDER BY d.subs_id");

// Shared by the plain concentration query and the one filtered by kind. The text ends in a blank
// so that a WHERE can be appended. Column 3 (phonov) is also read raw as the group sort key.
const QString concentrationColumns = QStringLiteral(
    "c.obj_id, c.subs_id, s.subs_code, c.phonov, c.min_conc, c.med_conc, c.max_conc, c.d_conc, c.t_conc, c.p_conc, "
    "c.ref_source, c.ref_note, d.subs_id, ds.subs_code, d.phonov, d.min_conc, d.med_conc, d.max_conc, d.d_conc, "
    "d.t_conc, d.p_conc "
    "FROM Concentration c LEFT JOIN substance s ON s.subs_id = c.subs_id "
    "LEFT JOIN delivered_concentration d ON d.obj_id = c.obj_id AND d.subs_id = c.subs_id "
    "LEFT JOIN delivered_substance ds ON ds.subs_id = d.subs_id ");
// Reads the delivered values of one kind only; loadDelivered binds the kind's id.
const QString deliveredConcentrationsSql = QStringLiteral(
    "SELECT d.obj_id, d.subs_id, ds.subs_code, d.phonov, d.min_conc, d.med_conc, d.max_conc, d.d_conc, d.t_conc, "
    "d.p_conc FROM delivered_concentration d LEFT JOIN delivered_substance ds ON ds.subs_id = d.subs_id "
    "WHERE d.obj_id = ? ORDER BY d.phonov, d.subs_id");

// Null reads as an empty cell, and blanks around a text are dropped.
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString number(const QVariant& v)
{
    return v.isNull() ? QString() : numberText(v.toDouble());
}

QString integer(const QVariant& v)
{
    return v.isNull() ? QString() : number::integerText(v.toLongLong());
}

QString yesNo(const QVariant& v)
{
    // Null counts as "нет" and any non-zero value as "да".
    return !v.isNull() && v.toInt() != 0 ? QStringLiteral("да") : QStringLiteral("нет");
}

// Values are bound by position in the order given. A statement that fails to prepare throws Error
// with the engine's text. A failed execution throws what Database::engineError makes of it.
QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(Database::errorText(q.lastError()));
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values.at(i));
    if (!q.exec())
        throw Database::engineError(q.lastError());
    return q;
}

// Reads `count` cells from column `first` with the readers given per page column.
using Reader = QString (*)(const QVariant&);

// The texts of the cells read, each held once: a big table repeats most of its values (the same
// concentrations, regions and sources in many rows), and a row of separate copies costs ten times
// more. A number repeated is written as text once.
class TextPool final
{
public:
    // An empty text skips the set. The returned string shares its data with the pooled one, so a
    // value seen a thousand times is held once.
    QString operator()(QString&& text)
    {
        if (text.isEmpty())
            return std::move(text);
        const auto it = m_texts.constFind(text);
        if (it != m_texts.cend())
            return *it;
        m_texts.insert(text);
        return std::move(text);
    }

    QString number(double value)
    {
        // Keyed by the double's bits, so 1.5 is formatted once however many cells hold it. 0.0 and
        // -0.0 have different bits and are separate entries.
        auto it = m_numbers.constFind(std::bit_cast<quint64>(value));
        if (it == m_numbers.cend())
            it = m_numbers.insert(std::bit_cast<quint64>(value), numberText(value));
        return it.value();
    }

private:
    QSet<QString> m_texts;
    QHash<quint64, QString> m_numbers;
};

// Non-null numbers go through pool.number, so each distinct value is formatted once. A null number
// goes through number() and comes out empty. Two extra places are reserved for source and note,
// which rowAt appends.
QStringList cellsOf(const QSqlQuery& q, int first, const std::vector<Reader>& readers, TextPool& pool)
{
    QStringList cells;
    cells.reserve(qsizetype(readers.size()) + 2);
    for (size_t i = 0; i < readers.size(); ++i) {
        const QVariant value = q.value(first + int(i));
        // This compares function pointers: only the number reader takes the pooled formatting
        // path.
        if (readers[i] == number && !value.isNull())
            cells << pool.number(value.toDouble());
        else
            cells << pool(readers[i](value));
    }
    return cells;
}

// One reader per data column of the page, in the window's order. For concentrations that is the
// code as text, the group as an integer, then six numbers.
const std::vector<Reader>& readersOf(Page page)
{
    static const std::vector<Reader> cities{text, text, number, number, number, number};
    static const std::vector<Reader> kinds{text, text};
    static const std::vector<Reader> pollutants{text, text, yesNo};
    static const std::vector<Reader> concentrations{text, integer, number, number, number, number, number, number};
    switch (page) {
    case Page::Cities:
        return cities;
    case Page::Kinds:
        return kinds;
    case Page::Pollutants:
        return pollutants;
    case Page::Concentrations:
        break;
    }
    return concentrations;
}

// An empty or unparsable cell is written as a typed null, not as zero.
QVariant dbNumber(const QString& cell)
{
    const auto value = parseNumber(cell);
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// An empty text is written as null.
QVariant dbText(const QString& cell)
{
    return cell.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cell);
}

QVariant dbInteger(const QString& cell)
{
    // toInt gives 0 for an empty or non-integer cell, so such a group is written as 0.
    return QVariant(cell.toInt());
}

// The engine sorts whole rows of their declared width, and the source and note columns hold
// thousands of letters: an ORDER BY over them moved tens of megabytes for 1,200 cities and
// gigabytes for every concentration. The rows are read unsorted and put in order here instead,
// as the engine would: nulls first, then the keys in turn.
struct SortKey final
{
    QString text;     // cities: the region
    qint64 first = 0; // concentrations: obj_id
    qint64 second = 0;
    qint64 third = 0;

    // Texts compare with QString::compare, which is case-sensitive. Equal texts fall through to
    // the three numbers in turn. Example: region "А" with id 5 comes before region "Б" with id 1.
    bool operator<(const SortKey& other) const
    {
        if (const int c = QString::compare(text, other.text); c != 0)
            return c < 0;
        return std::tie(first, second, third) < std::tie(other.first, other.second, other.third);
    }
};

// Null maps to the least qint64, so nulls sort first, as the engine sorts them.
qint64 sortNumber(const QVariant& v)
{
    return v.isNull() ? std::numeric_limits<qint64>::min() : v.toLongLong();
}

// keys must hold one key per row, index for index. Indices are sorted rather than rows, so each
// row moves only once. stable_sort keeps rows with equal keys in read order, and keys is emptied
// afterwards.
void sortRows(std::vector<Row>& rows, std::vector<SortKey>& keys)
{
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
    keys.clear();
}

} // namespace

ReferenceStore::ReferenceStore(Database& database) : m_db(database) {}

namespace {

// The % operator builds the text once, at start-up.
const QString concentrationsSql = QStringLiteral("SELECT ") % concentrationColumns;
// Without the delivered values the rows are read about twice as fast.
const QString bareConcentrationsSql =
    QStringLiteral("SELECT c.obj_id, c.subs_id, s.subs_code, c.phonov, c.min_conc, c.med_conc, c.max_conc, c.d_conc, "
                   "c.t_conc, c.p_conc, c.ref_source, c.ref_note, NULL FROM Concentration c "
                   "LEFT JOIN substance s ON s.subs_id = c.subs_id ");

// The stored rows of a page: of one kind's concentrations, or of every kind's when kindId is negative.
QSqlQuery pageRows(QSqlDatabase db, Page page, int kindId, bool withDelivered)
{
    switch (page) {
    case Page::Cities:
        return run(db, citiesSql);
    case Page::Kinds:
        return run(db, kindsSql);
    case Page::Pollutants:
        return run(db, pollutantsSql);
    case Page::Concentrations:
        break;
    }
    // withDelivered matters only for concentrations; the other pages always read their delivered
    // columns.
    const QString& sql = withDelivered ? concentrationsSql : bareConcentrationsSql;
    if (kindId < 0)
        return run(db, sql);
    // Example: kind 3 runs the same SELECT with WHERE c.obj_id = ? bound to 3.
    return run(db, sql % QStringLiteral("WHERE c.obj_id = ?"), {kindId});
}

int keyColumnsOf(Page page)
{
    return page == Page::Concentrations ? 2 : 1;
}

// The key of the row a query of pageRows stands on: (kindId, id).
qint64 keyAt(const QSqlQuery& q, Page page)
{
    // Example: obj_id 3 and subs_id 7 give (3 << 32) | 7. The low half goes through quint32, so a
    // negative id cannot spill into the high half. checkUnchanged builds the same value from a
    // Row.
    return page == Page::Concentrations ? (qint64(q.value(0).toInt()) << 32) | quint32(q.value(1).toInt())
                                        : qint64(quint32(q.value(0).toInt()));
}

// The row a query of pageRows stands on; its delivered cells only when asked for.
Row rowAt(const QSqlQuery& q, Page page, bool withDelivered, TextPool& pool)
{
    // Columns are read at fixed offsets: the key cells, n data cells, source and note, then at
    // keyColumns + n + 2 the delivered key, whose null means the row was never delivered, followed
    // by the delivered data cells. Source and note are appended after the data, so they are the
    // row's last two cells.
    const std::vector<Reader>& readers = readersOf(page);
    const int n = int(readers.size());
    const int keyColumns = keyColumnsOf(page);
    Row row;
    if (page == Page::Concentrations) {
        row.kindId = q.value(0).toInt();
        row.id = q.value(1).toInt();
    } else {
        row.id = q.value(0).toInt();
    }
    row.cells = cellsOf(q, keyColumns, readers, pool);
    row.cells << pool(text(q.value(keyColumns + n))) << pool(text(q.value(keyColumns + n + 1)));
    if (withDelivered && !q.value(keyColumns + n + 2).isNull())
        row.delivered = cellsOf(q, keyColumns + n + 3, readers, pool);
    return row;
}

// Every row of a query of pageRows, in the order the window shows them.
// Every this many rows a long read tells that it goes on.
constexpr int rowsBetweenProgress = 4096;

void stillWanted(const Progress& progress, qint64 rows, qint64 total = 0)
{
    // Only every 4,096th row asks the callback. A false answer throws Cancelled out of the read.
    if (progress && rows % rowsBetweenProgress == 0 && !progress(0, total))
        throw Cancelled{};
}

Table tableOf(QSqlQuery& q, Page page, bool withDelivered, const Progress& progress = {})
{
    Table table;
    table.page = page;
    // One pool serves the whole table, so a text repeated across its rows is held once.
    TextPool pool;
    // Kinds and pollutants already come ordered from the SQL; only cities and concentrations are
    // sorted here.
    const bool sorted = page == Page::Cities || page == Page::Concentrations;
    std::vector<SortKey> keys;
    while (q.next()) {
        Row row = rowAt(q, page, withDelivered, pool);
        // Cities by region and id; concentrations by kind, group and pollutant.
        if (page == Page::Cities)
            keys.push_back({row.cells.value(city::region), 0, row.id, 0});
        else if (sorted)
            keys.push_back({{}, row.kindId, sortNumber(q.value(3)), row.id});
        table.rows.push_back(std::move(row));
        stillWanted(progress, qint64(table.rows.size()));
    }
    if (sorted)
        sortRows(table.rows, keys);
    return table;
}

} // namespace

Table ReferenceStore::load(Page page, int kindId)
{
    // kindId is clamped at 0, so a negative value never reads every kind's concentrations here.
    // The other pages ignore it.
    QSqlQuery q = pageRows(m_db.connection(), page, std::max(kindId, 0), true);
    return tableOf(q, page, true);
}

Table ReferenceStore::loadAllConcentrations(bool withDelivered, const Progress& progress)
{
    // kindId -1 selects every kind.
    QSqlQuery q = pageRows(m_db.connection(), Page::Concentrations, -1, withDelivered);
    return tableOf(q, Page::Concentrations, withDelivered, progress);
}

Table ReferenceStore::loadDelivered(Page page, int kindId)
{
    Table table;
    table.page = page;
    const std::vector<Reader>& readers = readersOf(page);
    QSqlQuery q = [&] {
        switch (page) {
        case Page::Cities:
            return run(m_db.connection(), deliveredCitiesSql);
        case Page::Kinds:
            return run(m_db.connection(), deliveredKindsSql);
        case Page::Pollutants:
            return run(m_db.connection(), deliveredPollutantsSql);
        case Page::Concentrations:
            break;
        }
        // Only the concentrations query takes a kind; the other pages read their whole delivered
        // table.
        return run(m_db.connection(), deliveredConcentrationsSql, {kindId});
    }();
    const int keyColumns = keyColumnsOf(page);
    TextPool pool;
    while (q.next()) {
        Row row;
        row.kindId = page == Page::Concentrations ? q.value(0).toInt() : 0;
        row.id = q.value(keyColumns - 1).toInt();
        row.cells = cellsOf(q, keyColumns, readers, pool);
        // delivered is copied before the two empty source and note cells are appended, so it holds
        // the data cells only.
        row.delivered = row.cells;
        row.cells << QString() << QString();
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::optional<ReadMark> ReferenceStore::readMark()
{
    // Any Error gives nullopt, and the save then scans the concentration rows instead of trusting
    // the mark.
    try {
        QSqlQuery q =
            run(m_db.connection(), QStringLiteral("SELECT MON$OLDEST_ACTIVE, (SELECT COUNT(*) FROM Concentration), "
                                                  "(SELECT COUNT(*) FROM substance) FROM MON$DATABASE"));
        if (!q.next())
            return std::nullopt;
        return ReadMark{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    } catch (const Error&) {
        return std::nullopt;
    }
}

// True when Concentration and substance hold the rows they held at the mark, none of them written
// since: the rows need not be read again to know they are as read then.
bool ReferenceStore::untouchedSince(const ReadMark& mark)
{
    // Example: the mark has oldestActive 500 and 9,000 concentrations. With 9,000 rows now and a
    // newest record version of 480, the check passes. A row rewritten by transaction 510, or one
    // row fewer, makes it fail. An empty table has a null MAX, which passes. Any Error answers
    // false, so the rows are scanned.
    try {
        QSqlQuery q =
            run(m_db.connection(),
                QStringLiteral("SELECT (SELECT COUNT(*) FROM Concentration), (SELECT "
                               "MAX(RDB$RECORD_VERSION) FROM Concentration), (SELECT COUNT(*) FROM "
                               "substance), (SELECT MAX(RDB$RECORD_VERSION) FROM substance) FROM RDB$DATABASE"));
        if (!q.next())
            return false;
        const auto older = [&mark](const QVariant& newest) {
            return newest.isNull() || newest.toLongLong() < mark.oldestActive;
        };
        return q.value(0).toLongLong() == mark.concentrations && older(q.value(1)) &&
               q.value(2).toLongLong() == mark.pollutants && older(q.value(3));
    } catch (const Error&) {
        return false;
    }
}

std::vector<KindName> ReferenceStore::kinds()
{
    std::vector<KindName> result;
    // Names are trimmed, and the list comes in obj_id order.
    QSqlQuery q = run(m_db.connection(), QStringLiteral("SELECT obj_id, obj_name FROM objects ORDER BY obj_id"));
    while (q.next())
        result.push_back({q.value(0).toInt(), text(q.value(1))});
    return result;
}

QHash<QString, int> ReferenceStore::pollutantIds()
{
    QHash<QString, int> result;
    // Codes are trimmed. The rows come by subs_id and the first of a code is kept, so a code
    // shared by several substances maps to the lowest subs_id.
    QSqlQuery q = run(m_db.connection(), QStringLiteral("SELECT subs_code, subs_id FROM substance ORDER BY subs_id"));
    while (q.next()) {
        const QString code = text(q.value(0));
        if (!result.contains(code))
            result.insert(code, q.value(1).toInt());
    }
    return result;
}

QHash<int, int> ReferenceStore::concentrationCounts(Page page)
{
    QHash<int, int> result;
    // The kinds page counts by obj_id and any other page by subs_id. An id with no concentrations
    // gets no entry.
    QSqlQuery q =
        run(m_db.connection(), page == Page::Kinds
                                   ? QStringLiteral("SELECT obj_id, COUNT(*) FROM Concentration GROUP BY obj_id")
                                   : QStringLiteral("SELECT subs_id, COUNT(*) FROM Concentration GROUP BY subs_id"));
    while (q.next())
        result.insert(q.value(0).toInt(), q.value(1).toInt());
    return result;
}

QList<TextLimit> ReferenceStore::limits(Page page)
{
    // The text columns' widths are read once per store and cached in m_limits under
    // "TABLE.COLUMN". Only varchar and fixed char columns are kept. A UTF-8 column's limit is
    // counted in characters, any other in bytes, and the second field says which.
    if (m_limits.isEmpty()) {
        QSqlQuery q =
            run(m_db.connection(),
                QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_LENGTH, "
                               "f.RDB$CHARACTER_LENGTH, COALESCE(f.RDB$CHARACTER_SET_ID, 0), f.RDB$FIELD_TYPE "
                               "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
                               "rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME IN ('SUBJECTS', 'OBJECTS', "
                               "'SUBSTANCE', 'DIRWATER', 'CONCENTRATION')"));
        while (q.next()) {
            constexpr int varchar = 37, fixedChar = 14, utf8 = 4;
            const int type = q.value(5).toInt();
            if (type != varchar && type != fixedChar)
                continue;
            const bool characters = q.value(4).toInt() == utf8;
            m_limits.insert(q.value(0).toString() + u'.' + q.value(1).toString(),
                            TextLimit{characters ? q.value(3).toInt() : q.value(2).toInt(), !characters});
        }
    }
    // A column not in the cache gives a default TextLimit.
    const auto limit = [this](const char* column) { return m_limits.value(QString::fromLatin1(column)); };
    // Gives the smaller of two positive limits; a limit of 0 or less does not count. Example: 10
    // and 8 give 8, and 0 and 8 also give 8.
    const auto tighter = [](TextLimit a, TextLimit b) {
        if (a.units <= 0)
            return b;
        return b.units > 0 && b.units < a.units ? b : a;
    };
    QList<TextLimit> result;
    // One entry per page column, in the page's column order, with an empty limit for each non-text
    // column. A pollutant code is held in both substance and DirWater, so it must fit the tighter
    // of the two.
    switch (page) {
    case Page::Cities:
        result = {limit("SUBJECTS.SUBJ"),       limit("SUBJECTS.SUBJ_NAME"), {}, {}, {}, {},
                  limit("SUBJECTS.REF_SOURCE"), limit("SUBJECTS.REF_NOTE")};
        break;
    case Page::Kinds:
        result = {limit("OBJECTS.OBJTYPE"), limit("OBJECTS.OBJ_NAME"), limit("OBJECTS.REF_SOURCE"),
                  limit("OBJECTS.REF_NOTE")};
        break;
    case Page::Pollutants:
        result = {tighter(limit("SUBSTANCE.SUBS_CODE"), limit("DIRWATER.CODE1")),
                  limit("DIRWATER.NAME"),
                  {},
                  limit("SUBSTANCE.REF_SOURCE"),
                  limit("SUBSTANCE.REF_NOTE")};
        break;
    case Page::Concentrations:
        // Eight data columns, then source and note.
        result = {{}, {}, {}, {}, {}, {}, {}, {}, limit("CONCENTRATION.REF_SOURCE"), limit("CONCENTRATION.REF_NOTE")};
        break;
    }
    return result;
}

KindName ReferenceStore::currentKind()
{
    // The current kind is the temp row with id 1. Without that row an empty KindName is returned.
    QSqlQuery q = run(m_db.connection(), QStringLiteral("SELECT obj_id, obj_name FROM temp WHERE id = 1"));
    if (!q.next())
        return {};
    return {q.value(0).toInt(), text(q.value(1))};
}

namespace {

// The prepared statements of one save, on the connection inside its transaction.
class Writer final
{
public:
    // Each SQL text is prepared once per Writer and reused for every row of the save.
    explicit Writer(QSqlDatabase db) : m_db(std::move(db)) {}

    void exec(const QString& sql, const QVariantList& values)
    {
        QSqlQuery& q = prepared(sql);
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bindValue(int(i), values.at(i));
        if (!q.exec())
            throw Database::engineError(q.lastError());
    }

    // Gives the count from the last execution of that statement, so it must follow that
    // statement's exec.
    int rowsAffected(const QString& sql) { return prepared(sql).numRowsAffected(); }

    // The next id of a table from its sequence, never one given before. Rows inserted with ids of
    // their own by other means first move the sequence past them.
    int nextId(const QString& sequence, const QString& highestSql)
    {
        if (!m_caughtUp.contains(sequence)) {
            QSqlQuery top = run(m_db, highestSql);
            const qint64 highest = top.next() ? top.value(0).toLongLong() : 0;
            QSqlQuery current = run(m_db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(sequence));
            const qint64 now = current.next() ? current.value(0).toLongLong() : 0;
            // Example: with highest id 120 and the sequence at 100, the sequence moves by 20, so
            // the next value is 121. This happens once per sequence per Writer.
            if (highest > now)
                run(m_db, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(sequence).arg(highest - now));
            m_caughtUp.insert(sequence);
        }
        // The sequence name is part of the text, so these statements go through run rather than
        // the cache.
        QSqlQuery q = run(m_db, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(sequence));
        if (!q.next())
            throw Error(QStringLiteral("Не удалось получить новый ключ строки справочника."));
        return q.value(0).toInt();
    }

    QSqlDatabase& db() { return m_db; }

private:
    QSqlQuery& prepared(const QString& sql)
    {
        auto it = m_queries.find(sql);
        if (it == m_queries.end()) {
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                throw Error(Database::errorText(q.lastError()));
            it = m_queries.insert(sql, q);
        }
        return it.value();
    }

    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_queries;
    QSet<QString> m_caughtUp;
};

// Rows of one statement sent several at a time, as an EXECUTE BLOCK of copies of it: the engine is
// called once per block instead of once per row, which halves the writing of a big import.
class Batch final
{
public:
    // The statement names its values :column, each declared as the Concentration column of that name
    // and given in the order of `columns`.
    Batch(Writer& writer, const QStringList& columns, const QString& statement, int rowsPerBlock)
        : m_writer(writer), m_columns(columns), m_statement(statement), m_rowsPerBlock(std::max(rowsPerBlock, 1))
    {}
    // A Batch holds a reference to its Writer and its pending values, and it is neither copied nor
    // moved.
    Q_DISABLE_COPY_MOVE(Batch)

    void add(const QVariantList& values)
    {
        // Values are appended flat, and the block binds them by position, row after row.
        m_pending << values;
        if (++m_rows == m_rowsPerBlock)
            flush();
    }

    // The owner must call flush after the last add, or up to rowsPerBlock - 1 rows stay unwritten.
    void flush()
    {
        if (m_rows == 0)
            return;
        m_writer.exec(blockOf(m_rows), m_pending);
        m_pending.clear();
        m_rows = 0;
    }

private:
    const QString& blockOf(int rows)
    {
        // Block texts are cached by row count. Example: two rows of the DELETE with columns obj_id
        // and subs_id declare inputs v0_obj_id, v0_subs_id, v1_obj_id and v1_subs_id, typed like
        // the Concentration columns, and repeat the DELETE once with :v0_… names and once with
        // :v1_… names.
        auto it = m_blocks.find(rows);
        if (it == m_blocks.end()) {
            QStringList declared;
            QString body;
            static const QRegularExpression name(QStringLiteral(":(\\w+)"));
            for (int k = 0; k < rows; ++k) {
                for (const QString& c : m_columns)
                    declared << QStringLiteral("v%1_%2 TYPE OF COLUMN Concentration.%2 = ?").arg(k).arg(c);
                // Each :name in the statement becomes :v<k>_name in its k-th copy.
                body += QString(m_statement).replace(name, QStringLiteral(":v%1_\\1").arg(k)) + QStringLiteral(";\n");
            }
            it = m_blocks
                     .emplace(rows, QStringLiteral("EXECUTE BLOCK (") + declared.join(QStringLiteral(", ")) +
                                        QStringLiteral(") AS BEGIN\n") + body + QStringLiteral("END"))
                     .first;
        }
        return it->second;
    }

    Writer& m_writer;
    QStringList m_columns;
    QString m_statement;
    int m_rowsPerBlock;
    QVariantList m_pending;
    int m_rows = 0;
    std::map<int, QString> m_blocks;
};

// Values go as the id followed by cityValues, in the column order written here.
const QString insertCity = QStringLiteral(
    "INSERT INTO subjects (ref_id, subj, subj_name, Hd, Ht, Kq, Kt, ref_source, ref_note) VALUES (?,?,?,?,?,?,?,?,?)");
const QString updateCity = QStringLiteral(
    "UPDATE subjects SET subj = ?, subj_name = ?, Hd = ?, Ht = ?, Kq = ?, Kt = ?, ref_source = ?, ref_note = ? "
    "WHERE ref_id = ?");
const QString deleteCity = QStringLiteral("DELETE FROM subjects WHERE ref_id = ?");

const QString insertKind =
    QStringLiteral("INSERT INTO objects (obj_id, objtype, obj_name, ref_source, ref_note) VALUES (?,?,?,?,?)");
const QString updateKind =
    QStringLiteral("UPDATE objects SET objtype = ?, obj_name = ?, ref_source = ?, ref_note = ? WHERE obj_id = ?");
const QString deleteKind = QStringLiteral("DELETE FROM objects WHERE obj_id = ?");

const QString insertPollutant =
    QStringLiteral("INSERT INTO substance (subs_id, subs_code, specific, ref_source, ref_note) VALUES (?,?,?,?,?)");
const QString updatePollutant =
    QStringLiteral("UPDATE substance SET subs_code = ?, specific = ?, ref_source = ?, ref_note = ? WHERE subs_id = ?");
const QString deletePollutant = QStringLiteral("DELETE FROM substance WHERE subs_id = ?");
// A pollutant's name lives in DirWater under its code, so renaming the code moves the name row
// with it.
const QString updateName = QStringLiteral("UPDATE DirWater SET code1 = ?, name = ? WHERE code1 = ?");
const QString insertName = QStringLiteral("INSERT INTO DirWater (code1, name) VALUES (?,?)");
// The name row is deleted only when no substance still has that code.
const QString deleteName = QStringLiteral(
    "DELETE FROM DirWater WHERE code1 = ? AND NOT EXISTS (SELECT 1 FROM substance WHERE subs_code = DirWater.code1)");

// The values of a concentration row, in the order of concentrationValues().
const QStringList concentrationColumnNames{
    QStringLiteral("phonov"),   QStringLiteral("min_conc"),   QStringLiteral("med_conc"),
    QStringLiteral("max_conc"), QStringLiteral("d_conc"),     QStringLiteral("t_conc"),
    QStringLiteral("p_conc"),   QStringLiteral("ref_source"), QStringLiteral("ref_note")};
// Block values follow concentrationKey + concentrationColumnNames for inserts and the reverse for
// updates, matching the lists that save builds.
const QStringList concentrationKey{QStringLiteral("obj_id"), QStringLiteral("subs_id")};
const QString insertConcentration = QStringLiteral(
    "INSERT INTO Concentration (obj_id, subs_id, phonov, min_conc, med_conc, max_conc, d_conc, t_conc, p_conc, "
    "ref_source, ref_note) VALUES (:obj_id, :subs_id, :phonov, :min_conc, :med_conc, :max_conc, :d_conc, :t_conc, "
    ":p_conc, :ref_source, :ref_note)");
const QString updateConcentration = QStringLiteral(
    "UPDATE Concentration SET phonov = :phonov, min_conc = :min_conc, med_conc = :med_conc, max_conc = :max_conc, "
    "d_conc = :d_conc, t_conc = :t_conc, p_conc = :p_conc, ref_source = :ref_source, ref_note = :ref_note "
    "WHERE obj_id = :obj_id AND subs_id = :subs_id");
const QString deleteConcentration =
    QStringLiteral("DELETE FROM Concentration WHERE obj_id = :obj_id AND subs_id = :subs_id");

QVariantList cityValues(const Row& r)
{
    // Region and name go as texts even when empty. The four numbers, source and note become nulls
    // when empty.
    const QStringList& c = r.cells;
    return {c.value(city::region),       c.value(city::name),         dbNumber(c.value(city::hd)),
            dbNumber(c.value(city::ht)), dbNumber(c.value(city::kq)), dbNumber(c.value(city::kt)),
            dbText(c.value(6)),          dbText(c.value(7))};
}

QVariantList kindValues(const Row& r)
{
    const QStringList& c = r.cells;
    return {c.value(kind::territory), c.value(kind::name), dbText(c.value(2)), dbText(c.value(3))};
}

QVariantList pollutantValues(const Row& r)
{
    // The name is left out because it is written to DirWater separately. Only "да" gives 1.
    const QStringList& c = r.cells;
    return {c.value(pollutant::code), QVariant(c.value(pollutant::specific) == u"да" ? 1 : 0), dbText(c.value(3)),
            dbText(c.value(4))};
}

QVariantList concentrationValues(const Row& r)
{
    // Neither the key nor the code is here; save appends the kind and subs_id.
    const QStringList& c = r.cells;
    return {dbInteger(c.value(conc::group)),
            dbNumber(c.value(conc::min)),
            dbNumber(c.value(conc::mean)),
            dbNumber(c.value(conc::max)),
            dbNumber(c.value(conc::rain)),
            dbNumber(c.value(conc::melt)),
            dbNumber(c.value(conc::washing)),
            dbText(c.value(8)),
            dbText(c.value(9))};
}

QString highest(QStringView column, QStringView table, QStringView delivered)
{
    // Gives the larger of the highest ids in a table and in its delivered table, or 0 when both
    // are empty, so a new id clashes with neither.
    return QStringLiteral("SELECT MAXVALUE(COALESCE((SELECT MAX(%1) FROM %2), 0), COALESCE((SELECT MAX(%1) FROM %3), "
                          "0)) FROM RDB$DATABASE")
        .arg(column, table, delivered);
}

} // namespace

// Reads, inside the save's transaction, the rows the save changes or removes as they are now. The
// rows go by as they are read: only those the save touches are turned into cells and compared.
void ReferenceStore::checkUnchanged(const std::vector<TableDiff>& diffs, const Progress& progress)
{
    qint64 total = 0;
    for (const TableDiff& d : diffs)
        total += d.size();
    qint64 scanned = 0;
    // Builds the same (kindId, id) key that keyAt reads from a query.
    const auto key = [](const Row& r) { return (qint64(r.kindId) << 32) | quint32(r.id); };
    QStringList conflicts;
    QHash<int, QString> kindNames;
    for (const KindName& k : kinds())
        kindNames.insert(k.id, k.name);
    for (const TableDiff& d : diffs) {
        if (d.isEmpty())
            continue;
        // Concentrations read at a mark that nothing has overtaken need no scan, and their rows
        // count as done.
        if (d.page == Page::Concentrations && d.read && untouchedSince(*d.read)) {
            scanned += d.size();
            continue;
        }
        // The rows leaving as the save found them, and whether they are still so.
        QHash<qint64, const Row*> leaving;
        leaving.reserve(qsizetype(d.changed.size() + d.removed.size()));
        for (const auto& [old, r] : d.changed)
            leaving.insert(key(old), &old);
        for (const Row& r : d.removed)
            leaving.insert(key(r), &r);
        // unchanged gets an entry for each leaving row found now: true when its cells, source and
        // note included, are as the save found them.
        QHash<qint64, bool> unchanged;
        unchanged.reserve(leaving.size());
        // A row added here that someone else has added meanwhile would be there twice.
        QHash<qint64, size_t> addedById;
        QHash<QString, size_t> addedByName;
        for (size_t i = 0; i < d.added.size(); ++i) {
            // Added rows that have an id are also matched by (kindId, id); for concentrations that
            // id is the pollutant's subs_id.
            if (d.added[i].id != 0)
                addedById.insert(key(d.added[i]), i);
            addedByName.insert(naturalKey(d.page, d.added[i]), i);
        }
        // Keyed by the added row's index, so messages follow the diff's order and a row found
        // twice is reported once.
        std::map<size_t, QString> addedMeanwhile;

        QSet<int> kinds;
        if (d.page == Page::Concentrations) {
            for (const auto& [old, r] : d.changed)
                kinds.insert(old.kindId);
            for (const Row& r : d.removed)
                kinds.insert(r.kindId);
            for (const Row& r : d.added)
                kinds.insert(r.kindId);
        }
        std::vector<int> queries;
        // Up to 20 kinds are read with one query each. More kinds, or any other page, are read as
        // the whole table in one query.
        if (d.page != Page::Concentrations || kinds.size() > 20)
            queries.push_back(-1);
        else
            queries.assign(kinds.cbegin(), kinds.cend());
        TextPool pool;
        for (int kindId : queries) {
            QSqlQuery q = pageRows(m_db.connection(), d.page, kindId, false);
            while (q.next()) {
                stillWanted(progress, ++scanned, total);
                const qint64 k = keyAt(q, d.page);
                if (const auto it = leaving.constFind(k); it != leaving.cend()) {
                    // Only the rows the save touches are built into cells.
                    unchanged.insert(k, rowAt(q, d.page, false, pool).cells == it.value()->cells);
                    continue;
                }
                // With nothing added, the remaining rows are passed over without building their
                // cells.
                if (addedById.isEmpty() && addedByName.isEmpty())
                    continue;
                if (const auto it = addedById.constFind(k); it != addedById.cend()) {
                    addedMeanwhile.emplace(it.value(), describe(d.page, d.added[it.value()], kindNames));
                    continue;
                }
                // A row found by its natural key is described as it is now.
                const Row now = rowAt(q, d.page, false, pool);
                if (const auto it = addedByName.constFind(naturalKey(d.page, now)); it != addedByName.cend())
                    addedMeanwhile.emplace(it.value(), describe(d.page, now, kindNames));
            }
        }
        // A leaving row not met in the scan was deleted, and one met with other cells was changed.
        const auto compare = [&](const Row& old) {
            const auto it = unchanged.constFind(key(old));
            const QString what = pageTitle(d.page) + QStringLiteral(": ") + describe(d.page, old, kindNames);
            if (it == unchanged.cend())
                conflicts << what + QStringLiteral(" — удалена другим пользователем");
            else if (!it.value())
                conflicts << what + QStringLiteral(" — изменена другим пользователем");
        };
        for (const auto& [old, r] : d.changed)
            compare(old);
        for (const Row& r : d.removed)
            compare(r);
        for (const auto& [index, what] : addedMeanwhile)
            conflicts << pageTitle(d.page) + QStringLiteral(": ") + what +
                             QStringLiteral(" — добавлена другим пользователем");
    }
    // All conflicts of all diffs go out in one Conflict, which save's catch turns into a rollback.
    if (!conflicts.isEmpty())
        throw Conflict{conflicts};
}

void ReferenceStore::save(const std::vector<TableDiff>& diffs, const Progress& progress)
{
    qsizetype total = 0;
    for (const TableDiff& d : diffs)
        total += d.size();
    qsizetype done = 0;
    const auto step = [&] {
        ++done;
        // Progress is asked every 256 rows and at the last row. A false answer throws Cancelled,
        // which the catch below turns into a rollback.
        if (progress && (done % 256 == 0 || done == total) && !progress(done, total))
            throw Cancelled{};
    };
    const auto ofPage = [&diffs](Page page) {
        std::vector<const TableDiff*> result;
        for (const TableDiff& d : diffs) {
            if (d.page == page)
                result.push_back(&d);
        }
        return result;
    };

    // A block's values must stay within the engine's 64 KB message: the texts take their full width.
    const QList<TextLimit> concentrationLimits = limits(Page::Concentrations);
    // Each text column adds its limit, times four when the limit is in characters, plus 2; the 128
    // covers the rest. Example: UTF-8 source and note of 1,000 characters each give about 8,150
    // bytes, and 49,152 / 8,150 gives 6 rows a block. The result is kept between 1 and 16.
    qint64 rowBytes = 128;
    for (const TextLimit& l : concentrationLimits)
        rowBytes += qint64(l.units) * (l.bytes ? 1 : 4) + 2;
    const int rowsPerBlock = int(std::clamp<qint64>(48 * 1024 / rowBytes, 1, 16));

    QSqlDatabase db = m_db.connection();
    if (!db.transaction())
        throw Error(Database::errorText(db.lastError()));
    try {
        // Conflicts are looked for inside the transaction, just before anything is written.
        checkUnchanged(diffs, progress);
        Writer w(db);
        // Concentrations go first, so that kinds and pollutants they referred to may go after them.
        for (const TableDiff* d : ofPage(Page::Concentrations)) {
            Batch removed(w, concentrationKey, deleteConcentration, rowsPerBlock);
            for (const Row& r : d->removed) {
                removed.add({r.kindId, r.id});
                step();
            }
            // flush writes the last partial block.
            removed.flush();
        }
        for (const TableDiff* d : ofPage(Page::Pollutants)) {
            for (const auto& [old, r] : d->changed) {
                w.exec(updatePollutant, pollutantValues(r) << r.id);
                // The DirWater row is renamed from the old code. When no row has that code, a name
                // row is inserted.
                w.exec(updateName, {r.cells.value(pollutant::code), r.cells.value(pollutant::name),
                                    old.cells.value(pollutant::code)});
                if (w.rowsAffected(updateName) == 0)
                    w.exec(insertName, {r.cells.value(pollutant::code), r.cells.value(pollutant::name)});
                step();
            }
            for (const Row& r : d->added) {
                // A row that already has an id keeps it. Otherwise the id comes from the sequence,
                // moved past both substance and delivered_substance.
                const int id = r.id != 0 ? r.id
                                         : w.nextId(QStringLiteral("ref_substance_seq"),
                                                    highest(u"subs_id", u"substance", u"delivered_substance"));
                w.exec(insertPollutant, QVariantList{id} << pollutantValues(r));
                // Setting code1 to itself updates the name of an existing row; 0 rows affected
                // means there was none.
                w.exec(updateName, {r.cells.value(pollutant::code), r.cells.value(pollutant::name),
                                    r.cells.value(pollutant::code)});
                if (w.rowsAffected(updateName) == 0)
                    w.exec(insertName, {r.cells.value(pollutant::code), r.cells.value(pollutant::name)});
                step();
            }
        }
        for (const TableDiff* d : ofPage(Page::Kinds)) {
            for (const auto& [old, r] : d->changed) {
                w.exec(updateKind, kindValues(r) << r.id);
                step();
            }
            for (const Row& r : d->added) {
                const int id = r.id != 0 ? r.id
                                         : w.nextId(QStringLiteral("ref_objects_seq"),
                                                    highest(u"obj_id", u"objects", u"delivered_objects"));
                w.exec(insertKind, QVariantList{id} << kindValues(r));
                step();
            }
        }
        // Cities are removed, changed and added in one pass.
        for (const TableDiff* d : ofPage(Page::Cities)) {
            for (const Row& r : d->removed) {
                w.exec(deleteCity, {r.id});
                step();
            }
            for (const auto& [old, r] : d->changed) {
                w.exec(updateCity, cityValues(r) << r.id);
                step();
            }
            for (const Row& r : d->added) {
                const int id = r.id != 0 ? r.id
                                         : w.nextId(QStringLiteral("ref_subjects_seq"),
                                                    highest(u"ref_id", u"subjects", u"delivered_subjects"));
                w.exec(insertCity, QVariantList{id} << cityValues(r));
                step();
            }
        }
        const auto concentrations = ofPage(Page::Concentrations);
        if (!concentrations.empty()) {
            // New rows name their pollutant by code: look it up after the pollutants are written.
            QHash<QString, int> ids;
            // Ordered by descending subs_id, so the last insert for a code, the lowest subs_id,
            // wins, as in pollutantIds. This read comes after the pollutants are written, so new
            // codes are found.
            QSqlQuery q = run(db, QStringLiteral("SELECT subs_code, subs_id FROM substance ORDER BY subs_id DESC"));
            while (q.next())
                ids.insert(text(q.value(0)), q.value(1).toInt());
            for (const TableDiff* d : concentrations) {
                Batch changed(w, concentrationColumnNames + concentrationKey, updateConcentration, rowsPerBlock);
                for (const auto& [old, r] : d->changed) {
                    // The values match concentrationColumnNames + concentrationKey: the data
                    // first, then kind and subs_id.
                    changed.add(concentrationValues(r) << r.kindId << r.id);
                    step();
                }
                changed.flush();
                Batch added(w, concentrationKey + concentrationColumnNames, insertConcentration, rowsPerBlock);
                for (const Row& r : d->added) {
                    const QString code = r.cells.value(conc::code);
                    // The lookup uses the cell's code as it stands. An unknown code throws Error,
                    // and the whole save rolls back.
                    const auto id = ids.constFind(code);
                    if (id == ids.cend())
                        throw Error(
                            QStringLiteral("Вещество с кодом «%1» не найдено в справочнике веществ.").arg(code));
                    // The subs_id comes from the lookup, not from r.id.
                    added.add(QVariantList{r.kindId, id.value()} << concentrationValues(r));
                    step();
                }
                added.flush();
            }
        }
        // Kinds and pollutants are removed last, after the concentrations that named them are
        // gone.
        for (const TableDiff* d : ofPage(Page::Kinds)) {
            for (const Row& r : d->removed) {
                w.exec(deleteKind, {r.id});
                step();
            }
        }
        for (const TableDiff* d : ofPage(Page::Pollutants)) {
            for (const Row& r : d->removed) {
                w.exec(deletePollutant, {r.id});
                // The name row goes with the code unless another substance keeps that code.
                w.exec(deleteName, {r.cells.value(pollutant::code)});
                step();
            }
        }
    } catch (...) {
        // Any exception, Conflict and Cancelled included, rolls back and is thrown on.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // The error is taken before the rollback, which could replace lastError.
        const Error error = Database::engineError(db.lastError());
        db.rollback();
        throw error;
    }
}

} // namespace drenolit::reference
