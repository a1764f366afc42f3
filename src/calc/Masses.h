#pragma once

#include "calc/CalcState.h"
#include "calc/CalculationInput.h"
#include "store/StatementCatalogue.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace drenolit {
class Statement;
}

namespace drenolit::calc {

// One pollutant's results: concentrations applied (mg/l) and masses (t).
struct MassPosition final
{
    double Cd = 0;
    double Ct = 0;
    double Cp = 0;
    double massa = 0;
    double PDS = 0;
    double d_massa = 0;
    double t_massa = 0;
    double p_massa = 0;
    int subsId = 0; // the pollutant of the concentration row it was computed from

    bool operator==(const MassPosition&) const = default;
};

// The working store of masses, one position per concentration row in the order read, each marked
// with its row's subs_id. A walk overwrites the positions it reaches and leaves the others; it
// grows as needed (a kind may list more than 100 pollutants); a position never written reads as
// zero.
class MassStore final
{
public:
    MassPosition& at(std::size_t k);
    MassPosition value(std::size_t k) const;
    std::size_t size() const { return m_positions.size(); }

private:
    std::vector<MassPosition> m_positions;
};

// The three runoff volumes (m3) the masses are computed from, unrounded.
struct RunoffVolumes final
{
    double Vd = 0;
    double Vt = 0;
    double Vp = 0;
};

RunoffVolumes runoffVolumes(const CalcState& state);

// One row of a concentration statement. `chosen` is min_conc, max_conc or med_conc; the
// non-industrial walk uses only the three per-runoff concentrations.
struct ConcentrationRow final
{
    double chosen = 0;
    int phonov = 0; // 0 ordinary, 1 background, 2 specific
    double d_conc = 0;
    double t_conc = 0;
    double p_conc = 0;
    int subsId = 0;
};

// Fills position from one row of the minimum, maximum or mean walk. A substance group other
// than 0, 1 or 2 sets only the concentrations (and, for minimum and maximum, PDS); the masses
// keep what the position held.
void computeConcentrationRow(const ConcentrationRow& row, ConcentrationChoice choice, bool background,
                             const RunoffVolumes& volumes, MassPosition& position);

// Fills position from one row of the non-industrial walk: PDS equals the total mass.
void computeNonIndustrialRow(const ConcentrationRow& row, const RunoffVolumes& volumes, MassPosition& position);

// Which statement to walk (none when no case applies) and the computed kind name (empty then).
struct MassPlan final
{
    std::optional<StatementId> statement;
    QString computedKind;
};

MassPlan planMasses(const CalculationInput& input);

// The chosen concentration's field name: min_conc, max_conc or med_conc.
QString chosenConcentrationField(ConcentrationChoice choice);

// The rows of a concentration statement (ConcentrationsMin/Max/Med or ConcentrationsNonIndustrial)
// for a kind, in the order the engine returns them: close, set nam, open, read. The chosen
// concentration and the group are read only by the minimum, maximum and mean statements.
std::vector<ConcentrationRow> readConcentrations(Statement& statement, StatementId id, const QString& kind);

// The concentration rows and the key of a kind, read on first use and kept: for a caller that
// runs many calculations on a database that does not change under it (the batch reads in one
// transaction), where reading them again for every calculation would give the same rows.
class KeptRows final
{
public:
    const std::vector<ConcentrationRow>& concentrations(Statement& statement, StatementId id, const QString& kind);
    int kindKey(Statement& kindKeyStatement, const QString& kind);

private:
    std::map<std::pair<StatementId, QString>, std::vector<ConcentrationRow>> m_concentrations;
    std::map<QString, int> m_kindKeys;
};

struct ComputedMasses final
{
    QString computedKind;  // empty when no case applies
    std::size_t count = 0; // positions 0 .. count - 1 hold this calculation's pollutants
};

// The whole step: plans the case, reads the rows of the statement that statementFor gives for the
// planned id (ConcentrationsMin/Max/Med or ConcentrationsNonIndustrial), or takes them from `kept`,
// and fills positions 0, 1, ... row by row, each marked with its row's subs_id. Database errors
// throw drenolit::Error.
ComputedMasses computeMasses(const CalculationInput& input, const CalcState& state, MassStore& store,
                             const std::function<Statement&(StatementId)>& statementFor, KeptRows* kept = nullptr);

} // namespace drenolit::calc
