#include "batch/Journal.h"

namespace drenolit::batch {

bool journalAvailable()
{
    // The program keeps no calculation journal yet.
    return false;
}

std::unique_ptr<Journal> openJournal(Database&)
{
    return nullptr;
}

} // namespace drenolit::batch
