#pragma once

#include "calc/CalculationInput.h"

#include <QList>
#include <QString>

namespace drenolit::calc {

// How an input is given.
enum class InputKind
{
    Pick,   // a text picked from a list
    Number, // a number typed into an edit
    Year,   // the year typed into its edit
    Flag,   // a check box or radio button
};

// One input of a calculation and every name it goes by: its key (the member of CalculationInput
// and the journal's key), the caption of the journal's inputs tab, the input form's control, and
// the calculation record's field, which is also the batch's column (empty when it has none).
struct InputField final
{
    QString key;
    QString caption;
    QString control;
    QString column;
    InputKind kind = InputKind::Pick;
    QString CalculationInput::*text = nullptr; // Pick, Number and Year
    bool CalculationInput::*flag = nullptr;    // Flag
};

// Every input, in the order of the input form (the journal keeps and shows them so).
const QList<InputField>& inputFields();

// The input of a record field or batch column (case ignored), of a form control; nullptr for none.
const InputField* inputOfColumn(const QString& column);
const InputField* inputOfControl(const QString& control);
// The form control of a text input.
QString controlOf(QString CalculationInput::*text);

} // namespace drenolit::calc
