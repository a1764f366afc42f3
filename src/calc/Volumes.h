#pragma once

#include "calc/CalcState.h"

#include <QString>

namespace drenolit::calc {

// The input form's texts that the volume step reads. Computed mode reads the areas and the
// climate values; manual mode the three typed volumes.
struct VolumeInput final
{
    bool manualVolumes = false; // sCheckBox1 "Ручной ввод объемов стока"
    QString S;                  // sEdit5
    QString Sp;                 // sEdit7
    QString Spall;              // sEdit14
    QString Kq;                 // sEdit3
    QString Kt;                 // sEdit4
    QString Hd;                 // sEdit1
    QString Ht;                 // sEdit2
    QString Vd;                 // sEdit8, manual mode
    QString Vt;                 // sEdit12, manual mode
    QString Vp;                 // sEdit13, manual mode
};

// The texts of the main window's four volume boxes, and whether the snow removed exceeded the
// melt water (the form then widens the melt-mass column and sets its footer text).
struct VolumeResult final
{
    QString rain;    // main window sEdit5
    QString melt;    // sEdit6
    QString washing; // sEdit7
    QString total;   // sEdit8
    bool snowFullyRemoved = false;
};

// Runs after a successful validation, which has captured mtv, q, Np and vozvrat. Writes the
// fields of the state that the mode reads, each as soon as it is read, and the four volumes.
// A malformed text throws drenolit::Error and leaves the fields read before it changed;
// a total area of zero is refused the same way.
VolumeResult computeVolumes(const VolumeInput& input, CalcState& state);

} // namespace drenolit::calc
