/*
 * Builds journal entries for calculations and rebuilds the one the start-up load shows. snapshotOf
 * copies the input and the outcome into a Snapshot, and stamp adds the time, the user and the
 * version. keeper bundles these with captureRows into a callback that runs before the commit,
 * writes the entry on the program's connection and returns its id. captureRows either opens the
 * record and results statements itself or takes those a ShownReader already opened.
 * storedCalculation returns the named journal entry when it reads back; otherwise it assembles a
 * Snapshot from the three open statements.
 */
#include "journal/Capture.h"

#include "calc/CalcState.h"
#include "calc/WriteBack.h"
#include "journal/Inputs.h"
#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Version.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <algorithm>

namespace drenolit::journal {

namespace {

QString numberText(double value)
{
    // All eleven coefficients go through Statement::valueText, so they share one text form.
    return Statement::valueText(value);
}

// The first row of an open statement as named values.
QList<NamedValue> firstRow(const Statement& statement)
{
    QList<NamedValue> out;
    out.reserve(statement.fieldCount());
    // Field names are listed even when the statement has no rows; each value is then empty, so the
    // record keeps its full set of names.
    for (int i = 0; i < statement.fieldCount(); ++i)
        out << NamedValue{statement.fieldNames().at(i), statement.rowCount() > 0 ? statement.text(0, i) : QString()};
    return out;
}

// Every row of an open statement in the results-row fields; a field it lacks is empty.
QList<QStringList> resultRowsOf(const Statement& results)
{
    // For each results-row field in order, map holds its column in the statement, or -1 if the
    // statement lacks it. A missing "name" column gives -1 there and an empty cell in every row.
    QList<int> map;
    for (const QString& field : reports::resultFields())
        map << results.fieldIndex(field);
    QList<QStringList> rows;
    rows.reserve(results.rowCount());
    for (int row = 0; row < results.rowCount(); ++row) {
        QStringList cells;
        cells.reserve(map.size());
        for (int i : map)
            cells << (i < 0 ? QString() : results.text(row, i));
        rows << cells;
    }
    return rows;
}

QString valueOf(const QList<NamedValue>& values, QStringView name)
{
    for (const NamedValue& v : values) {
        // Names match case-insensitively and the first match wins; a name not present gives an
        // empty string.
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    }
    return {};
}

} // namespace

QList<NamedValue> coefficients(const CalcState& s)
{
    // The order is fixed, so every entry lists the eleven figures in the same sequence.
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
    // Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:42.731
    // becomes 10:15:42, on the same date.
    s.when.setTime(QTime(s.when.time().hour(), s.when.time().minute(), s.when.time().second()));
    s.osUser = systemUser();
    s.programVersion = versionText();
}

void captureRows(Database& db, Snapshot& s, bool background, bool specific)
{
    Statement record(db, StatementId::InputRecordForReport);
    record.open();

    const calc::ResultsSelection selection = calc::resultsSelection(background, specific);
    Statement results(db, selection.statement);
    // computedKind must already be set, by snapshotOf in keeper, because it filters the results
    // rows.
    results.setText(QStringLiteral("nam"), s.computedKind);
    results.setInteger(QStringLiteral("ph"), selection.ph);
    results.open();
    captureRows(s, record, results);
}

void captureRows(Snapshot& s, const Statement& record, const Statement& results)
{
    s.record = firstRow(record);
    s.results = resultRowsOf(results);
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

calc::BeforeCommit keeper(Database& db, const calc::CalculationInput& input, Snapshot* kept, ShownReader shown)
{
    // input and the reader are captured by value, so the callback can run after keeper returns; db
    // is captured by reference and kept through its pointer, so both must outlive the callback.
    return [&db, input, kept, shown = std::move(shown)](const calc::Outcome& outcome) {
        Snapshot s = snapshotOf(input, outcome);
        stamp(s);
        if (shown) {
            // With a reader, the rows come from the statements the window opened, so the entry
            // holds exactly what is shown.
            const ShownReads reads = shown(outcome);
            captureRows(s, reads.record, reads.results);
        } else {
            captureRows(db, s, input.background, input.specific);
        }
        QSqlDatabase connection = db.connection();
        // The id returned below is s.id as it stands after write.
        write(connection, s);
        if (kept)
            *kept = s;
        return s.id;
    };
}

Snapshot storedCalculation(QSqlDatabase& db, int entryId, const Statement& record, const Statement& load,
                           const Statement& results)
{
    // An id of zero or less names no entry; a named entry that does not read back falls through to
    // the rebuild.
    if (entryId > 0) {
        if (std::optional<Snapshot> entry = journal::read(db, entryId))
            return *entry;
    }

    const QList<NamedValue> stored = firstRow(record);
    const QList<QStringList> rows = resultRowsOf(results);
    const QList<NamedValue> loaded = firstRow(load);
    // The background flag comes from the form's read, not the report record; only the text "1"
    // counts as on.
    const bool background = valueOf(loaded, u"phonov_uchet") == QStringLiteral("1");

    Snapshot s;
    s.record = stored;
    // The inputs the report's record does not read come from the form's read of the same record.
    for (const NamedValue& v : loaded) {
        // A loaded value joins the record only where no field of that name exists,
        // case-insensitively, so the report's own value wins on a clash.
        const auto same = [&v](const NamedValue& r) { return r.name.compare(v.name, Qt::CaseInsensitive) == 0; };
        if (std::none_of(stored.cbegin(), stored.cend(), same))
            s.record << v;
    }
    s.territoryType = valueOf(stored, u"obj_type");
    s.kind = valueOf(stored, u"obj_name");
    // Without the entry, the computed kind cannot be told apart from the stored kind, so both take
    // obj_name.
    s.computedKind = s.kind;
    s.quarterly = valueOf(stored, u"Quarterly") == QStringLiteral("1");
    s.quarter = valueOf(stored, u"quarter");
    s.year = valueOf(stored, u"QYear");
    s.manualVolumes = valueOf(stored, u"ruch") == QStringLiteral("1");
    s.volumes = {valueOf(stored, u"Vd"), valueOf(stored, u"Vt"), valueOf(stored, u"Vp"), valueOf(stored, u"V")};
    // Only the inputs that the record and the load give are set; every other member keeps its
    // value in a default CalculationInput, and inputsOf records those.
    calc::CalculationInput input;
    input.background = background;
    input.specific = valueOf(stored, u"spec_uchet") == QStringLiteral("1");
    input.region = valueOf(loaded, u"subj");
    input.city = valueOf(loaded, u"subj_name");
    input.withinLimits = valueOf(loaded, u"within_limits") == QStringLiteral("1");
    input.quarterly = s.quarterly;
    input.manualVolumes = s.manualVolumes;
    s.inputs = inputsOf(input);
    s.results = rows;
    return s;
}

} // namespace drenolit::journal
