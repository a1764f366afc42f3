#pragma once

#include "calc/CalcState.h"
#include "calc/CalculationInput.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace drenolit::calc {

// Years a calculation may be made for, both included.
inline constexpr int firstYear = 2005;
inline constexpr int lastYear = 2050;

// What the form shows when a check fails: the message box texts and the edits to highlight.
struct ValidationFailure final
{
    QString headline;
    QString detail;
    QStringList highlighted;             // object names of the edits, in order
    bool messageBeforeHighlight = false; // the climate checks show the box first

    bool operator==(const ValidationFailure&) const = default;
};

// Checks the source data of the chosen mode. On success captures mtv, q, Np and vozvrat into
// the state and returns nullopt; on failure returns what to show and leaves the state alone.
// Besides missing values it refuses, with the field highlighted, numbers below zero or not
// finite, a total area of zero, an impervious or a wet-cleaned area larger than the total area, a
// share returned above 100 %, a quarterly calculation without a quarter, and a calculation without
// a kind of enterprise. A text that is not a number throws drenolit::Error.
std::optional<ValidationFailure> validate(const CalculationInput& input, CalcState& state);

// After the volumes: a volume that came out infinite refuses the run, highlighting the edits
// it was computed from.
std::optional<ValidationFailure> checkVolumes(const CalculationInput& input, const CalcState& state);

} // namespace drenolit::calc
