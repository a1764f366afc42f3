#pragma once

#include <QString>
#include <optional>

namespace drenolit::calc {

enum class ConcentrationChoice
{
    Minimum,
    Maximum,
    Mean
}; // sRadioButton5, 6, 7

// Everything the input form holds at one moment, in both modes: the texts of the edits and lists
// (a list with nothing picked gives an empty text) and the states of the check boxes and radio
// buttons. Every step of a calculation reads its values from here.
struct CalculationInput final
{
    QString territoryType;      // sComboBox8
    QString enterpriseKind;     // sComboBox9
    bool concMax = false;       // sRadioButton6 "максимальные"
    bool concMed = false;       // sRadioButton7 "средние"
    bool concMin = false;       // sRadioButton5 "минимальные"
    bool specific = false;      // sCheckBox2 "Учет специфических веществ"
    bool background = false;    // sCheckBox6 "Учет фоновых веществ"
    bool withinLimits = false;  // sCheckBox4 "В пределах разрешения": PDS written equal to the mass
    bool quarterly = false;     // sCheckBox5 "Квартальный расчет "
    QString year;               // sEdit15
    QString quarter;            // sComboBox4
    bool manualVolumes = false; // sCheckBox1 "Ручной ввод объемов стока"
    QString S;                  // sEdit5
    QString Spall;              // sEdit14
    QString Sp;                 // sEdit7
    QString vozvrat;            // sEdit6
    QString mtv;                // sEdit11
    QString Vd;                 // sEdit8, manual mode
    QString Vt;                 // sEdit12, manual mode
    QString Vp;                 // sEdit13, manual mode
    QString q;                  // sEdit9
    QString Np;                 // sEdit10
    QString region;             // sComboBox2
    QString city;               // sComboBox1
    QString q20;                // sComboBox6
    QString zone;               // sComboBox7
    QString Kq;                 // sEdit3
    QString Kt;                 // sEdit4
    QString Hd;                 // sEdit1
    QString Ht;                 // sEdit2
    bool autoFill = false;      // sCheckBox3 "Автозаполение"

    // The checked concentration button; when several are checked the last of maximum, minimum,
    // mean wins, none checked gives nullopt.
    std::optional<ConcentrationChoice> concentration() const;
    // The concentrations the masses are computed with: the checked one, maximum when none is.
    ConcentrationChoice massChoice() const;
    // The choice as the calculation record stores it: "max", "min", "med", or empty when none.
    QString conc() const;
};

} // namespace drenolit::calc
