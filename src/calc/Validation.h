#pragma once

#include "calc/CalcState.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace drenolit::calc {

// The texts of the input form that the validation looks at, as they stand when "OK" is pressed.
struct ValidationInput final
{
    bool manualVolumes = false; // sCheckBox1 "Ручной ввод объемов стока"
    QString year;               // sEdit15
    QString S;                  // sEdit5
    QString Sp;                 // sEdit7
    QString Spall;              // sEdit14
    QString Kq;                 // sEdit3
    QString Hd;                 // sEdit1
    QString Ht;                 // sEdit2
    QString Kt;                 // sEdit4
    QString mtv;                // sEdit11
    QString q;                  // sEdit9
    QString Np;                 // sEdit10
    QString vozvrat;            // sEdit6
};

// What the form shows when a check fails: the message box texts and the edits to highlight.
struct ValidationFailure final
{
    QString headline;
    QString detail;
    QStringList highlighted;             // object names of the edits, in order
    bool messageBeforeHighlight = false; // the climate checks show the box first
};

// Checks the source data of the chosen mode. On success captures mtv, q, Np and vozvrat into
// the state and returns nullopt; on failure returns what to show and leaves the state alone.
// A year or captured text that is not a number throws drenolit::Error.
std::optional<ValidationFailure> validate(const ValidationInput& input, CalcState& state);

} // namespace drenolit::calc
