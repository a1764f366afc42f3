/*
 * Converts the input form's values to and from the journal's list of named texts, and writes a
 * finished calculation to the journal. A single static table of Binding entries maps each key
 * either to a text member or to a flag member of InputValues. Both journalInputs and inputValues
 * walk that table, so the two directions stay symmetric, and a new input needs one table line.
 * keepCalculation builds a Snapshot from the values and from what the results view currently
 * shows. It then captures rows and writes the entry in one transaction on the form's connection.
 */
#include "input/JournalRecord.h"

#include "input/TForm2.h"
#include "journal/Capture.h"
#include "journal/Inputs.h"
#include "store/Database.h"
#include "store/Error.h"
#include "widgets/ResultsView.h"

#include <QHash>

namespace drenolit {

namespace {

// Exactly one of text and flag is set. Entries with two initializers leave flag null, and flag
// entries pass nullptr for text. The code below tests text and otherwise dereferences flag.
struct Binding final
{
    const char16_t* key;
    QString InputValues::*text = nullptr;
    bool InputValues::*flag = nullptr;
};

// Each input's key and its member, in the form's order.
const QList<Binding>& bindings()
{
    // Built once on first use; the order of the entries is the order in which journalInputs writes
    // the keys.
    static const QList<Binding> b{
        {u"territoryType", &InputValues::territoryType},
        {u"enterpriseKind", &InputValues::enterpriseKind},
        {u"concMax", nullptr, &InputValues::concMax},
        {u"concMed", nullptr, &InputValues::concMed},
        {u"concMin", nullptr, &InputValues::concMin},
        {u"specific", nullptr, &InputValues::specific},
        {u"background", nullptr, &InputValues::background},
        {u"withinLimits", nullptr, &InputValues::withinLimits},
        {u"quarterly", nullptr, &InputValues::quarterly},
        {u"year", &InputValues::year},
        {u"quarter", &InputValues::quarter},
        {u"manualVolumes", nullptr, &InputValues::manualVolumes},
        {u"S", &InputValues::S},
        {u"Spall", &InputValues::Spall},
        {u"Sp", &InputValues::Sp},
        {u"vozvrat", &InputValues::vozvrat},
        {u"mtv", &InputValues::mtv},
        {u"Vd", &InputValues::Vd},
        {u"Vt", &InputValues::Vt},
        {u"Vp", &InputValues::Vp},
        {u"q", &InputValues::q},
        {u"Np", &InputValues::Np},
        {u"region", &InputValues::region},
        {u"city", &InputValues::city},
        {u"q20", &InputValues::q20},
        {u"zone", &InputValues::zone},
        {u"Kq", &InputValues::Kq},
        {u"Kt", &InputValues::Kt},
        {u"Hd", &InputValues::Hd},
        {u"Ht", &InputValues::Ht},
        {u"autoFill", nullptr, &InputValues::autoFill},
    };
    return b;
}

} // namespace

QList<journal::NamedValue> journalInputs(const InputValues& v)
{
    QList<journal::NamedValue> out;
    out.reserve(bindings().size());
    for (const Binding& b : bindings()) {
        const QString key = QString::fromUtf16(b.key);
        // Flags are stored as journal::flagText and read back with journal::flagOn, so both
        // directions use the journal's own spelling.
        out << journal::NamedValue{key, b.text ? v.*(b.text) : journal::flagText(v.*(b.flag))};
    }
    return out;
}

InputValues inputValues(const QList<journal::NamedValue>& inputs)
{
    QHash<QString, QString> byKey;
    // A duplicated name keeps its last value, because insert replaces it.
    for (const journal::NamedValue& n : inputs)
        byKey.insert(n.name, n.value);
    InputValues v;
    for (const Binding& b : bindings()) {
        // A key missing from the journal reads as an empty string: a text member becomes empty,
        // and a flag gets flagOn of the empty text.
        const QString text = byKey.value(QString::fromUtf16(b.key));
        if (b.text)
            v.*(b.text) = text;
        else
            v.*(b.flag) = journal::flagOn(text);
    }
    return v;
}

// The title, territory line and four volume texts are taken from the results view, so this must
// run after the results are shown.
void keepCalculation(TForm2& form, const InputValues& v, const QString& computedKind)
{
    journal::Snapshot s;
    journal::stamp(s);
    s.territoryType = v.territoryType;
    s.kind = v.enterpriseKind;
    s.computedKind = computedKind;
    s.place = journal::placeText(v.manualVolumes, v.region, v.city);
    s.quarterly = v.quarterly;
    s.year = v.year;
    s.quarter = v.quarter;
    s.manualVolumes = v.manualVolumes;
    const ResultsView& results = form.results();
    s.title = results.title();
    s.territoryLine = results.territoryLine();
    const ResultsView::Volume boxes[] = {ResultsView::Volume::Rain, ResultsView::Volume::Melt,
                                         ResultsView::Volume::Washing, ResultsView::Volume::Total};
    // The four slots follow the order of boxes: rain, melt, washing, total.
    for (std::size_t i = 0; i < 4; ++i)
        s.volumes[i] = results.volumeText(boxes[i]);
    s.inputs = journalInputs(v);
    s.coefficients = journal::coefficients(form.state());

    Database& db = form.database();
    QSqlDatabase connection = db.connection();
    // A transaction that cannot begin throws before anything is captured or written.
    if (!connection.transaction())
        throw Error(QStringLiteral("Журнал расчетов: ") + Database::errorText(connection.lastError()));
    try {
        journal::captureRows(db, s, v.background, v.specific);
        journal::write(connection, s);
    } catch (...) {
        connection.rollback();
        throw;
    }
    if (!connection.commit())
        throw Error(QStringLiteral("Журнал расчетов: ") + Database::errorText(connection.lastError()));
}

} // namespace drenolit
