#include "calc/Validation.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <cmath>
#include <limits>

namespace drenolit::calc {

namespace {

constexpr int firstYear = 2005;
constexpr int lastYear = 2050;

// Whole-text comparison: "0,0", "00" or " 0" are not missing.
bool isMissing(const QString& text)
{
    return text.isEmpty() || text == u"0";
}

ValidationFailure fieldFailure(const QString& edit)
{
    return {QStringLiteral("Необходимо ввести корректные данные для расчета"), QString(), {edit}, false};
}

ValidationFailure climateFailure(const QString& headline)
{
    return {headline,
            QString(),
            {QStringLiteral("sEdit3"), QStringLiteral("sEdit1"), QStringLiteral("sEdit2"), QStringLiteral("sEdit4")},
            true};
}

bool climateMissing(const ValidationInput& in)
{
    return isMissing(in.Kq) || isMissing(in.Hd) || isMissing(in.Ht) || isMissing(in.Kt);
}

int truncatedInteger(const QString& text)
{
    const double value = std::trunc(number::toDecimalOrZero(text));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("«%1» не является целым числом").arg(text));
    return static_cast<int>(value);
}

// Each value is written as soon as it is read, so a malformed later text leaves the earlier ones.
void captureSharedValues(const ValidationInput& in, CalcState& state)
{
    state.mtv = number::toDecimalOrZero(in.mtv);
    state.q = number::toDecimalOrZero(in.q);
    state.Np = truncatedInteger(in.Np);
    state.vozvrat = number::toDecimalOrZero(in.vozvrat);
}

std::optional<ValidationFailure> checkComputedMode(const ValidationInput& in)
{
    const int year = number::toInteger(in.year);
    if (year < firstYear || year > lastYear) {
        return ValidationFailure{QStringLiteral("Необходимо ввести корректные данные для расчета."),
                                 QStringLiteral("Диапазон значение от 2005 г. до 2050 г."),
                                 {QStringLiteral("sEdit15")},
                                 false};
    }
    if (isMissing(in.S))
        return fieldFailure(QStringLiteral("sEdit5"));
    if (isMissing(in.Sp))
        return fieldFailure(QStringLiteral("sEdit7"));
    if (isMissing(in.Spall))
        return fieldFailure(QStringLiteral("sEdit14"));
    if (climateMissing(in))
        return climateFailure(QStringLiteral("Необходимо ввести корректные данные для расчета"));
    return std::nullopt;
}

std::optional<ValidationFailure> checkManualMode(const ValidationInput& in)
{
    if (climateMissing(in))
        return climateFailure(QStringLiteral("Необходимо ввести данные для расчета"));
    return std::nullopt;
}

} // namespace

std::optional<ValidationFailure> validate(const ValidationInput& input, CalcState& state)
{
    auto failure = input.manualVolumes ? checkManualMode(input) : checkComputedMode(input);
    if (!failure)
        captureSharedValues(input, state);
    return failure;
}

} // namespace drenolit::calc
