#pragma once

#include "calc/Masses.h"

#include <QString>

namespace drenolit::calc {

// Days in the year over days in the quarter, from the year text (sEdit15) and the quarter text
// (sComboBox4: "1" to "4"). Quarter 4 runs to 1 January of the next year. A year text that is
// not a year, or a quarter text other than "1" to "4", throws drenolit::Error.
double quarterlyFactor(const QString& yearText, const QString& quarterText);

// Divides the five masses of a position by the factor; PDS and massa are then rounded to
// 9 places, the three runoff masses to 10. The concentrations stay.
void convertToQuarter(MassPosition& position, double factor);

} // namespace drenolit::calc
