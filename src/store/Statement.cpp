/*
 * Wraps one catalogued SQL statement, running and reading it on a Database's connection. The
 * constructor rewrites :name placeholders into positional ones once; the set* calls store values
 * by lower-cased name, and bind() converts each value to its declared parameter type at every run.
 * open() fetches the whole result into memory, and next() moves a cursor over those rows, while
 * execute() runs statements that return no rows. Inside a transaction both reuse one prepared
 * query for as long as the transaction number stays the same, and aboutToChange/changed bracket
 * open(), close() and restore().
 */
#include "store/Statement.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/NumberText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <optional>

namespace drenolit {

namespace {

// Only ASCII letters and '_' start a placeholder name.
bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// Turns ":name" placeholders into '?' so that the driver binds by position; quoted literals are
// left alone.
void toPositional(const QString& sql, QString& out, QStringList& names)
{
    // For example, "WHERE id = :Id AND s = ':x'" becomes "WHERE id = ? AND s = ':x'" with names
    // ["id"]. A name used twice appears twice, so the i-th entry always matches the i-th '?'.
    out.reserve(sql.size());
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside a literal toggles twice, so the scan stays inside the literal.
        if (c == u'\'') {
            inQuote = !inQuote;
            out += c;
        } else if (!inQuote && c == u':' && i + 1 < sql.size() && isNameStart(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end)))
                ++end;
            names << sql.mid(i + 1, end - i - 1).toLower();
            out += u'?';
            // Leaves i on the last name character; the loop's ++i moves past it.
            i = end - 1;
        } else {
            out += c;
        }
    }
}

// A typed NULL, so the driver knows the type of an unset parameter.
QMetaType nullTypeOf(ParamType type)
{
    switch (type) {
    case ParamType::Text:
        return QMetaType(QMetaType::QString);
    case ParamType::Integer:
        return QMetaType(QMetaType::Int);
    case ParamType::Float:
        return QMetaType(QMetaType::Double);
    }
    return QMetaType(QMetaType::QString);
}

// Integer types only; Double and Float are handled separately by callers.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

Statement::Statement(Database& db, StatementId id, QObject* parent) : Statement(db, statementDef(id), parent) {}

Statement::Statement(Database& db, StatementDef def, QObject* parent) : QObject(parent), m_db(db), m_def(std::move(def))
{
    setObjectName(m_def.component);
    // Done once here; every run binds against m_positionalSql and m_placeholders.
    toPositional(m_def.sql, m_positionalSql, m_placeholders);
}

Statement::~Statement() = default;

// Unknown names throw at once. The key is lower-cased to match the names toPositional collected.
void Statement::setParam(const QString& name, QVariant value)
{
    if (!m_def.param(name))
        throw Error(QStringLiteral("%1: параметр «%2» не найден").arg(m_def.component, name));
    m_params.insert(name.toLower(), std::move(value));
}

void Statement::setText(const QString& name, const QString& value)
{
    setParam(name, value.isNull() ? QStringLiteral("") : value);
}

void Statement::setInteger(const QString& name, int value)
{
    setParam(name, value);
}

void Statement::setFloat(const QString& name, double value)
{
    setParam(name, value);
}

// An unset parameter binds as a typed NULL. Otherwise the stored value is converted to the
// declared type: Text from 5 gives "5", and Integer from 2.6 gives 3 through nearbyint.
QVariant Statement::boundValue(const ParamDef& param) const
{
    const QVariant v = m_params.value(param.name.toLower());
    const QVariant null(nullTypeOf(param.type));
    if (!v.isValid())
        return null;

    const bool isText = v.metaType().id() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    switch (param.type) {
    case ParamType::Text:
        if (isText)
            return text;
        if (v.metaType().id() == QMetaType::Double)
            return number::generalText(v.toDouble());
        return QString::number(v.toLongLong());
    case ParamType::Integer:
        if (isText) {
            // A text for a numeric column: empty is NULL, anything else must be a whole number.
            if (text.isEmpty())
                return null;
            return number::toInteger(text);
        }
        if (v.metaType().id() == QMetaType::Double)
            return static_cast<int>(std::nearbyint(v.toDouble()));
        return v.toInt();
    case ParamType::Float:
        if (isText) {
            if (text.isEmpty())
                return null;
            return number::toDecimal(text);
        }
        return v.toDouble();
    }
    return null;
}

// A fresh prepared query with the current values bound; a prepare failure goes through the
// Database's fail().
QSqlQuery Statement::prepared(QSqlDatabase& db) const
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(m_positionalSql))
        throw m_db.fail(q.lastError());
    bind(q);
    return q;
}

// The value for the i-th '?' is looked up by the i-th placeholder name, converted by boundValue.
void Statement::bind(QSqlQuery& q) const
{
    for (qsizetype i = 0; i < m_placeholders.size(); ++i) {
        const ParamDef* p = m_def.param(m_placeholders.at(i));
        Q_ASSERT(p);
        q.bindValue(static_cast<int>(i), boundValue(*p));
    }
}

