/*
 * Reads the concentration rows of an enterprise kind and turns each row into one pollutant's
 * masses in tonnes from the three runoff volumes. planMasses picks the statement from the
 * territory type and the concentration choice. computeMasses reads the rows, directly or through
 * KeptRows, which caches rows and kind keys. It then fills MassStore positions from 0 upward with
 * computeConcentrationRow or computeNonIndustrialRow. Each mass is a volume in m3 times a
 * concentration in mg/l times 1e-6, then rounded according to its case.
 */
#include "calc/Masses.h"

#include "calc/RecordSave.h"
#include "store/NumberText.h"
#include "store/Statement.h"

namespace drenolit::calc {

namespace {

// m3 times mg/l gives grams; for example, 1000 m3 at 2 mg/l is 2000 g, or 0.002 t.
constexpr double gramsToTonnes = 1e-6;
// Values at or below this are left unrounded by roundFiveAboveThreshold; the check is strictly
// greater, so zero and negatives pass through unchanged.
constexpr double roundingThreshold = 1e-11;

double totalMass(const RunoffVolumes& v, double cd, double ct, double cp)
{
    return (v.Vd * cd + v.Vt * ct + v.Vp * cp) * gramsToTonnes;
}

// massa uses the same formula as the three parts, so it equals their sum up to floating-point
// rounding.
void setPartMasses(const RunoffVolumes& v, MassPosition& p)
{
    p.massa = totalMass(v, p.Cd, p.Ct, p.Cp);
    p.d_massa = v.Vd * p.Cd * gramsToTonnes;
    p.t_massa = v.Vt * p.Ct * gramsToTonnes;
    p.p_massa = v.Vp * p.Cp * gramsToTonnes;
}

void setRunoffConcentrations(const ConcentrationRow& row, MassPosition& p)
{
    p.Cd = row.d_conc;
    p.Ct = row.t_conc;
    p.Cp = row.p_conc;
}

double roundAboveThreshold(double value)
{
    return value > roundingThreshold ? number::roundTo(value, 10) : value;
}

void roundFiveAboveThreshold(MassPosition& p)
{
    p.massa = roundAboveThreshold(p.massa);
    p.PDS = roundAboveThreshold(p.PDS);
    p.d_massa = roundAboveThreshold(p.d_massa);
    p.t_massa = roundAboveThreshold(p.t_massa);
    p.p_massa = roundAboveThreshold(p.p_massa);
}

} // namespace

MassPosition& MassStore::at(std::size_t k)
{
    // Grows to k + 1 with zeroed positions, so writing position 5 into an empty store creates
    // positions 0 to 4 as zeros.
    if (k >= m_positions.size())
        m_positions.resize(k + 1);
    return m_positions[k];
}

MassPosition MassStore::value(std::size_t k) const
{
    return k < m_positions.size() ? m_positions[k] : MassPosition{};
}

RunoffVolumes runoffVolumes(const CalcState& state)
{
    return {state.Vd, state.Vt, state.Vp};
}

void computeConcentrationRow(const ConcentrationRow& row, ConcentrationChoice choice, bool background,
                             const RunoffVolumes& volumes, MassPosition& position)
{
    // Without background substances every row counts as ordinary.
    const int group = background ? row.phonov : 0;
    const bool mean = choice == ConcentrationChoice::Mean;

    setRunoffConcentrations(row, position);
    // With minimum and maximum the permissible discharge is always at the per-runoff concentrations.
    if (!mean)
        position.PDS = totalMass(volumes, position.Cd, position.Ct, position.Cp);

    // Groups 0 and 2, and every row when background is off, apply the chosen concentration to all
    // three runoffs; group 1 keeps the per-runoff ones. For example, chosen 5 with Vd 1000, Vt 200
    // and Vp 0 gives massa (5000 + 1000 + 0) × 1e-6 = 0.006 t.
    if (group == 0 || group == 2) {
        position.Cd = row.chosen;
        position.Ct = row.chosen;
        position.Cp = row.chosen;
    } else if (group == 1) {
        setRunoffConcentrations(row, position);
    } else {
        if (!mean)
            position.PDS = number::roundTo(position.PDS, 10);
        return;
    }
    setPartMasses(volumes, position);

    switch (choice) {
    case ConcentrationChoice::Minimum:
    case ConcentrationChoice::Maximum: {
        // With minimum concentrations the runoff masses keep one place less.
        const int runoffPlaces = choice == ConcentrationChoice::Minimum ? 9 : 10;
        // Rounded to fixed places whatever the size, unlike the mean branch, which leaves values
        // at or below 1e-11 untouched.
        position.massa = number::roundTo(position.massa, 10);
        position.PDS = number::roundTo(position.PDS, 10);
        position.d_massa = number::roundTo(position.d_massa, runoffPlaces);
        position.t_massa = number::roundTo(position.t_massa, runoffPlaces);
        position.p_massa = number::roundTo(position.p_massa, runoffPlaces);
        break;
    }
    case ConcentrationChoice::Mean:
        // At the applied concentrations, so that it equals the total mass before rounding.
        position.PDS = totalMass(volumes, position.Cd, position.Ct, position.Cp);
        roundFiveAboveThreshold(position);
        break;
    }
}

void computeNonIndustrialRow(const ConcentrationRow& row, const RunoffVolumes& volumes, MassPosition& position)
{
    setRunoffConcentrations(row, position);
    setPartMasses(volumes, position);
    // PDS copies massa before rounding, so both round the same way and stay equal.
    position.PDS = position.massa;
    roundFiveAboveThreshold(position);
}

MassPlan planMasses(const CalculationInput& input)
{
    // Territory and kind are matched against exact Russian list texts; any other text, including
    // an empty one, yields no plan.
    if (input.territoryType == u"Промышленно-урбанизированные" ||
        input.territoryType == u"Сельскохозяйственные производственного назначения") {
        // massChoice falls back to maximum when no button is checked, so an industrial territory
        // always gets a statement.
        switch (input.massChoice()) {
        case ConcentrationChoice::Minimum:
            return {StatementId::ConcentrationsMin, input.enterpriseKind};
        case ConcentrationChoice::Maximum:
            return {StatementId::ConcentrationsMax, input.enterpriseKind};
        case ConcentrationChoice::Mean:
            return {StatementId::ConcentrationsMed, input.enterpriseKind};
        }
    }
    if (input.territoryType == u"Непромышленные" &&
        input.enterpriseKind == u"Застроенные участки с высоким уровнем благоустройства")
        return {StatementId::ConcentrationsNonIndustrial, input.enterpriseKind};
    return {std::nullopt, QString()};
}

QString chosenConcentrationField(ConcentrationChoice choice)
{
    switch (choice) {
    case ConcentrationChoice::Minimum:
        return QStringLiteral("min_conc");
    case ConcentrationChoice::Maximum:
        return QStringLiteral("max_conc");
    case ConcentrationChoice::Mean:
        return QStringLiteral("med_conc");
    }
    return QString();
}

std::vector<ConcentrationRow> readConcentrations(Statement& statement, StatementId id, const QString& kind)
{
    const bool nonIndustrial = id == StatementId::ConcentrationsNonIndustrial;
    // Stays empty for the non-industrial statement, whose rows never read it.
    QString chosenField;
    if (id == StatementId::ConcentrationsMin)
        chosenField = chosenConcentrationField(ConcentrationChoice::Minimum);
    else if (id == StatementId::ConcentrationsMax)
        chosenField = chosenConcentrationField(ConcentrationChoice::Maximum);
    else if (id == StatementId::ConcentrationsMed)
        chosenField = chosenConcentrationField(ConcentrationChoice::Mean);
    // Closed before the parameter is set, so that a reused statement runs again with the new kind.
    statement.close();
    statement.setText(QStringLiteral("nam"), kind);
    statement.open();
    std::vector<ConcentrationRow> rows;
    for (; !statement.eof(); statement.next()) {
        ConcentrationRow row;
        if (!nonIndustrial) {
            row.chosen = statement.fieldFloat(chosenField);
            row.phonov = statement.fieldInteger(QStringLiteral("phonov"));
        }
        row.d_conc = statement.fieldFloat(QStringLiteral("d_conc"));
        row.t_conc = statement.fieldFloat(QStringLiteral("t_conc"));
        row.p_conc = statement.fieldFloat(QStringLiteral("p_conc"));
        row.subsId = statement.fieldInteger(QStringLiteral("subs_id"));
        rows.push_back(row);
    }
    return rows;
}

const std::vector<ConcentrationRow>& KeptRows::concentrations(Statement& statement, StatementId id, const QString& kind)
{
    // Keyed by statement and kind, so switching the concentration choice reads and keeps a
    // separate set of rows.
    const auto key = std::make_pair(id, kind);
    auto it = m_concentrations.find(key);
    if (it == m_concentrations.end())
        it = m_concentrations.emplace(key, readConcentrations(statement, id, kind)).first;
    return it->second;
}

int KeptRows::kindKey(Statement& kindKeyStatement, const QString& kind)
{
    auto it = m_kindKeys.find(kind);
    if (it == m_kindKeys.end())
        it = m_kindKeys.emplace(kind, calc::kindKey(kindKeyStatement, kind)).first;
    return it->second;
}

ComputedMasses computeMasses(const CalculationInput& input, const CalcState& state, MassStore& store,
                             const std::function<Statement&(StatementId)>& statementFor, KeptRows* kept)
{
    const MassPlan plan = planMasses(input);
    // With no plan, nothing is read and the store is left untouched, with count 0.
    if (!plan.statement)
        return {plan.computedKind, 0};
    const StatementId id = *plan.statement;
    Statement& statement = statementFor(id);
    // Holds the rows when there is no cache, so that the reference below stays valid for the loop.
    std::vector<ConcentrationRow> read;
    const std::vector<ConcentrationRow>& rows = kept ? kept->concentrations(statement, id, input.enterpriseKind)
                                                     : (read = readConcentrations(statement, id, input.enterpriseKind));
    const RunoffVolumes volumes = runoffVolumes(state);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Only positions 0 to rows.size() - 1 are overwritten; positions left from an earlier,
        // longer walk keep their values, which is why the count is returned.
        MassPosition& position = store.at(k);
        if (id == StatementId::ConcentrationsNonIndustrial)
            computeNonIndustrialRow(rows[k], volumes, position);
        else
            computeConcentrationRow(rows[k], input.massChoice(), input.background, volumes, position);
        position.subsId = rows[k].subsId;
    }
    return {plan.computedKind, rows.size()};
}

} // namespace drenolit::calc
