#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace drenolit::test {

// A kind of enterprise with many pollutants of its own, added to a database copy: new substances,
// their DirWater names and the kind's Concentration rows, inserted in descending subs_id order so
// that the table's natural order is not the order of subs_id. Groups cycle 0, 1, 2 and every
// pollutant has concentrations of its own, so a result written to another pollutant shows.
struct ManyPollutants final
{
    static constexpr int kindKey = 9000;
    static constexpr int firstSubstance = 1000;

    static QString kindName() { return QStringLiteral("Предприятие со многими веществами"); }
    static QString territoryType() { return QStringLiteral("Промышленно-урбанизированные"); }

    // otherKinds more kinds, each listing the 17 delivered substances, make Concentration large
    // enough that the engine may walk the kind's rows from substance instead.
    // Returns the engine's message on failure, an empty string on success.
    static QString addTo(const TestDatabase& file, int pollutants, int otherKinds = 0);
};

} // namespace drenolit::test
