/*
 * Builds what a run writes for a case. ResultRows reads a kind's reference rows once through its
 * own statement and caches them, then for each outcome keeps the rows the results selection allows
 * and fills their mass and concentration fields from the outcome's pollutant of the same substance
 * id. recordTexts lays the calculation record's values out in recordFields order, and refusalText
 * turns a Refusal into one line.
 */
#include "batch/CaseResult.h"

#include "calc/WriteBack.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "store/Statement.h"

#include <QHash>

namespace drenolit::batch {

namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// How an integer column reads back a text it was given: empty as NULL.
QString integerColumnText(const QString& text)
{
    // Empty gives a null QString, standing for NULL; other text goes through toInteger and back,
    // so it reads as the integer column would return it.
    return text.isEmpty() ? QString() : number::integerText(number::toInteger(text));
}

QString floatColumnText(const QString& text)
{
    return text.isEmpty() ? QString() : number::generalText(number::toDecimal(text));
}

void setField(QStringList& row, ResultField field, const QString& text)
{
    // The field's enum value is its index, so the row must already be sized to resultFields().
    row[static_cast<qsizetype>(field)] = text;
}

} // namespace

const QStringList& recordFields()
{
    // Built once on first call; the names keep their mixed case here and recordTexts matches them
    // lowercased.
    static const QStringList fields = [] {
        QStringList f;
        for (const char16_t* name :
             {u"obj_name", u"obj_type", u"Hd",        u"Ht",         u"Kt",      u"Kq",  u"S",   u"Sp",  u"Spall",
              u"quarter",  u"QYear",    u"Quarterly", u"mtv",        u"vozvrat", u"q",   u"Np",  u"Vd",  u"Vt",
              u"Vp",       u"V",        u"conc",      u"spec_uchet", u"Pin",     u"q20", u"Kin", u"ruch"})
            f << QString::fromUtf16(name);
        return f;
    }();
    return fields;
}

ResultRows::ResultRows(Database& db) : m_statement(std::make_unique<Statement>(db, StatementId::KindResultRows)) {}

ResultRows::~ResultRows() = default;

// On a kind's first request, binds it to "nam", copies each row's substance id, background flag
// and descriptive fields with the result fields left empty, and caches the list, even an empty
// one.
const QList<ResultRows::KindRow>& ResultRows::kindRows(const QString& kind)
{
    auto it = m_kinds.find(kind);
    if (it != m_kinds.end())
        return it->second;
    Statement& s = *m_statement;
    s.close();
    s.setText(QStringLiteral("nam"), kind);
    s.open();
    QList<KindRow> rows;
    for (; !s.eof(); s.next()) {
        KindRow row{s.fieldInteger(QStringLiteral("subs_id")), s.fieldInteger(QStringLiteral("phonov")), {}};
        row.texts.resize(resultFields().size());
        for (const ResultField f :
             {ResultField::Code, ResultField::Name, ResultField::MinConc, ResultField::MaxConc, ResultField::MedConc,
              ResultField::DConc, ResultField::TConc, ResultField::PConc, ResultField::Phonov})
            setField(row.texts, f, s.fieldText(resultFields().at(static_cast<qsizetype>(f))));
        rows << row;
    }
    s.close();
    return m_kinds.emplace(kind, std::move(rows)).first->second;
}

