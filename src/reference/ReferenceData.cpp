/*
 * Defines the columns of the four reference pages, each ending with two optional provenance
 * columns, along with the text rules the pages share. These cover parsing numbers written with a
 * comma or a period, putting cells into canonical form, building each row's natural key and
 * description, and diffing a working table against the saved one. Rows of the two tables are
 * matched by the pair of kindId and id; a row with id 0 is always new. Column positions such as
 * sourceColumn and noteColumn are derived from the column lists, so they depend on the provenance
 * pair staying last.
 */
#include "reference/ReferenceData.h"

#include "store/NumberText.h"

#include <QHash>
#include <cmath>

namespace drenolit::reference {

namespace {

// Appending the source and note columns here keeps them as the last two columns on every page,
// which sourceColumn and noteColumn rely on.
QList<Column> withProvenance(QList<Column> columns)
{
    columns << Column{QStringLiteral("Источник (документ, таблица, дата)"), CellKind::OptionalText}
            << Column{QStringLiteral("Примечание"), CellKind::OptionalText};
    return columns;
}

QString lower(const QString& s)
{
    return s.trimmed().toLower();
}

// The kinds whose text canonical rewrites through parseNumber and numberText.
bool isNumeric(CellKind kind)
{
    return kind == CellKind::Layer || kind == CellKind::Kq || kind == CellKind::Kt || kind == CellKind::Concentration;
}

} // namespace

const QList<Column>& columns(Page page)
{
    static const QList<Column> cities = withProvenance({
        {QStringLiteral("Регион"), CellKind::Text},
        {QStringLiteral("Город"), CellKind::Text},
        {QStringLiteral("Нд, мм"), CellKind::Layer},
        {QStringLiteral("Нт, мм"), CellKind::Layer},
        {QStringLiteral("Kq"), CellKind::Kq},
        {QStringLiteral("Kt"), CellKind::Kt},
    });
    static const QList<Column> kinds = withProvenance({
        {QStringLiteral("Тип территории"), CellKind::TerritoryType},
        {QStringLiteral("Тип предприятия"), CellKind::Text},
    });
    static const QList<Column> pollutants = withProvenance({
        {QStringLiteral("Код"), CellKind::Text},
        {QStringLiteral("Наименование"), CellKind::Text},
        {QStringLiteral("Специфическое"), CellKind::YesNo},
    });
    static const QList<Column> concentrations = withProvenance({
        {QStringLiteral("Код вещества"), CellKind::Text},
        {QStringLiteral("Группа"), CellKind::Group},
        {QStringLiteral("Мин., мг/л"), CellKind::Concentration},
        {QStringLiteral("Сред., мг/л"), CellKind::Concentration},
        {QStringLiteral("Макс., мг/л"), CellKind::Concentration},
        {QStringLiteral("Дождевой сток, мг/л"), CellKind::Concentration},
        {QStringLiteral("Талый сток, мг/л"), CellKind::Concentration},
        {QStringLiteral("Поливомоечный сток, мг/л"), CellKind::Concentration},
    });
    // Concentrations falls through to the final return, so any value not listed also gets the
    // concentrations columns; pageTitle does the same.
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

// In files, the concentrations page has the kind name as a leading column, so file column i
// corresponds to page column i - 1 there.
QList<Column> fileColumns(Page page)
{
    QList<Column> result = columns(page);
    if (page == Page::Concentrations)
        result.prepend(Column{QStringLiteral("Тип предприятия"), CellKind::Text});
    return result;
}

// Example: cities have 8 columns, so this returns 6, which is both the number of data columns and
// the index of the source column.
int sourceColumn(Page page)
{
    return int(columns(page).size()) - 2;
}

int noteColumn(Page page)
{
    return int(columns(page).size()) - 1;
}

QString pageTitle(Page page)
{
    switch (page) {
    case Page::Cities:
        return QStringLiteral("Регионы и города");
    case Page::Kinds:
        return QStringLiteral("Типы предприятий");
    case Page::Pollutants:
        return QStringLiteral("Загрязняющие вещества");
    case Page::Concentrations:
        break;
    }
    return QStringLiteral("Концентрации");
}

const QStringList& territoryTypes()
{
    static const QStringList types{QStringLiteral("Промышленно-урбанизированные"),
                                   QStringLiteral("Сельскохозяйственные производственного назначения"),
                                   QStringLiteral("Непромышленные")};
    return types;
}

QString groupText(int group)
{
    switch (group) {
    case 0:
        return QStringLiteral("0 — обычное");
    case 1:
        return QStringLiteral("1 — фоновое");
    case 2:
        return QStringLiteral("2 — специфическое");
    default:
        return number::integerText(group);
    }
}

std::optional<double> parseNumber(const QString& text)
{
    // Periods become commas, so "1.5" and "1,5" parse alike, and non-breaking spaces are dropped,
    // so "1 234,5" also parses. Infinities and NaN are refused.
    QString t = text.trimmed();
    t.replace(u'.', u',');
    t.remove(QChar(0x00A0)); // thousands blank of Russian spreadsheets
    const auto value = number::parseDecimal(t);
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    return number::generalText(value);
}

QString canonical(CellKind kind, const QString& text)
{
    if (isNumeric(kind)) {
        const auto value = parseNumber(text);
        // Unparsable text is returned untouched, not trimmed, so the check can refuse it as
        // written.
        return value ? numberText(*value) : text;
    }
    const QString t = text.trimmed();
    if (kind == CellKind::Group) {
        // Accepts "1", "1 — фоновое" and "фоновое", case-insensitively; mid(4) drops the "1 — "
        // prefix. Numbers such as "1,0" are caught by the parse below.
        for (int g = 0; g <= 2; ++g) {
            const QString words = groupText(g);
            if (t == number::integerText(g) || t.compare(words, Qt::CaseInsensitive) == 0 ||
                t.compare(words.mid(4), Qt::CaseInsensitive) == 0)
                return number::integerText(g);
        }
        if (const auto value = parseNumber(t); value && (*value == 0 || *value == 1 || *value == 2))
            return number::integerText(int(*value));
        return t;
    }
    if (kind == CellKind::YesNo) {
        const QString lower = t.toLower();
        if (lower == u"да" || lower == u"1" || lower == u"истина" || lower == u"true")
            return QStringLiteral("да");
        // An empty cell becomes "нет"; any unrecognised word is kept trimmed, for the check to
        // refuse.
        if (lower == u"нет" || lower == u"0" || lower == u"ложь" || lower == u"false" || lower.isEmpty())
            return QStringLiteral("нет");
        return t;
    }
    return t;
}

// The same keys that check uses for its uniqueness rules. Cities combine region and city with a
// newline so that their parts cannot run together.
QString naturalKey(Page page, const Row& r)
{
    switch (page) {
    case Page::Cities:
        return lower(r.cells.value(city::region)) + u'\n' + lower(r.cells.value(city::name));
    case Page::Kinds:
        return lower(r.cells.value(kind::name));
    case Page::Pollutants:
        return r.cells.value(pollutant::code).trimmed();
    case Page::Concentrations:
        break;
    }
    return number::integerText(r.kindId) + u'\n' + r.cells.value(conc::code).trimmed();
}

QString describe(Page page, const Row& r, const QHash<int, QString>& kindNames)
{
    switch (page) {
    case Page::Cities:
        return r.cells.value(city::region) + QStringLiteral(", ") + r.cells.value(city::name);
    case Page::Kinds:
        return r.cells.value(kind::name);
    case Page::Pollutants:
        return r.cells.value(pollutant::code) + u' ' + r.cells.value(pollutant::name);
    case Page::Concentrations:
        break;
    }
    // A kind missing from kindNames leaves an empty prefix before the code.
    return kindNames.value(r.kindId) + QStringLiteral(": ") + r.cells.value(conc::code);
}

bool Row::changedFromDelivered(Page page) const
{
    // A row with no delivered version always counts as changed. Only data columns are compared, so
    // provenance edits do not count, and a missing cell compares as empty.
    if (!delivered)
        return true;
    const int dataColumns = sourceColumn(page);
    for (int c = 0; c < dataColumns; ++c) {
        if (cells.value(c) != delivered->value(c))
            return true;
    }
    return false;
}

TableDiff diff(const Table& original, const Table& working)
{
    TableDiff result;
    result.page = working.page;
    const auto key = [](const Row& r) { return (qint64(r.kindId) << 32) | quint32(r.id); };
    QHash<qint64, const Row*> before;
    before.reserve(qsizetype(original.rows.size()));
    for (const Row& r : original.rows)
        before.insert(key(r), &r);
    QHash<qint64, bool> kept;
    kept.reserve(qsizetype(working.rows.size()));
    for (const Row& r : working.rows) {
        // Rows with id 0, or with a key the original lacks, are added.
        const Row* old = r.id != 0 ? before.value(key(r)) : nullptr;
        if (!old) {
            result.added.push_back(r);
            continue;
        }
        kept.insert(key(r), true);
        // A concentration row belongs to its pollutant: another code is another row.
        if (working.page == Page::Concentrations && old->cells.value(conc::code) != r.cells.value(conc::code)) {
            result.removed.push_back(*old);
            Row fresh = r;
            fresh.id = 0;
            result.added.push_back(fresh);
            continue;
        }
        // Unlike changedFromDelivered, this compares every cell, including provenance.
        if (old->cells != r.cells)
            result.changed.emplace_back(*old, r);
    }
    // Any original row no working row matched is removed.
    for (const Row& r : original.rows) {
        if (!kept.contains(key(r)))
            result.removed.push_back(r);
    }
    return result;
}

} // namespace drenolit::reference
