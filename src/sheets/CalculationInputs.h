#pragma once

#include "store/StatementCatalogue.h"

#include <QList>
#include <QString>

namespace drenolit::sheets {

// One input of a calculation as the record `temp` stores it, with its caption.
struct CalculationInput final
{
    QString field;
    QString caption;
};

// Every input of the calculation record, in the order a reader checks them.
const QList<CalculationInput>& calculationInputs();

// The select that reads them from the calculation record. It reads the record as the input form's
// load does, with every column, so it goes under that statement's number.
QString calculationInputsSql();
StatementDef calculationInputsStatement();

} // namespace drenolit::sheets