void Statement::open()
{
    if (!m_def.select)
        throw Error(QStringLiteral("%1: команда не возвращает строк").arg(m_def.component));

    QStringList fields;
    QList<QList<QVariant>> rows;
    {
        // Outside a transaction, a query object per run: its transaction, and with it the snapshot,
        // ends with it. Inside one the snapshot is the transaction's, so the statement is prepared
        // once for all its runs there.
        QSqlDatabase db = m_db.connection();
        std::optional<QSqlQuery> own;
        QSqlQuery* query = nullptr;
        if (m_db.inTransaction()) {
            // A different transaction number means a new transaction, so the query is prepared
            // again; otherwise only the new values are bound.
            if (!m_inTransaction || m_preparedIn != m_db.transactionNumber()) {
                m_inTransaction.reset();
                m_inTransaction = std::make_unique<QSqlQuery>(prepared(db));
                m_preparedIn = m_db.transactionNumber();
            } else {
                bind(*m_inTransaction);
            }
            query = m_inTransaction.get();
        } else {
            own.emplace(prepared(db));
            query = &*own;
        }
        QSqlQuery& q = *query;
        if (!q.exec())
            throw m_db.fail(q.lastError());
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            fields << rec.fieldName(i);
        while (q.next()) {
            QList<QVariant> row;
            row.reserve(rec.count());
            for (int i = 0; i < rec.count(); ++i)
                row << q.value(i);
            rows << std::move(row);
        }
        // A fetch error also ends the loop above, so it is checked here rather than treated as the
        // end of the rows.
        if (q.lastError().isValid())
            throw m_db.fail(q.lastError());
        q.finish();
    }

    // State is replaced only after the whole fetch succeeded, so a failed open() leaves the
    // previous rows and position as they were.
    Q_EMIT aboutToChange();
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    m_open = true;
    // An empty result opens with no current row and the end already reached.
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    Q_EMIT changed();
}

Statement::Reading Statement::reading() const
{
    // A full copy, parameters included, that restore() can put back later.
    return Reading{m_params, m_open, m_eof, m_row, m_fields, m_rows};
}

void Statement::restore(Reading reading)
{
    Q_EMIT aboutToChange();
    m_params = std::move(reading.params);
    m_open = reading.open;
    m_eof = reading.eof;
    m_row = reading.row;
    m_fields = std::move(reading.fields);
    m_rows = std::move(reading.rows);
    Q_EMIT changed();
}

// Field names are kept; only the rows and the position are cleared.
void Statement::close()
{
    if (!m_open)
        return;
    Q_EMIT aboutToChange();
    m_open = false;
    m_eof = true;
    m_row = -1;
    m_rows.clear();
    Q_EMIT changed();
}

void Statement::next()
{
    if (!m_open || m_eof)
        return;
    // Past the last row the current row stays the last one; only the end mark changes.
    if (m_row + 1 < m_rows.size())
        ++m_row;
    else
        m_eof = true;
}

void Statement::execute()
{
    QSqlDatabase db = m_db.connection();
    // A lock wait that timed out becomes the busy error; any other failure goes through fail().
    const auto failed = [this](const LockWait& wait, const QSqlError& error) {
        return wait.gaveUp() ? Database::busyError() : m_db.fail(error);
    };
    if (!m_db.inTransaction()) {
        QSqlQuery q = prepared(db);
        // Constructed just before exec so that it covers only the execution itself.
        const LockWait wait(db);
        if (!q.exec())
            throw failed(wait, q.lastError());
        return;
    }
    // Same reuse rule as in open(): prepared once per transaction number.
    if (!m_inTransaction || m_preparedIn != m_db.transactionNumber()) {
        m_inTransaction.reset();
        m_inTransaction = std::make_unique<QSqlQuery>(prepared(db));
        m_preparedIn = m_db.transactionNumber();
    } else {
        bind(*m_inTransaction);
    }
    const LockWait wait(db);
    if (!m_inTransaction->exec())
        throw failed(wait, m_inTransaction->lastError());
}

// Case-insensitive; the first matching field wins, and -1 means none.
int Statement::fieldIndex(const QString& field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int Statement::requireField(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("%1: поле «%2» не найдено").arg(m_def.component, field));
    return i;
}

// Throws when closed or when the field is unknown; returns null when there is no current row, as
// after opening an empty result.
const QVariant* Statement::current(const QString& field) const
{
    if (!m_open)
        throw Error(QStringLiteral("%1: выборка закрыта").arg(m_def.component));
    const int i = requireField(field);
    if (m_row < 0 || m_row >= m_rows.size())
        return nullptr;
    return &m_rows.at(m_row).at(i);
}

// NULL gives "", Double and Float use generalText, integer types use integerText, and everything
// else uses QVariant's own text.
QString Statement::valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("");
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return number::generalText(v.toDouble());
    if (isNumber(v))
        return number::integerText(v.toLongLong());
    return v.toString();
}

QString Statement::fieldText(const QString& field) const
{
    const QVariant* v = current(field);
    return v ? valueText(*v) : QStringLiteral("");
}

// NULL, no row or empty text gives 0; a Double is rounded with nearbyint.
int Statement::fieldInteger(const QString& field) const
{
    const QVariant* v = current(field);
    if (!v || v->isNull())
        return 0;
    if (v->metaType().id() == QMetaType::QString) {
        const QString t = v->toString();
        return t.isEmpty() ? 0 : number::toInteger(t);
    }
    if (v->metaType().id() == QMetaType::Double)
        return static_cast<int>(std::nearbyint(v->toDouble()));
    return v->toInt();
}

double Statement::fieldFloat(const QString& field) const
{
    const QVariant* v = current(field);
    if (!v || v->isNull())
        return 0.0;
    if (v->metaType().id() == QMetaType::QString) {
        const QString t = v->toString();
        return t.isEmpty() ? 0.0 : number::toDecimal(t);
    }
    return v->toDouble();
}

// Out-of-range indexes give an invalid QVariant, which text() turns into "".
QVariant Statement::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows.at(row).at(field);
}

QString Statement::text(int row, int field) const
{
    return valueText(value(row, field));
}

} // namespace drenolit
