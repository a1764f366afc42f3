#include "calc/WriteBack.h"

#include "calc/Quarterly.h"
#include "store/Statement.h"

#include <optional>
#include <unordered_map>

namespace drenolit::calc {

std::vector<MassPosition> resultsToWrite(const CalculationInput& input, const MassStore& store, std::size_t count)
{
    std::optional<double> factor;
    if (input.quarterly && count > 0)
        factor = quarterlyFactor(input.year, input.quarter);
    std::vector<MassPosition> results;
    results.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        MassPosition p = store.value(k);
        if (factor)
            convertToQuarter(p, *factor);
        if (input.withinLimits)
            p.PDS = p.massa;
        results.push_back(p);
    }
    return results;
}

int writeBack(int key, const std::vector<MassPosition>& results,
              const std::function<Statement&(StatementId)>& statementFor)
{
    Statement& pollutants = statementFor(StatementId::KindPollutants);
    pollutants.close();
    pollutants.setInteger(QStringLiteral("oid"), key);
    pollutants.open();

    std::unordered_map<int, const MassPosition*> bySubstance;
    for (const MassPosition& p : results)
        bySubstance.emplace(p.subsId, &p);

    Statement& totals = statementFor(StatementId::WriteTotals);
    Statement& rain = statementFor(StatementId::WriteRainMass);
    Statement& melt = statementFor(StatementId::WriteMeltMass);
    Statement& washing = statementFor(StatementId::WriteWashingMass);

    int written = 0;
    for (; !pollutants.eof(); pollutants.next()) {
        const int sid = pollutants.fieldInteger(QStringLiteral("subs_id"));
        const auto found = bySubstance.find(sid);
        if (found == bySubstance.end())
            continue;
        const MassPosition& p = *found->second;

        totals.setFloat(QStringLiteral("nam"), p.massa);
        totals.setFloat(QStringLiteral("pds"), p.PDS);
        totals.setFloat(QStringLiteral("tcd"), p.Cd);
        totals.setFloat(QStringLiteral("tct"), p.Ct);
        totals.setFloat(QStringLiteral("tcp"), p.Cp);
        totals.setInteger(QStringLiteral("oid"), key);
        totals.setInteger(QStringLiteral("sid"), sid);
        totals.execute();

        const std::pair<Statement*, double> runoffs[] = {{&rain, p.d_massa}, {&melt, p.t_massa}, {&washing, p.p_massa}};
        for (const auto& [statement, mass] : runoffs) {
            statement->setFloat(QStringLiteral("nam"), mass);
            statement->setInteger(QStringLiteral("oid"), key);
            statement->setInteger(QStringLiteral("sid"), sid);
            statement->execute();
        }
        ++written;
    }
    return written;
}

ResultsSelection resultsSelection(bool background, bool specific)
{
    if (background && !specific)
        return {StatementId::ResultsExceptGroup, 2};
    if (!background && specific)
        return {StatementId::ResultsExceptGroup, 1};
    if (background && specific)
        return {StatementId::ResultsExceptGroup, 3};
    return {StatementId::ResultsOfGroup, 0};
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
    return territoryType + QStringLiteral(" территории. Тип объекта: ") + u'"' + kind + u'"' + QStringLiteral(". ");
}

} // namespace drenolit::calc
