#pragma once

#include "calc/CalcState.h"
#include "calc/CalculationInput.h"

#include <QString>

namespace drenolit::calc {

// The texts of the main window's four volume boxes, and whether the snow removed exceeded the
// melt water (the form then widens the melt-mass column and sets its footer text).
struct VolumeResult final
{
    QString rain;    // main window sEdit5
    QString melt;    // sEdit6
    QString washing; // sEdit7
    QString total;   // sEdit8
    bool snowFullyRemoved = false;

    bool operator==(const VolumeResult&) const = default;
};

// Runs after a successful validation, which has captured mtv, q, Np and vozvrat. Writes the
// fields of the state that the mode reads, each as soon as it is read, and the four volumes.
// A malformed text throws drenolit::Error and leaves the fields read before it changed;
// a total area of zero is refused the same way.
VolumeResult computeVolumes(const CalculationInput& input, CalcState& state);

} // namespace drenolit::calc
