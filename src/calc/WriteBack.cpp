#include "calc/WriteBack.h"

#include "calc/Quarterly.h"
#include "calc/RecordSave.h"
#include "store/Statement.h"

#include <optional>

namespace drenolit::calc {

int writeBack(const QString& computedKind, const WriteBackInput& input, MassStore& store,
              const std::function<Statement&(StatementId)>& statementFor)
{
    const int key = kindKey(statementFor(StatementId::KindKey), computedKind);

    Statement& pollutants = statementFor(StatementId::KindPollutants);
    pollutants.close();
    pollutants.setInteger(QStringLiteral("oid"), key);
    pollutants.open();

    Statement& totals = statementFor(StatementId::WriteTotals);
    Statement& rain = statementFor(StatementId::WriteRainMass);
    Statement& melt = statementFor(StatementId::WriteMeltMass);
    Statement& washing = statementFor(StatementId::WriteWashingMass);

    // Found before the first row is written, so that a bad year or quarter writes nothing.
    std::optional<double> factor;
    int written = 0;
    for (std::size_t k = 0; !pollutants.eof(); ++k, pollutants.next()) {
        MassPosition& p = store.at(k);
        if (input.quarterly) {
            if (!factor)
                factor = quarterlyFactor(input.year, input.quarter);
            convertToQuarter(p, *factor);
        }
        const int sid = pollutants.fieldInteger(QStringLiteral("subs_id"));

        totals.setFloat(QStringLiteral("nam"), p.massa);
        totals.setFloat(QStringLiteral("pds"), input.withinLimits ? p.massa : p.PDS);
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

} // namespace drenolit::calc
