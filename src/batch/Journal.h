#pragma once

#include <memory>

namespace drenolit {
class Database;
}

namespace drenolit::calc {
struct Outcome;
}

namespace drenolit::batch {

struct CaseResult;

// The calculation journal a run adds its calculated cases to.
class Journal
{
public:
    virtual ~Journal() = default;
    // Adds the case on the connection, inside the transaction that has just written the case's
    // results and calculation record as the input form's "OK" does: the entry commits with them or
    // not at all. Returns the entry's id, 0 when the journal has none. Errors throw drenolit::Error.
    virtual int keep(Database& db, const CaseResult& result, const calc::Outcome& outcome) = 0;
};

// Whether this program keeps a calculation journal; asked before the database is opened, so that a
// run that cannot keep its cases there leaves the database alone.
bool journalAvailable();

// The journal kept in the database; nullptr when this program has no calculation journal.
std::unique_ptr<Journal> openJournal(Database& db);

} // namespace drenolit::batch
