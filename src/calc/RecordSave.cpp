/*
 * Prepares and writes one calculation record through two statements the caller passes in.
 * checkRecordTexts runs the conversions the save relies on, so a bad year, quarter or volume text
 * throws before anything is bound. kindKey reruns the lookup statement for the kind's name and
 * yields its key. saveCalculationRecord binds that key, the input texts, the state's numbers and
 * the volume box texts to the save statement and executes it once.
 */
#include "calc/RecordSave.h"

#include "store/Error.h"
#include "store/NumberText.h"
#include "store/Statement.h"

#include <cmath>

namespace drenolit::calc {

namespace {

// Turns a checkbox state into the 0 or 1 that the record's flag columns hold.
int flag(bool checked)
{
    return checked ? 1 : 0;
}

} // namespace

void checkRecordTexts(const CalculationInput& input, const VolumeResult& boxes)
{
    // Only the conversion's throw matters here; the parsed value is discarded. An empty text is
    // skipped because it is stored as NULL.
    for (const QString* text : {&input.year, &input.quarter}) {
        if (!text->isEmpty())
            number::toInteger(*text);
    }
    for (const QString* text : {&boxes.rain, &boxes.melt, &boxes.washing, &boxes.total}) {
        // A text that parses to infinity or NaN converts without throwing, so it is refused here
        // with the same error type.
        if (!text->isEmpty() && !std::isfinite(number::toDecimal(*text)))
            throw Error(QStringLiteral("«%1» не является конечным числом").arg(*text));
    }
}

int kindKey(Statement& kindKeyStatement, const QString& kindName)
{
    // Closing before rebinding makes each call start from a fresh result set, so repeated calls
    // can reuse one statement.
    kindKeyStatement.close();
    kindKeyStatement.setText(QStringLiteral("onam"), kindName);
    kindKeyStatement.open();
    // An unknown kind yields 0, and saveCalculationRecord still binds that 0 as oid.
    return kindKeyStatement.eof() ? 0 : kindKeyStatement.fieldInteger(QStringLiteral("obj_id"));
}

void saveCalculationRecord(Statement& kindKeyStatement, Statement& saveStatement, const CalculationInput& input,
                           const CalcState& state, const VolumeResult& boxes)
{
    // The lookup runs before any parameter is bound, so a throw here leaves the save statement
    // unexecuted.
    const int key = kindKey(kindKeyStatement, input.enterpriseKind);

    Statement& s = saveStatement;
    s.setInteger(QStringLiteral("oid"), key);
    s.setText(QStringLiteral("nam"), input.enterpriseKind);
    s.setText(QStringLiteral("typ"), input.territoryType);
    s.setText(QStringLiteral("snam"), input.city);
    s.setText(QStringLiteral("sub"), input.region);
    s.setFloat(QStringLiteral("hd"), state.Hd);
    s.setFloat(QStringLiteral("ht"), state.Ht);
    s.setFloat(QStringLiteral("kt"), state.Kt);
    s.setFloat(QStringLiteral("kq"), state.Kq);
    s.setFloat(QStringLiteral("s"), state.S);
    s.setFloat(QStringLiteral("sp"), state.Sp);
    s.setFloat(QStringLiteral("mtv"), state.mtv);
    s.setFloat(QStringLiteral("vozv"), state.vozvrat);
    s.setFloat(QStringLiteral("q"), state.q);
    s.setInteger(QStringLiteral("np"), state.Np);
    s.setText(QStringLiteral("conc"), input.conc());
    s.setInteger(QStringLiteral("spuch"), flag(input.specific));
    s.setInteger(QStringLiteral("puch"), flag(input.background));
    // The boxes' texts, not the state: computed volumes are stored as shown, to 5 places.
    s.setText(QStringLiteral("vd"), boxes.rain);
    s.setText(QStringLiteral("vt"), boxes.melt);
    s.setText(QStringLiteral("vp"), boxes.washing);
    s.setText(QStringLiteral("v"), boxes.total);
    // computeVolumes sets q20 only when Kq matches a table entry, so an unmatched Kq saves
    // whatever q20 the state held before.
    s.setInteger(QStringLiteral("ky"), state.q20);
    s.setFloat(QStringLiteral("kin"), state.Kin);
    s.setFloat(QStringLiteral("pn"), state.Pin);
    s.setFloat(QStringLiteral("sl"), state.Spall);
    s.setInteger(QStringLiteral("quar"), flag(input.quarterly));
    s.setText(QStringLiteral("y"), input.year);
    s.setText(QStringLiteral("qu"), input.quarter);
    s.setInteger(QStringLiteral("pds"), flag(input.withinLimits));
    s.setInteger(QStringLiteral("ruch"), flag(input.manualVolumes));
    s.execute();
}

} // namespace drenolit::calc
