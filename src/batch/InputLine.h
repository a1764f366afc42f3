#pragma once

#include "calc/CalculationInput.h"

#include <QString>

namespace drenolit::batch {

// The header line and the input line of a batch file that calculate `input` again as the form
// did, with `label` in the column "case": every column of the documented input, texts quoted where
// they hold ';', '"' or a line break, CRLF after each line. An empty number of the form is written
// 0, which the form took it for, since an empty cell would take the new form's default instead.
QString inputLines(const calc::CalculationInput& input, const QString& label);

} // namespace drenolit::batch
