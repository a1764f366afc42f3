/*
 * Turns validated input into the four runoff volumes, either taking the user's manual volumes or
 * computing them from areas and climate coefficients. Both paths write Vd, Vt, Vp and V into the
 * shared state and return the texts for the volume boxes. The computed path reads mtv, q, Np and
 * vozvrat, which validate put into the state beforehand.
 */
#include "calc/Volumes.h"

#include "calc/CoefficientTables.h"
#include "store/Error.h"
#include "store/NumberText.h"

namespace drenolit::calc {

namespace {

QString displayText(double volume)
{
    // Rounds before formatting, so 1.234567 is shown as 1.23457.
    return number::generalText(number::roundTo(volume, 5));
}

VolumeResult manualVolumes(const CalculationInput& in, CalcState& state)
{
    state.Vd = number::toDecimalOrZero(in.Vd);
    state.Vt = number::toDecimalOrZero(in.Vt);
    state.Vp = number::toDecimalOrZero(in.Vp);
    state.V = state.Vp + state.Vt + state.Vd;
    // Manual texts are formatted without the 5-place rounding used for computed volumes.
    return {number::generalText(state.Vd), number::generalText(state.Vt), number::generalText(state.Vp),
            number::generalText(state.V), false};
}

VolumeResult computedVolumes(const CalculationInput& in, CalcState& state)
{
    state.S = number::toDecimal(in.S);
    state.Sp = number::toDecimal(in.Sp);
    state.Spall = number::toDecimal(in.Spall);
    state.Kq = number::toDecimal(in.Kq);
    if (const auto q20 = coefficients::q20ForKq(state.Kq))
        state.q20 = *q20;
    state.Kt = number::toDecimal(in.Kt);
    state.Hd = number::toDecimal(in.Hd);
    state.Ht = number::toDecimal(in.Ht);

    // "0,0" passes the validation; the share of impervious surfaces would divide by it.
    if (state.S == 0.0)
        throw Error(QStringLiteral("Общая площадь территории должна быть больше нуля"));

    // Impervious share in percent: S 200 and Spall 50 give Pin 25.
    state.Pin = state.Spall * 100 / state.S;
    // Pin 25 gives Kin 0.02 * 25 + 0.2 = 0.7. At Pin 10 both branches give 0.4, so Kin has no
    // jump.
    state.Kin = state.Pin <= 10 ? 0.4 : 0.02 * state.Pin + 0.2;
    // vozvrat 20 gives f 0.8, and every volume below is scaled by it.
    const double f = 1 - 0.01 * state.vozvrat;

    VolumeResult result;
    state.Vd = f * (2.5 * state.Hd * state.Kq * state.Kin * state.S);
    result.rain = displayText(state.Vd);

    state.Vt = f * (10 * state.Ht * state.Kt * state.S - state.mtv);
    // A negative melt volume is clamped to 0, and the flag tells the form to show the snow-removal
    // case.
    if (state.Vt < 0) {
        state.Vt = 0;
        result.snowFullyRemoved = true;
    }
    result.melt = displayText(state.Vt);

    state.Vp = f * (10 * state.q * state.Np * 0.5 * state.Sp);
    result.washing = displayText(state.Vp);

    state.V = state.Vp + state.Vt + state.Vd;
    result.total = displayText(state.V);
    return result;
}

} // namespace

VolumeResult computeVolumes(const CalculationInput& input, CalcState& state)
{
    return input.manualVolumes ? manualVolumes(input, state) : computedVolumes(input, state);
}

} // namespace drenolit::calc
