#include "batch/Journal.h"

namespace drenolit::batch {

std::unique_ptr<Journal> openJournal(Database&)
{
    // The program keeps no calculation journal yet.
    return nullptr;
}

} // namespace drenolit::batch
