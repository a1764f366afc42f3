#include "journal/Capture.h"

#include "calc/CalcState.h"
#include "calc/WriteBack.h"
#include "journal/Inputs.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Version.h"

#include <QDateTime>

namespace drenolit::journal {

namespace {

QString numberText(double value)
{
    return Statement::valueText(value);
}

} // namespace

QList<NamedValue> coefficients(const CalcState& s)
{
    return {{QStringLiteral("Kq"), numberText(s.Kq)},   {QStringLiteral("Kt"), numberText(s.Kt)},
            {QStringLiteral("Hd"), numberText(s.Hd)},   {QStringLiteral("Ht"), numberText(s.Ht)},
            {QStringLiteral("q20"), numberText(s.q20)}, {QStringLiteral("Pin"), numberText(s.Pin)},
            {QStringLiteral("Kin"), numberText(s.Kin)}, {QStringLiteral("Vd"), numberText(s.Vd)},
            {QStringLiteral("Vt"), numberText(s.Vt)},   {QStringLiteral("Vp"), numberText(s.Vp)},
            {QStringLiteral("V"), numberText(s.V)}};
}

void stamp(Snapshot& s)
{
    s.when = QDateTime::currentDateTime();
    s.when.setTime(QTime(s.when.time().hour(), s.when.time().minute(), s.when.time().second()));
    s.osUser = qEnvironmentVariable("USER");
    if (s.osUser.isEmpty())
        s.osUser = qEnvironmentVariable("USERNAME");
    s.programVersion = versionText();
}

void captureRows(Database& db, Snapshot& s, bool background, bool specific)
{
    Statement record(db, StatementId::InputRecordForReport);
    record.open();
    s.record.clear();
    for (int i = 0; i < record.fieldCount(); ++i)
        s.record << NamedValue{record.fieldNames().at(i), record.rowCount() > 0 ? record.text(0, i) : QString()};

    const calc::ResultsSelection selection = calc::resultsSelection(background, specific);
    Statement results(db, selection.statement);
    results.setText(QStringLiteral("nam"), s.computedKind);
    results.setInteger(QStringLiteral("ph"), selection.ph);
    results.open();
    QList<int> map;
    for (const QString& field : resultFields())
        map << results.fieldIndex(field);
    s.results.clear();
    s.results.reserve(results.rowCount());
    for (int row = 0; row < results.rowCount(); ++row) {
        QStringList cells;
        cells.reserve(map.size());
        for (int i : map)
            cells << (i < 0 ? QString() : results.text(row, i));
        s.results << cells;
    }
}

Snapshot snapshotOf(const calc::CalculationInput& v, const calc::Outcome& outcome)
{
    Snapshot s;
    s.territoryType = v.territoryType;
    s.kind = v.enterpriseKind;
    s.computedKind = outcome.computedKind;
    s.place = placeText(v.manualVolumes, v.region, v.city);
    s.quarterly = v.quarterly;
    s.year = v.year;
    s.quarter = v.quarter;
    s.manualVolumes = v.manualVolumes;
    s.title = outcome.title;
    s.territoryLine = outcome.territoryLine;
    s.volumes = {outcome.volumes.rain, outcome.volumes.melt, outcome.volumes.washing, outcome.volumes.total};
    s.inputs = inputsOf(v);
    s.coefficients = coefficients(outcome.state);
    return s;
}

calc::BeforeCommit keeper(Database& db, const calc::CalculationInput& input)
{
    return [&db, input](const calc::Outcome& outcome) {
        Snapshot s = snapshotOf(input, outcome);
        stamp(s);
        captureRows(db, s, input.background, input.specific);
        QSqlDatabase connection = db.connection();
        write(connection, s);
    };
}

} // namespace drenolit::journal
