/*
 * Turns the three concentration radio-button flags of the input form into one choice, a default
 * for the mass walk, and the short text the calculation record stores.
 */
#include "calc/CalculationInput.h"

namespace drenolit::calc {

std::optional<ConcentrationChoice> CalculationInput::concentration() const
{
    // Checked in the order maximum, minimum, mean, each overwriting the last, so with concMax and
    // concMed both set the result is Mean.
    std::optional<ConcentrationChoice> choice;
    if (concMax)
        choice = ConcentrationChoice::Maximum;
    if (concMin)
        choice = ConcentrationChoice::Minimum;
    if (concMed)
        choice = ConcentrationChoice::Mean;
    return choice;
}

ConcentrationChoice CalculationInput::massChoice() const
{
    return concentration().value_or(ConcentrationChoice::Maximum);
}

QString CalculationInput::conc() const
{
    const std::optional<ConcentrationChoice> choice = concentration();
    if (!choice)
        return QStringLiteral("");
    switch (*choice) {
    case ConcentrationChoice::Maximum:
        return QStringLiteral("max");
    case ConcentrationChoice::Minimum:
        return QStringLiteral("min");
    case ConcentrationChoice::Mean:
        return QStringLiteral("med");
    }
    return QStringLiteral("");
}

} // namespace drenolit::calc
