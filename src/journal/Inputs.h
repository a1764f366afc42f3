#pragma once

#include "calc/CalculationInput.h"
#include "journal/Snapshot.h"

#include <QList>
#include <QString>

namespace drenolit::journal {

// An input of the form as the journal keeps it: its key and the caption shown for it.
struct InputField final
{
    QString key;
    QString caption;
};

// Every input of the form, in the form's order.
const QList<InputField>& inputFields();

// The caption of an input, a coefficient or a volume by its key; the key itself when unknown.
QString caption(const QString& key);

// The caption of a coefficient the calculation used (journal::coefficients), by its key.
QString coefficientCaption(const QString& key);

// How a check box or radio button is kept.
QString flagText(bool on);
bool flagOn(const QString& text);

// The form's inputs as an entry keeps them, and back; an input the entry lacks is empty or off.
QList<NamedValue> inputsOf(const calc::CalculationInput& input);
calc::CalculationInput inputFrom(const QList<NamedValue>& inputs);

} // namespace drenolit::journal
