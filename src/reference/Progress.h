#pragma once

#include <QtGlobal>
#include <functional>

namespace drenolit::reference {

// Called while long work runs: how much is done of how much in all (0 when not known yet).
// Returning false cancels the work, which then leaves everything as it was and throws Cancelled.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Cancelled final
{
};

} // namespace drenolit::reference
