#pragma once

#include "calc/CalcState.h"
#include "calc/CalculationInput.h"
#include "calc/Volumes.h"

#include <QString>

namespace drenolit {
class Statement;
}

namespace drenolit::calc {

// The kind's key from a KindKey statement: close, set onam, open, first row's obj_id; 0 when
// there is no row.
int kindKey(Statement& kindKeyStatement, const QString& kindName);

// Throws drenolit::Error, as the saving itself would, when a text the record stores as a
// number does not convert: the year, the quarter or a volume box text. An empty text is NULL.
void checkRecordTexts(const CalculationInput& input, const VolumeResult& boxes);

// Looks up the kind's key with the KindKey statement, sets the 31 parameters of the SaveRecord
// statement and executes it. The volumes go as the texts of the main window's boxes, year and
// quarter as the texts of their controls (an empty quarter is stored as NULL). Database and
// conversion errors throw drenolit::Error.
void saveCalculationRecord(Statement& kindKeyStatement, Statement& saveStatement, const CalculationInput& input,
                           const CalcState& state, const VolumeResult& boxes);

} // namespace drenolit::calc
