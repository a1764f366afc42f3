#pragma once

#include "journal/Snapshot.h"

namespace drenolit {
class Database;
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

} // namespace drenolit::journal
