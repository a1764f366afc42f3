#pragma once

#include "calc/CalcState.h"
#include "calc/CalculationInput.h"
#include "calc/Masses.h"
#include "calc/Validation.h"
#include "calc/Volumes.h"
#include "store/StatementCatalogue.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace drenolit {
class Database;
class Statement;
} // namespace drenolit

namespace drenolit::calc {

using StatementSource = std::function<Statement&(StatementId)>;

// A calculation computed and ready to show or to write.
struct Outcome final
{
    CalcState state;                   // the calculation state after it
    VolumeResult volumes;              // texts of the main window's four volume boxes
    QString computedKind;              // empty when no computing case applied
    int kindKey = 0;                   // the computed kind's obj_id, 0 when there is none
    std::vector<MassPosition> results; // per pollutant as written: quarter applied, PDS as stored
    QString title;                     // results title sLabel5
    QString territoryLine;             // territory line sLabel7
};

// Either the refusal the input form shows, or the outcome.
using Computation = std::variant<ValidationFailure, Outcome>;

// Validation, volumes, masses and the quarterly conversion, from the input and a copy of the
// state; reads the database and writes nothing. Everything that can refuse the run is checked
// here, so that writing the outcome cannot fail on the data: every text the record stores as a
// number converts, the quarter is chosen, every number is finite. A text that is not a number
// and database errors throw drenolit::Error. With `kept`, the kind's concentration rows and key
// are read once and kept there (KeptRows).
Computation compute(const CalculationInput& input, const CalcState& state, const StatementSource& statements,
                    KeptRows* kept = nullptr);

// Runs inside the write's transaction after everything is written, before the commit: whatever
// it writes is committed with the calculation; when it throws, everything is rolled back. When
// the transaction is run again after a conflict, so is the hook, in the new transaction. It returns
// the journal entry it kept the calculation as, 0 for none: the stored calculation names that
// entry, so that start-up takes it by its id.
using BeforeCommit = std::function<int(const Outcome&)>;

// How many times write runs its transaction while other connections keep changing the same rows.
// Each refusal means another desk's write went through, so this many desks of an office may press
// OK at the same moment and every one of them is written.
inline constexpr int writeAttempts = 10;

// Writes the outcome's results into Concentration and saves the calculation record, in one
// transaction committed once, with the id of the journal entry the hook kept (none without a
// hook), so that the stored calculation never names an entry of another calculation. When another
// connection changed or holds the same rows (an error of Error::Cause::Conflict), the whole
// transaction runs again, up to writeAttempts times; then it throws an Error of that cause saying
// that the database is busy. On any error it rolls back, leaving the database as it was, and
// throws drenolit::Error.
void write(Database& db, const CalculationInput& input, const Outcome& outcome, const StatementSource& statements,
           const BeforeCommit& beforeCommit = {});

enum class RunMode
{
    Write,      // compute, then write the outcome
    ComputeOnly // compute and leave the database alone
};

// compute, and in Write mode write when the data were accepted. In Write mode the computation's
// reads, the writes and the hook run in one transaction, begun in the calculation's turn among
// the desks of a server database (Turn), which runs again whole after a conflict as write's
// does; a computation refused on its data writes nothing.
Computation run(Database& db, const CalculationInput& input, const CalcState& state, const StatementSource& statements,
                RunMode mode = RunMode::Write, const BeforeCommit& beforeCommit = {});

// The catalogue statements a calculation uses, on a connection of the caller's, each made on
// first use; for callers that have no input form.
class CalculationStatements final
{
public:
    explicit CalculationStatements(Database& db);
    ~CalculationStatements();
    Q_DISABLE_COPY_MOVE(CalculationStatements)

    Statement& statement(StatementId id);
    StatementSource source();

private:
    Database& m_db;
    std::map<StatementId, std::unique_ptr<Statement>> m_statements;
};

} // namespace drenolit::calc
