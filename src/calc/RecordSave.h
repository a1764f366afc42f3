#pragma once

#include "calc/CalcState.h"

#include <QString>

namespace drenolit {
class Statement;
}

namespace drenolit::calc {

// The controls' values that the calculation record takes as they stand when it is saved.
struct RecordInput final
{
    QString kind;                // sComboBox9
    QString territoryType;       // sComboBox8
    QString city;                // sComboBox1
    QString region;              // sComboBox2
    bool minimumChecked = false; // sRadioButton5 "минимальные"
    bool maximumChecked = false; // sRadioButton6 "максимальные"
    bool meanChecked = false;    // sRadioButton7 "средние"
    bool specific = false;       // sCheckBox2 "Учет специфических веществ"
    bool background = false;     // sCheckBox6 "Учет фоновых веществ"
    bool quarterly = false;      // sCheckBox5 "Квартальный расчет "
    bool withinLimits = false;   // sCheckBox4 "В пределах разрешения"
    bool manualVolumes = false;  // sCheckBox1 "Ручной ввод объемов стока"
    QString rainBox;             // main window sEdit5
    QString meltBox;             // main window sEdit6
    QString washingBox;          // main window sEdit7
    QString totalBox;            // main window sEdit8
    QString year;                // sEdit15
    QString quarter;             // sComboBox4
};

// "max", "min" or "med" for the checked radio button, tested in that order so that the last
// checked one wins; empty when none is checked.
QString concentrationCode(const RecordInput& input);

// The kind's key from a KindKey statement: close, set onam, open, first row's obj_id; 0 when
// there is no row.
int kindKey(Statement& kindKeyStatement, const QString& kindName);

// Looks up the kind's key with the KindKey statement, sets the 31 parameters of the SaveRecord
// statement and executes it. Volumes, year and quarter go as the texts of their controls (an
// empty quarter is stored as NULL). Database and conversion errors throw drenolit::Error.
void saveCalculationRecord(Statement& kindKeyStatement, Statement& saveStatement, const RecordInput& input,
                           const CalcState& state);

} // namespace drenolit::calc
