#pragma once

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

} // namespace drenolit::sheets
