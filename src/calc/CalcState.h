#pragma once

namespace drenolit {

// The numbers of a calculation that the input form, the calculation steps and the saving of
// the calculation record share. One instance lives as long as the program; it starts at zero
// and is never loaded from the database. A calculation overwrites only the fields its mode
// reads, so the others keep earlier values.
struct CalcState final
{
    double S = 0;       // total area of the territory, ha
    double Sp = 0;      // impervious area that is wet-cleaned, ha
    double Spall = 0;   // total impervious area, ha
    double Kq = 0;      // rain runoff coefficient by rain intensity
    double Kt = 0;      // melt-water coefficient by the zone of spring runoff
    double Hd = 0;      // precipitation of the warm period, mm
    double Ht = 0;      // precipitation of the cold period, mm
    int q20 = 0;        // rain intensity of 20 minutes to which Kq belongs
    double Pin = 0;     // share of impervious surfaces, %
    double Kin = 0;     // rain runoff coefficient by that share
    double mtv = 0;     // snow removed, t
    double q = 0;       // water for one watering or washing, l/m2
    int Np = 0;         // waterings (washings) per year
    double vozvrat = 0; // share of runoff returned, %
    double Vd = 0;      // rain runoff, m3
    double Vt = 0;      // melt-water runoff, m3
    double Vp = 0;      // watering and washing runoff, m3
    double V = 0;       // total runoff, m3
};

} // namespace drenolit
