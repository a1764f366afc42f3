#pragma once

#include "calc/CalculationInput.h"

#include <QString>

namespace drenolit {
class Database;
} // namespace drenolit

namespace drenolit::test {

// What the two processes of the server test share: their inputs, the log of their commits and
// the fingerprint of a calculation as the database holds it.

// The inputs of the two processes differ in the area; each process cycles through serverVariants
// inputs, every second one the quarterly variant with minimum concentrations, so that any two
// runs in a row differ.
inline constexpr int serverVariants = 5;
inline int serverRunVariant(int run)
{
    return run % serverVariants;
}
calc::CalculationInput serverRunInput(int process, int run);

// The test's own log, written in each calculation's transaction: which run committed, in which
// order, and what that transaction saw of the calculation.
QString serverRunsTable();
QString serverRunsSequence();

// The kind's stored results and the calculation record as the connection sees them now, hashed:
// equal for two databases holding the same calculation whole.
QString storedFingerprint(Database& db);

// Logs the calculation in the transaction of the write that is about to commit it.
void logServerRun(Database& db, int process, int run);

// The journal label of a desk's run.
QString serverRunLabel(int process, int run);

} // namespace drenolit::test
