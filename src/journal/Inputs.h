#pragma once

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

// How a check box or radio button is kept.
QString flagText(bool on);
bool flagOn(const QString& text);

} // namespace drenolit::journal