QList<QStringList> ResultRows::rows(const calc::CalculationInput& input, const calc::Outcome& outcome)
{
    // Maps each substance id to its pollutant in the outcome; the pointers are used only within
    // this call, while the outcome lives.
    QHash<int, const calc::MassPosition*> bySubstance;
    for (const calc::MassPosition& p : outcome.results)
        bySubstance.insert(p.subsId, &p);

    const calc::ResultsSelection selection = calc::resultsSelection(input.background, input.specific);
    const bool exceptGroup = selection.statement == StatementId::ResultsExceptGroup;
    QList<QStringList> shown;
    // The rows are those of the outcome's computed kind, not of the kind the input names.
    for (const KindRow& row : kindRows(outcome.computedKind)) {
        // With the except-group statement, rows whose phonov equals the selection's ph are
        // dropped; with any other, only those rows are kept.
        if (exceptGroup ? row.phonov == selection.ph : row.phonov != selection.ph)
            continue;
        QStringList texts = row.texts;
        // A row whose substance has no pollutant in the outcome is still shown, with its result
        // fields empty.
        if (const calc::MassPosition* p = bySubstance.value(row.subsId)) {
            const auto put = [&texts](ResultField f, double v) { setField(texts, f, number::generalText(v)); };
            put(ResultField::Massa, p->massa);
            put(ResultField::DMassa, p->d_massa);
            put(ResultField::TMassa, p->t_massa);
            put(ResultField::PMassa, p->p_massa);
            put(ResultField::TempConcD, p->Cd);
            put(ResultField::TempConcT, p->Ct);
            put(ResultField::TempConcP, p->Cp);
            put(ResultField::PDS, p->PDS);
        }
        shown << texts;
    }
    return shown;
}

QStringList recordTexts(const calc::CalculationInput& in, const calc::Outcome& outcome)
{
    const CalcState& s = outcome.state;
    const calc::VolumeResult& v = outcome.volumes;
    const QHash<QString, QString> byName{
        {QStringLiteral("obj_name"), in.enterpriseKind},
        {QStringLiteral("obj_type"), in.territoryType},
        {QStringLiteral("hd"), number::generalText(s.Hd)},
        {QStringLiteral("ht"), number::generalText(s.Ht)},
        {QStringLiteral("kt"), number::generalText(s.Kt)},
        {QStringLiteral("kq"), number::generalText(s.Kq)},
        {QStringLiteral("s"), number::generalText(s.S)},
        {QStringLiteral("sp"), number::generalText(s.Sp)},
        {QStringLiteral("spall"), number::generalText(s.Spall)},
        {QStringLiteral("quarter"), integerColumnText(in.quarter)},
        {QStringLiteral("qyear"), integerColumnText(in.year)},
        {QStringLiteral("quarterly"), flagText(in.quarterly)},
        {QStringLiteral("mtv"), number::generalText(s.mtv)},
        {QStringLiteral("vozvrat"), number::generalText(s.vozvrat)},
        {QStringLiteral("q"), number::generalText(s.q)},
        {QStringLiteral("np"), number::integerText(s.Np)},
        {QStringLiteral("vd"), floatColumnText(v.rain)},
        {QStringLiteral("vt"), floatColumnText(v.melt)},
        {QStringLiteral("vp"), floatColumnText(v.washing)},
        {QStringLiteral("v"), floatColumnText(v.total)},
        {QStringLiteral("conc"), in.conc()},
        {QStringLiteral("spec_uchet"), flagText(in.specific)},
        {QStringLiteral("pin"), number::generalText(s.Pin)},
        {QStringLiteral("q20"), number::integerText(s.q20)},
        {QStringLiteral("kin"), number::generalText(s.Kin)},
        {QStringLiteral("ruch"), flagText(in.manualVolumes)},
    };
    QStringList texts;
    for (const QString& field : recordFields()) {
        // Names are matched lowercased, so "QYear" finds "qyear"; a field with no entry throws
        // rather than writing a short record.
        const auto it = byName.constFind(field.toLower());
        if (it == byName.cend())
            throw Error(QStringLiteral("Поле записи расчета «%1» не найдено").arg(field));
        texts << *it;
    }
    return texts;
}

QString refusalText(const Refusal& r)
{
    QString text = r.headline;
    // For example, headline "A." with detail "B" gives "A. B", and headline "A" gives "A. B"; the
    // columns follow in parentheses, with the singular or plural word by their count.
    if (!r.detail.isEmpty())
        text += (text.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + r.detail;
    if (!r.columns.isEmpty()) {
        QStringList names;
        for (Column c : r.columns)
            names << columnName(c);
        text += (names.size() == 1 ? QStringLiteral(" (столбец ") : QStringLiteral(" (столбцы ")) +
                names.join(QStringLiteral(", ")) + u')';
    }
    return text;
}

} // namespace drenolit::batch
