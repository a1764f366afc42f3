#include "batch/Journal.h"

#include "batch/CaseResult.h"
#include "journal/Capture.h"
#include "journal/Snapshot.h"
#include "store/Database.h"

namespace drenolit::batch {

namespace {

// The program's own journal: a case is kept as the input form keeps a calculation, labelled with
// the case's label.
class DatabaseJournal final : public Journal
{
public:
    int keep(Database& db, const CaseResult& result, const calc::Outcome& outcome) override
    {
        journal::Snapshot s = journal::snapshotOf(*result.input, outcome);
        journal::stamp(s);
        s.label = result.label.left(journal::maxLabelLength);
        journal::captureRows(db, s, result.input->background, result.input->specific);
        QSqlDatabase connection = db.connection();
        journal::write(connection, s);
        return s.id;
    }
};

} // namespace

bool journalAvailable()
{
    return true;
}

std::unique_ptr<Journal> openJournal(Database&)
{
    return std::make_unique<DatabaseJournal>();
}

} // namespace drenolit::batch
