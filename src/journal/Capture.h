#pragma once

#include "calc/Calculation.h"
#include "journal/Snapshot.h"

#include <functional>

class QSqlDatabase;

namespace drenolit {
class Database;
class Statement;
struct CalcState;
} // namespace drenolit

namespace drenolit::journal {

// The coefficients and derived figures a calculation used, from its state.
QList<NamedValue> coefficients(const CalcState& state);

// When, by whom and with which program: the time now, the operating-system user, the version.
void stamp(Snapshot& snapshot);

// Reads what the report and the results view of the calculation just written would read: the
// calculation record and the results selection of `computedKind` for the substance flags. Runs
// on the program's connection, so that inside the calculation's transaction it sees the rows
// written there before they are committed.
void captureRows(Database& db, Snapshot& snapshot, bool background, bool specific);
// The same from statements that already hold those reads: the calculation record and the results
// selection, open in the calculation's transaction.
void captureRows(Snapshot& snapshot, const Statement& record, const Statement& results);

// The record and the results selection a window opens for the calculation just written, in its
// transaction, so that the entry is taken from the same reads (see keeper).
struct ShownReads final
{
    const Statement& record;
    const Statement& results;
};
using ShownReader = std::function<ShownReads(const calc::Outcome&)>;

// The entry of a calculation from its input and outcome: everything but the stamp and the rows
// the database gives (see captureRows).
Snapshot snapshotOf(const calc::CalculationInput& input, const calc::Outcome& outcome);

// What keeps a calculation in the journal, for calc::write: run inside the calculation's
// transaction, it writes the entry with everything the calculation wrote, or nothing with it.
// `kept`, when given, receives the entry written (the last one, should the write run again).
// `shown`, when given, opens the reads a window shows, and the entry's rows are taken from them
// instead of being read a second time.
calc::BeforeCommit keeper(Database& db, const calc::CalculationInput& input, Snapshot* kept = nullptr,
                          ShownReader shown = {});

// The calculation the start-up load shows, built once: the journal entry `entryId` that the stored
// calculation names (StoredEntry), with the names and concentrations as calculated. Without one
// (a calculation stored by an older version or kept without an entry, or the entry deleted since)
// it is taken from what the load read: the calculation record `record` (the report's fields; its
// first row), the results rows `results` in the grid's order, and `load`, the input form's read of
// the same record, for the inputs the report does not read.
Snapshot storedCalculation(QSqlDatabase& db, int entryId, const Statement& record, const Statement& load,
                           const Statement& results);

} // namespace drenolit::journal
