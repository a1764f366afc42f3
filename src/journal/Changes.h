#pragma once

#include <QStringList>

namespace drenolit {
class Database;
}

namespace drenolit::journal {

struct Snapshot;

// What a kept calculation names that the reference data no longer hold as it was: its kind of
// enterprise for its territory type, its city in its region, and each pollutant of its results
// that its kind has no more or that is called otherwise now. One sentence each; none when
// everything is still there. Loading the entry into the input form says these, since the form
// can only pick what the lists hold.
QStringList changedSince(Database& db, const Snapshot& snapshot);

} // namespace drenolit::journal
