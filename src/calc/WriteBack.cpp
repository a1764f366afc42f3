/*
 * Prepares per-substance results for writing, writes them into the kind's rows, and supplies the
 * selections and titles the results view uses. resultsToWrite takes positions from the MassStore.
 * writeBack walks the KindPollutants rows for the kind's key and executes the write statement once
 * per matched substance. One table maps the background and specific flags both to the selection
 * after a calculation and to the start-up groups.
 */
#include "calc/WriteBack.h"

#include "calc/Quarterly.h"
#include "store/Statement.h"

#include <optional>
#include <unordered_map>

namespace drenolit::calc {

std::vector<MassPosition> resultsToWrite(const CalculationInput& input, const MassStore& store, std::size_t count)
{
    std::optional<double> factor;
    // The factor is computed once, and only when there is something to convert, so with count 0 a
    // bad quarter or year does not throw.
    if (input.quarterly && count > 0)
        factor = quarterlyFactor(input.year, input.quarter);
    std::vector<MassPosition> results;
    results.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        MassPosition p = store.value(k);
        if (factor)
            convertToQuarter(p, *factor);
        // Runs after the conversion, so PDS equals the converted mass.
        if (input.withinLimits)
            p.PDS = p.massa;
        results.push_back(p);
    }
    return results;
}

const StatementDef& writeResultsDefinition()
{
    return statementDef(StatementId::WriteResults);
}

int writeBack(int key, const std::vector<MassPosition>& results, Statement& kindPollutants, Statement& writeResults)
{
    kindPollutants.close();
    kindPollutants.setInteger(QStringLiteral("oid"), key);
    kindPollutants.open();

    std::unordered_map<int, const MassPosition*> bySubstance;
    // For a repeated subsId, emplace keeps the first position and ignores later ones.
    for (const MassPosition& p : results)
        bySubstance.emplace(p.subsId, &p);

    Statement& w = writeResults;
    int written = 0;
    for (; !kindPollutants.eof(); kindPollutants.next()) {
        const int sid = kindPollutants.fieldInteger(QStringLiteral("subs_id"));
        const auto found = bySubstance.find(sid);
        // A row whose substance has no result is skipped and is not counted.
        if (found == bySubstance.end())
            continue;
        const MassPosition& p = *found->second;
        w.setFloat(QStringLiteral("nam"), p.massa);
        w.setFloat(QStringLiteral("pds"), p.PDS);
        w.setFloat(QStringLiteral("tcd"), p.Cd);
        w.setFloat(QStringLiteral("tct"), p.Ct);
        w.setFloat(QStringLiteral("tcp"), p.Cp);
        w.setFloat(QStringLiteral("dm"), p.d_massa);
        w.setFloat(QStringLiteral("tm"), p.t_massa);
        w.setFloat(QStringLiteral("pm"), p.p_massa);
        w.setInteger(QStringLiteral("oid"), key);
        w.setInteger(QStringLiteral("sid"), sid);
        w.execute();
        ++written;
    }
    return written;
}

namespace {

// Groups: 0 ordinary, 1 background, 2 specific substances. After a calculation the results leave
// out the group not asked for; at start-up they list the groups asked for.
struct ShownGroups final
{
    int background;
    int specific;
    ResultsSelection calculation;
    SubstanceGroups startUp;
};

// Columns are the flags, the selection after a calculation, then the start-up groups. Background
// only gives ResultsExceptGroup with ph 2, and start-up groups 0 and 1 with concentrations shown.
constexpr ShownGroups shownGroups[] = {
    {0, 0, {StatementId::ResultsOfGroup, 0}, {0, 0, 0, false}},
    {1, 0, {StatementId::ResultsExceptGroup, 2}, {0, 1, 0, true}},
    {0, 1, {StatementId::ResultsExceptGroup, 1}, {0, 0, 2, false}},
    {1, 1, {StatementId::ResultsExceptGroup, 3}, {0, 1, 2, true}},
};

const ShownGroups* shownGroupsFor(int backgroundFlag, int specificFlag)
{
    for (const ShownGroups& row : shownGroups) {
        if (row.background == backgroundFlag && row.specific == specificFlag)
            return &row;
    }
    // Flags other than 0 or 1 match no row.
    return nullptr;
}

} // namespace

ResultsSelection resultsSelection(bool background, bool specific)
{
    // Bools map only to 0 or 1, and every combination of those has a row, so the pointer is never
    // null here.
    return shownGroupsFor(background ? 1 : 0, specific ? 1 : 0)->calculation;
}

std::optional<SubstanceGroups> substanceGroups(int backgroundFlag, int specificFlag)
{
    if (const ShownGroups* row = shownGroupsFor(backgroundFlag, specificFlag))
        return row->startUp;
    return std::nullopt;
}

QString calculationTitle(bool quarterly, const QString& quarter, const QString& year)
{
    if (quarterly)
        return QStringLiteral("Результаты расчета за ") + quarter + QStringLiteral(" квартал ") + year +
               QStringLiteral(" года");
    return QStringLiteral("Результаты расчета.");
}

QString territoryLine(const QString& territoryType, const QString& kind)
{
    // Territory "A" and kind "B" give: A территории. Тип объекта: "B". The result ends with a
    // space.
    return territoryType + QStringLiteral(" территории. Тип объекта: ") + u'"' + kind + u'"' + QStringLiteral(". ");
}

} // namespace drenolit::calc
