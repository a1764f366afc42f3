/*
 * Turns one input line's column values into the calculation input the form would hold, filled the
 * way a user would fill it. prepareCase starts from formDefaults and runs pickKind, readChoices,
 * pickPlace and typeNumbers in that order, stopping at the first Refusal. pickKind and pickPlace
 * check names against a Reference, which caches each database lookup by its key, so each kind,
 * region or city is queried once per Reference. The column-to-member tables drive both the reading
 * of flags and numbers and formValues' writing of them back, so the two cover the same columns.
 */
#include "batch/CaseInput.h"

#include "calc/Calculation.h"
#include "calc/CoefficientTables.h"
#include "calc/Validation.h"
#include "store/NumberText.h"
#include "store/Statement.h"

#include <algorithm>

namespace drenolit::batch {

namespace {

using Input = calc::CalculationInput;

// The check boxes and the edits a column goes to.
const std::pair<Column, bool Input::*> flagColumns[] = {
    {Column::SpecUchet, &Input::specific},        {Column::PhonovUchet, &Input::background},
    {Column::WithinLimits, &Input::withinLimits}, {Column::Quarterly, &Input::quarterly},
    {Column::Ruch, &Input::manualVolumes},
};
// The text members the numeric columns are typed into; typeNumbers reads them in this order and
// formValues writes them back, so a column added here is both read and written.
const std::pair<Column, QString Input::*> numberColumns[] = {
    {Column::S, &Input::S},     {Column::Spall, &Input::Spall},     {Column::Sp, &Input::Sp},
    {Column::Mtv, &Input::mtv}, {Column::Vozvrat, &Input::vozvrat}, {Column::Q, &Input::q},
    {Column::Np, &Input::Np},   {Column::Vd, &Input::Vd},           {Column::Vt, &Input::Vt},
    {Column::Vp, &Input::Vp},   {Column::Kq, &Input::Kq},           {Column::Kt, &Input::Kt},
    {Column::Hd, &Input::Hd},   {Column::Ht, &Input::Ht},
};

// Reruns a reference statement with "nam" bound to the parameter and collects the first field of
// every row; no rows gives an empty list. The close comes first so a statement left open by an
// earlier lookup can be rebound.
QStringList firstFields(Statement& statement, const QString& parameter)
{
    statement.close();
    statement.setText(QStringLiteral("nam"), parameter);
    statement.open();
    QStringList values;
    const QString field = statement.fieldNames().value(0);
    for (; !statement.eof(); statement.next())
        values << statement.fieldText(field);
    return values;
}

// The code string becomes the refusal's stable kind; columns default to none when the message
// points at no edit.
Refusal refusal(const char* code, const QString& headline, const QString& detail, QList<Column> columns = {})
{
    return {headline, detail, std::move(columns), QString::fromLatin1(code)};
}

QString quoted(const QString& text)
{
    return u'«' + text + u'»';
}

// A number as the form's key filter lets it be typed: a decimal point becomes a comma.
QString typedNumber(const QString& text)
{
    // For example "1.25" becomes "1,25"; every point is replaced, and the result is left for
    // typeNumbers' parse to accept or refuse.
    QString t = text;
    t.replace(u'.', u',');
    return t;
}

// A column with no value leaves the flag at its default; only the exact texts "1" and "0" are
// accepted, so "true" or " 1" refuses, naming the column.
std::optional<Refusal> readFlag(const ColumnValues& values, Column column, bool& flag)
{
    const std::optional<QString>& v = value(values, column);
    if (!v)
        return std::nullopt;
    if (*v == u"1") {
        flag = true;
    } else if (*v == u"0") {
        flag = false;
    } else {
        return refusal(
            "bad-flag",
            QStringLiteral("В столбце %1 допустимы только 0 и 1, указано %2").arg(columnName(column), quoted(*v)),
            QString(), {column});
    }
    return std::nullopt;
}

std::optional<Refusal> readConcentration(const ColumnValues& values, calc::CalculationInput& in)
{
    const std::optional<QString>& v = value(values, Column::Conc);
    if (!v)
        return std::nullopt;
    // The choice is matched case-insensitively, so "MAX" is accepted, and exactly one of the three
    // flags ends up set, which clears the default concMax when med or min is chosen.
    const QString choice = v->toLower();
    if (choice != u"max" && choice != u"med" && choice != u"min") {
        return refusal("bad-conc",
                       QStringLiteral("В столбце conc допустимы значения min, med и max, указано %1").arg(quoted(*v)),
                       QString(), {Column::Conc});
    }
    in.concMax = choice == u"max";
    in.concMed = choice == u"med";
    in.concMin = choice == u"min";
    return std::nullopt;
}

std::optional<Refusal> readPeriod(const ColumnValues& values, calc::CalculationInput& in)
{
    if (const std::optional<QString>& year = value(values, Column::QYear)) {
        // The year must be non-empty and all ASCII digits, so a sign or a space refuses before the
        // parse is consulted; the given text, not the parsed number, is stored.
        bool digits = !year->isEmpty();
        for (const QChar c : *year)
            digits = digits && c >= u'0' && c <= u'9';
        const std::optional<int> number = number::parseInteger(*year);
        // The year field holds digits only and never more than the last year.
        if (!digits || !number || *number > calc::lastYear) {
            return refusal(
                "bad-year", QStringLiteral("Необходимо ввести корректные данные для расчета."),
                QStringLiteral("Диапазон значение от %1 г. до %2 г.").arg(calc::firstYear).arg(calc::lastYear),
                {Column::QYear});
        }
        in.year = *year;
    }
    if (const std::optional<QString>& quarter = value(values, Column::Quarter)) {
        // Only the four single-digit texts are accepted, and the quarter keeps its text.
        if (*quarter != u"1" && *quarter != u"2" && *quarter != u"3" && *quarter != u"4") {
            return refusal(
                "bad-quarter",
                QStringLiteral("В столбце quarter допустимы кварталы 1, 2, 3 и 4, указано %1").arg(quoted(*quarter)),
                QString(), {Column::Quarter});
        }
        in.quarter = *quarter;
    }
    return std::nullopt;
}

std::optional<Refusal> pickKind(const ColumnValues& values, Reference& reference, calc::CalculationInput& in)
{
    // The kind is required. An unknown territory type is reported before an unknown kind, and the
    // pairing of the two is checked only when both are known; with no type given, the kind's own
    // type is taken.
    const std::optional<QString>& kind = value(values, Column::ObjName);
    if (!kind) {
        return refusal("missing-kind", QStringLiteral("Не указан тип предприятия"),
                       QStringLiteral("Заполните столбец obj_name."), {Column::ObjName});
    }
    // Looked up before any check so its text can be quoted in the kind-not-of-type detail; an
    // empty result marks a kind the database does not have.
    const QString& typeOfKind = reference.kindType(*kind);
    const std::optional<QString>& type = value(values, Column::ObjType);
    if (type && reference.kinds(*type).isEmpty()) {
        return refusal("unknown-territory-type", QStringLiteral("Неизвестный тип территории %1").arg(quoted(*type)),
                       QStringLiteral("В базе данных нет предприятий этого типа территории."), {Column::ObjType});
    }
    if (typeOfKind.isEmpty()) {
        return refusal("unknown-kind", QStringLiteral("Неизвестный тип предприятия %1").arg(quoted(*kind)),
                       QStringLiteral("Такого типа предприятия нет в базе данных."), {Column::ObjName});
    }
    if (type && !reference.kinds(*type).contains(*kind)) {
        return refusal(
            "kind-not-of-type",
            QStringLiteral("Тип предприятия %1 не относится к типу территории %2").arg(quoted(*kind), quoted(*type)),
            QStringLiteral("Он относится к типу территории %1.").arg(quoted(typeOfKind)),
            {Column::ObjType, Column::ObjName});
    }
    in.territoryType = type ? *type : typeOfKind;
    in.enterpriseKind = *kind;
    return std::nullopt;
}

// The city's coefficients into the edits and the state; the q20 and zone lists follow them.
void cityPicked(const Reference::Climate& climate, PreparedCase& c)
{
    // The text goes to the edits and the number to the state, both from the same query rows, in
    // the Kq, Kt, Ht, Hd order of Climate's arrays.
    calc::CalculationInput& in = c.input;
    in.Kq = climate.text[0];
    in.Kt = climate.text[1];
    in.Ht = climate.text[2];
    in.Hd = climate.text[3];
    c.state.Kq = climate.number[0];
    c.state.Kt = climate.number[1];
    c.state.Ht = climate.number[2];
    c.state.Hd = climate.number[3];
}

void listsFollowCoefficients(calc::CalculationInput& in)
{
    // The match is on text against each table entry's general text, and the loops do not stop at a
    // match, so the last matching entry wins; with no match q20 and zone keep their previous
    // values.
    for (const auto& entry : coefficients::kqByQ20) {
        if (in.Kq == number::generalText(entry.kq))
            in.q20 = number::integerText(entry.q20);
    }
    for (const auto& entry : coefficients::ktByZone) {
        if (in.Kt == number::generalText(entry.kt))
            in.zone = number::integerText(entry.zone);
    }
}

std::optional<Refusal> pickPlace(const ColumnValues& values, Reference& reference, PreparedCase& c)
{
    const std::optional<QString>& city = value(values, Column::SubjName);
    QString region = value(values, Column::Subj).value_or(QString());
    // A city without a region takes a region only when exactly one region has a city of that name;
    // otherwise the case is refused as unknown or ambiguous.
    if (city && region.isEmpty()) {
        const QStringList regions = reference.cityRegions(*city);
        if (regions.isEmpty()) {
            return refusal("unknown-city", QStringLiteral("Неизвестный город %1").arg(quoted(*city)),
                           QStringLiteral("Такого города нет в базе данных."), {Column::SubjName});
        }
        if (regions.size() > 1) {
            return refusal("ambiguous-city",
                           QStringLiteral("Город %1 есть в нескольких субъектах РФ").arg(quoted(*city)),
                           QStringLiteral("Укажите субъект РФ: %1.").arg(regions.join(QStringLiteral(", "))),
                           {Column::Subj, Column::SubjName});
        }
        region = regions.first();
    }
    // With neither column given, the place stays as the defaults leave it and no climate
    // coefficients are filled.
    if (region.isEmpty())
        return std::nullopt;
    const QStringList& cities = reference.cities(region);
    if (cities.isEmpty()) {
        return refusal("unknown-region", QStringLiteral("Неизвестный субъект РФ %1").arg(quoted(region)),
                       QStringLiteral("В базе данных нет городов этого субъекта."), {Column::Subj});
    }
    if (city && !cities.contains(*city)) {
        return refusal("city-not-in-region",
                       QStringLiteral("Город %1 не найден в субъекте РФ %2").arg(quoted(*city), quoted(region)),
                       QStringLiteral("Города этого субъекта: %1.").arg(cities.join(QStringLiteral(", "))),
                       {Column::Subj, Column::SubjName});
    }
    c.input.region = region;
    // A region without a city takes its first city, then the pick fills the climate coefficients
    // and the q20 and zone lists as the form's auto-fill does.
    c.input.city = city ? *city : cities.first();
    cityPicked(reference.climate(c.input.region, c.input.city), c);
    listsFollowCoefficients(c.input);
    return std::nullopt;
}

} // namespace

// The kind-type and city-region statements are owned here; the others are borrowed from the
// calculation statements, which must outlive this object.
Reference::Reference(Database& db, calc::CalculationStatements& statements)
    : m_statements(statements), m_kindType(std::make_unique<Statement>(db, StatementId::KindType)),
      m_cityRegion(std::make_unique<Statement>(db, StatementId::CityRegion))
{}

Reference::~Reference() = default;

// Each lookup caches its answer by key, empty answers included, so an unknown name is queried
// once; the returned references stay valid for the Reference's life because std::map never moves
// its elements.
const QStringList& Reference::kinds(const QString& territoryType)
{
    auto it = m_kinds.find(territoryType);
    if (it == m_kinds.end())
        it = m_kinds
                 .emplace(territoryType,
                          firstFields(m_statements.statement(StatementId::EnterpriseKinds), territoryType))
                 .first;
    return it->second;
}

const QString& Reference::kindType(const QString& kind)
{
    auto it = m_kindTypes.find(kind);
    if (it == m_kindTypes.end())
        it = m_kindTypes.emplace(kind, firstFields(*m_kindType, kind).value(0)).first;
    return it->second;
}

const QStringList& Reference::cities(const QString& region)
{
    auto it = m_cities.find(region);
    if (it == m_cities.end())
        it = m_cities.emplace(region, firstFields(m_statements.statement(StatementId::Cities), region)).first;
    return it->second;
}

const QStringList& Reference::cityRegions(const QString& city)
{
    auto it = m_cityRegions.find(city);
    if (it == m_cityRegions.end())
        it = m_cityRegions.emplace(city, firstFields(*m_cityRegion, city)).first;
    return it->second;
}

const Reference::Climate& Reference::climate(const QString& region, const QString& city)
{
    // Region and city together form the key because city names repeat across regions; each of the
    // four coefficient statements is bound to both and its first field read as text and as a
    // number.
    const std::pair<QString, QString> key{region, city};
    auto it = m_climates.find(key);
    if (it != m_climates.end())
        return it->second;
    Climate c;
    const StatementId ids[] = {StatementId::CityKq, StatementId::CityKt, StatementId::CityHt, StatementId::CityHd};
    for (std::size_t i = 0; i < 4; ++i) {
        Statement& query = m_statements.statement(ids[i]);
        query.close();
        query.setText(QStringLiteral("nam"), city);
        query.setText(QStringLiteral("sub"), region);
        query.open();
        const QString field = query.fieldNames().value(0);
        c.text[i] = query.fieldText(field);
        c.number[i] = query.fieldFloat(field);
    }
    return m_climates.emplace(key, std::move(c)).first->second;
}

calc::CalculationInput formDefaults()
{
    // The values a fresh form shows: numbers are texts in comma form such as "1,2", and auto-fill
    // is on until typeNumbers sees a typed coefficient.
    calc::CalculationInput in;
    in.concMax = true;
    in.specific = true;
    in.background = true;
    in.year = QStringLiteral("2011");
    in.S = QStringLiteral("1");
    in.Spall = QStringLiteral("1");
    in.Sp = QStringLiteral("1");
    in.vozvrat = QStringLiteral("0");
    in.mtv = QStringLiteral("0");
    in.q = QStringLiteral("1,2");
    in.Np = QStringLiteral("0");
    in.Kq = QStringLiteral("0");
    in.Kt = QStringLiteral("0");
    in.Hd = QStringLiteral("0");
    in.Ht = QStringLiteral("0");
    in.autoFill = true;
    return in;
}

std::optional<Refusal> readChoices(const ColumnValues& values, calc::CalculationInput& in)
{
    // The concentration comes first, then the flags in table order, then the period; the first bad
    // value refuses the case.
    if (auto r = readConcentration(values, in))
        return r;
    for (const auto& [column, member] : flagColumns) {
        if (auto r = readFlag(values, column, in.*member))
            return r;
    }
    return readPeriod(values, in);
}

std::optional<Refusal> typeNumbers(const ColumnValues& values, calc::CalculationInput& in)
{
    // Set when any of Kq, Kt, Hd or Ht is given, since only those are the auto-filled
    // coefficients.
    bool coefficientsTyped = false;
    for (const auto& [column, member] : numberColumns) {
        if (const std::optional<QString>& v = value(values, column)) {
            // The parse is of the comma form, while the refusal quotes the text as given, so "1.x"
            // is reported as «1.x».
            in.*member = typedNumber(*v);
            // The calculation would refuse the text too, but without saying whose it is.
            if (!number::parseDecimal(in.*member))
                return refusal("bad-number", QStringLiteral("«%1» не является числом").arg(*v), QString(), {column});
            coefficientsTyped = coefficientsTyped || column == Column::Kq || column == Column::Kt ||
                                column == Column::Hd || column == Column::Ht;
        }
    }
    // Typing coefficients means switching the auto-fill off first; the lists follow what is typed.
    if (coefficientsTyped) {
        in.autoFill = false;
        listsFollowCoefficients(in);
    }
    return std::nullopt;
}

std::variant<Refusal, PreparedCase> prepareCase(const ColumnValues& values, Reference& reference)
{
    PreparedCase c;
    c.input = formDefaults();
    calc::CalculationInput& in = c.input;

    // The order matters: a missing kind is reported before anything else, and pickPlace runs
    // before typeNumbers so typed coefficients overwrite the edits the city pick filled; the state
    // keeps what cityPicked set.
    if (auto r = pickKind(values, reference, in))
        return *r;
    if (auto r = readChoices(values, in))
        return *r;
    if (auto r = pickPlace(values, reference, c))
        return *r;
    if (auto r = typeNumbers(values, in))
        return *r;
    return c;
}

QList<std::pair<Column, QString>> formValues(const calc::CalculationInput& in)
{
    // Lists the kind and place, the concentration text, the period, each flag as "1" or "0" and
    // each number text, then sorts by Column so the output follows the column order whatever order
    // the tables use.
    QList<std::pair<Column, QString>> out{
        {Column::ObjType, in.territoryType}, {Column::ObjName, in.enterpriseKind},
        {Column::Subj, in.region},           {Column::SubjName, in.city},
        {Column::Conc, in.conc()},           {Column::QYear, in.year},
        {Column::Quarter, in.quarter},
    };
    for (const auto& [column, member] : flagColumns)
        out.append({column, in.*member ? QStringLiteral("1") : QStringLiteral("0")});
    for (const auto& [column, member] : numberColumns)
        out.append({column, in.*member});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

} // namespace drenolit::batch
