#pragma once

#include "journal/Snapshot.h"

#include <QList>
#include <QString>

namespace drenolit {

struct InputValues;
class TForm2;

// The form's values as the journal keeps them, and back.
QList<journal::NamedValue> journalInputs(const InputValues& values);
InputValues inputValues(const QList<journal::NamedValue>& inputs);

// Keeps the calculation the form has just written and shown in the journal.
void keepCalculation(TForm2& form, const InputValues& values, const QString& computedKind);

} // namespace drenolit
