/*
 * Checks the form's source texts before a calculation, and checks the volumes it produced after
 * it. validate runs the manual or the computed rule set, then the quarter and kind checks. Each
 * check returns the first failure it finds, with the message and the edit object names to
 * highlight, so the order of the checks decides which field the user sees. Only when everything
 * passes are mtv, q, Np and vozvrat copied into the state, which the volume computation reads
 * next. checkVolumes maps each non-finite volume back to the edits it came from.
 */
#include "calc/Validation.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <cmath>
#include <limits>

namespace drenolit::calc {

namespace {

const QString incorrectData = QStringLiteral("Необходимо ввести корректные данные для расчета");

// Whole-text comparison: "0,0", "00" or " 0" are not missing.
bool isMissing(const QString& text)
{
    return text.isEmpty() || text == u"0";
}

ValidationFailure fieldFailure(const QString& edit)
{
    // Highlights one edit, and the highlight comes before the message box.
    return {incorrectData, QString(), {edit}, false};
}

ValidationFailure climateFailure(const QString& headline)
{
    // All four climate edits are highlighted together, because the check does not say which one is
    // missing.
    return {headline,
            QString(),
            {QStringLiteral("sEdit3"), QStringLiteral("sEdit1"), QStringLiteral("sEdit2"), QStringLiteral("sEdit4")},
            true};
}

ValidationFailure areaFailure(const QString& detail, const QString& edit)
{
    // The offending area and the total area sEdit5 are highlighted as a pair, since either may be
    // the wrong entry.
    return {QStringLiteral("Необходимо ввести корректные данные для расчета."),
            detail,
            {edit, QStringLiteral("sEdit5")},
            false};
}

bool climateMissing(const CalculationInput& in)
{
    return isMissing(in.Kq) || isMissing(in.Hd) || isMissing(in.Ht) || isMissing(in.Kt);
}

int truncatedInteger(const QString& text)
{
    const double value = std::trunc(number::toDecimalOrZero(text));
    // The negated range test also catches NaN, whose comparisons are all false, so NaN throws
    // instead of reaching the cast. For example, 3.9 truncates to 3 and -3.9 to -3.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        throw Error(QStringLiteral("«%1» не является целым числом").arg(text));
    return static_cast<int>(value);
}

// Each value is written as soon as it is read, so a malformed later text leaves the earlier ones.
void captureSharedValues(const CalculationInput& in, CalcState& state)
{
    state.mtv = number::toDecimalOrZero(in.mtv);
    state.q = number::toDecimalOrZero(in.q);
    state.Np = truncatedInteger(in.Np);
    state.vozvrat = number::toDecimalOrZero(in.vozvrat);
}

struct Field final
{
    // Points at a field of the input; the lists are built inside the calls, so the pointers are
    // only used while the input is alive.
    const QString* text;
    const char* edit;
};

// A pasted "-5" or a number too large for a double would run through every formula.
std::optional<ValidationFailure> firstNegativeOrInfinite(std::initializer_list<Field> fields)
{
    for (const Field& f : fields) {
        const double value = number::toDecimalOrZero(*f.text);
        // Fields are checked in list order and the first bad one is returned. Negative zero
        // passes, because -0.0 < 0 is false.
        if (!std::isfinite(value) || value < 0)
            return fieldFailure(QString::fromLatin1(f.edit));
    }
    return std::nullopt;
}

bool isQuarter(const QString& text)
{
    // Exact text match, so " 1" or "01" is not accepted as a quarter.
    return text == u"1" || text == u"2" || text == u"3" || text == u"4";
}

std::optional<ValidationFailure> checkComputedMode(const CalculationInput& in)
{
    // The year is checked first, so with a bad year no other field is looked at. For example, 2004
    // or 2051 fails, with firstYear and lastYear in the detail.
    const int year = number::toInteger(in.year);
    if (year < firstYear || year > lastYear) {
        return ValidationFailure{QStringLiteral("Необходимо ввести корректные данные для расчета."),
                                 QStringLiteral("Диапазон значение от %1 г. до %2 г.").arg(firstYear).arg(lastYear),
                                 {QStringLiteral("sEdit15")},
                                 false};
    }
    // Presence checks come before the sign checks, so a missing field is reported as missing
    // rather than as negative.
    if (isMissing(in.S))
        return fieldFailure(QStringLiteral("sEdit5"));
    if (isMissing(in.Sp))
        return fieldFailure(QStringLiteral("sEdit7"));
    if (isMissing(in.Spall))
        return fieldFailure(QStringLiteral("sEdit14"));
    if (climateMissing(in))
        return climateFailure(incorrectData);
    if (auto failure = firstNegativeOrInfinite({{&in.S, "sEdit5"},
                                                {&in.Sp, "sEdit7"},
                                                {&in.Spall, "sEdit14"},
                                                {&in.vozvrat, "sEdit6"},
                                                {&in.mtv, "sEdit11"},
                                                {&in.q, "sEdit9"},
                                                {&in.Np, "sEdit10"},
                                                {&in.Kq, "sEdit3"},
                                                {&in.Kt, "sEdit4"},
                                                {&in.Hd, "sEdit1"},
                                                {&in.Ht, "sEdit2"}}))
        return failure;
    // "0,0" is not missing, but the share of impervious surfaces would divide by it.
    if (number::toDecimal(in.S) == 0.0)
        return ValidationFailure{QStringLiteral("Общая площадь территории должна быть больше нуля"),
                                 QString(),
                                 {QStringLiteral("sEdit5")},
                                 false};
    // A part of the territory larger than the territory gives volumes of land that is not there.
    const double total = number::toDecimal(in.S);
    // Equal areas pass. With S 100, Spall 100 is accepted and 100.5 is refused.
    if (number::toDecimal(in.Spall) > total)
        return areaFailure(QStringLiteral("Общая площадь водонепроницаемых покрытий больше общей площади территории."),
                           QStringLiteral("sEdit14"));
    if (number::toDecimal(in.Sp) > total)
        return areaFailure(
            QStringLiteral("Площадь покрытий, подвергающихся мокрой уборке, больше общей площади территории."),
            QStringLiteral("sEdit7"));
    // More returned than ran off would make every volume negative.
    if (number::toDecimalOrZero(in.vozvrat) > 100) {
        // Exactly 100 passes, which makes the factor 1 - 0.01 * 100 = 0 in computeVolumes, so all
        // computed volumes are 0.
        return ValidationFailure{QStringLiteral("Необходимо ввести корректные данные для расчета."),
                                 QStringLiteral("Диапазон значений от 0 до 100 %."),
                                 {QStringLiteral("sEdit6")},
                                 false};
    }
    return std::nullopt;
}

std::optional<ValidationFailure> checkManualMode(const CalculationInput& in)
{
    // Manual mode skips the year and area checks and uses a different headline for missing climate
    // data.
    if (climateMissing(in))
        return climateFailure(QStringLiteral("Необходимо ввести данные для расчета"));
    // Empty manual volumes are not refused here; only negative or non-finite ones are.
    return firstNegativeOrInfinite({{&in.Vd, "sEdit8"},
                                    {&in.Vt, "sEdit12"},
                                    {&in.Vp, "sEdit13"},
                                    {&in.Kq, "sEdit3"},
                                    {&in.Kt, "sEdit4"},
                                    {&in.Hd, "sEdit1"},
                                    {&in.Ht, "sEdit2"}});
}

} // namespace

std::optional<ValidationFailure> validate(const CalculationInput& input, CalcState& state)
{
    // The quarter and kind checks run only when the mode checks passed, so at most one failure is
    // returned.
    auto failure = input.manualVolumes ? checkManualMode(input) : checkComputedMode(input);
    // Without a quarter the quarterly factor would divide by a zero day count.
    if (!failure && input.quarterly && !isQuarter(input.quarter))
        failure = ValidationFailure{QStringLiteral("Не выбран квартал для квартального расчета"), QString(), {}, false};
    // Without a kind nothing is computed, and the empty results would replace the calculation shown.
    if (!failure && input.enterpriseKind.isEmpty())
        failure = ValidationFailure{QStringLiteral("Не выбран тип предприятия"),
                                    QStringLiteral("Выберите тип предприятия в списке «Тип предприятия»."),
                                    {},
                                    false};
    // The state is written only on success, so a refused run leaves the previous values in place.
    if (!failure)
        captureSharedValues(input, state);
    return failure;
}

std::optional<ValidationFailure> checkVolumes(const CalculationInput& input, const CalcState& state)
{
    if (input.manualVolumes) {
        // Manual volumes are only summed here, so only the total can overflow; all three volume
        // edits are highlighted.
        if (!std::isfinite(state.V))
            return ValidationFailure{incorrectData,
                                     QString(),
                                     {QStringLiteral("sEdit8"), QStringLiteral("sEdit12"), QStringLiteral("sEdit13")},
                                     false};
        return std::nullopt;
    }
    QStringList edits;
    // Keeps first-seen order and skips repeats: sEdit5 belongs to both the rain and the melt group
    // but is listed once.
    const auto add = [&edits](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!edits.contains(QString::fromLatin1(name)))
                edits << QString::fromLatin1(name);
        }
    };
    // If the parts are finite but their sum overflowed, no single source is to blame, so every
    // group is highlighted.
    const bool all =
        !std::isfinite(state.V) && std::isfinite(state.Vd) && std::isfinite(state.Vt) && std::isfinite(state.Vp);
    // Pin is grouped with rain because Kin, and through it Vd, derive from it.
    if (all || !std::isfinite(state.Vd) || !std::isfinite(state.Pin))
        add({"sEdit5", "sEdit14", "sEdit3", "sEdit1"});
    if (all || !std::isfinite(state.Vt))
        add({"sEdit5", "sEdit4", "sEdit2", "sEdit11"});
    if (all || !std::isfinite(state.Vp))
        add({"sEdit7", "sEdit9", "sEdit10"});
    // An empty list means every volume and Pin came out finite.
    if (edits.isEmpty())
        return std::nullopt;
    return ValidationFailure{incorrectData, QString(), edits, false};
}

} // namespace drenolit::calc
