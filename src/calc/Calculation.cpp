#include "calc/Calculation.h"

#include "calc/RecordSave.h"
#include "calc/WriteBack.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"

#include <cmath>

namespace drenolit::calc {

namespace {

bool finite(const MassPosition& p)
{
    for (double v : {p.Cd, p.Ct, p.Cp, p.massa, p.PDS, p.d_massa, p.t_massa, p.p_massa}) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool finite(const CalcState& s)
{
    for (double v :
         {s.S, s.Sp, s.Spall, s.Kq, s.Kt, s.Hd, s.Ht, s.Pin, s.Kin, s.mtv, s.q, s.vozvrat, s.Vd, s.Vt, s.Vp, s.V}) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

Computation compute(const CalculationInput& input, const CalcState& state, const StatementSource& statements,
                    KeptRows* kept)
{
    Outcome outcome;
    outcome.state = state;
    if (auto failure = validate(input, outcome.state))
        return *failure;
    outcome.volumes = computeVolumes(input, outcome.state);
    if (auto failure = checkVolumes(input, outcome.state))
        return *failure;

    MassStore store;
    const ComputedMasses masses = computeMasses(input, outcome.state, store, statements, kept);
    outcome.computedKind = masses.computedKind;
    outcome.results = resultsToWrite(input, store, masses.count);

    if (!finite(outcome.state))
        throw Error(QStringLiteral("Исходные данные дают бесконечно большие числа. Проверьте введенные значения."));
    for (const MassPosition& p : outcome.results) {
        if (!finite(p))
            throw Error(QStringLiteral("Массы веществ получаются бесконечно большими. Проверьте введенные значения и "
                                       "концентрации в базе данных."));
    }
    checkRecordTexts(input, outcome.volumes);

    Statement& kindKeyStatement = statements(StatementId::KindKey);
    outcome.kindKey =
        kept ? kept->kindKey(kindKeyStatement, outcome.computedKind) : kindKey(kindKeyStatement, outcome.computedKind);
    outcome.title = calculationTitle(input.quarterly, input.quarter, input.year);
    outcome.territoryLine = territoryLine(input.territoryType, input.enterpriseKind);
    return outcome;
}

namespace {

// One attempt's writes, in the transaction open on db.
void writeOutcome(const CalculationInput& input, const Outcome& outcome, const StatementSource& statements,
                  Statement& writeResults, Statement& storeEntry, const BeforeCommit& beforeCommit)
{
    writeBack(outcome.kindKey, outcome.results, statements(StatementId::KindPollutants), writeResults);
    saveCalculationRecord(statements(StatementId::KindKey), statements(StatementId::SaveRecord), input, outcome.state,
                          outcome.volumes);
    // The record names the journal entry it is, or none when it is kept without one.
    storeEntry.setInteger(QStringLiteral("jid"), beforeCommit ? beforeCommit(outcome) : 0);
    storeEntry.execute();
}

// On a server another desk may write the same rows at the same moment: the engine then refuses
// the later transaction, which runs again whole on the rows as they are now.
template <typename Attempt> auto retried(Attempt attempt)
{
    for (int n = 1;; ++n) {
        try {
            return attempt();
        } catch (const Error& e) {
            if (e.cause() == Error::Cause::Busy)
                throw Error(QStringLiteral("База данных занята другим пользователем. Повторите расчет."),
                            Error::Cause::Busy);
            if (e.cause() != Error::Cause::Conflict)
                throw;
            if (n == writeAttempts)
                throw Error(QStringLiteral("База данных занята другим пользователем. Повторите расчет."),
                            Error::Cause::Conflict);
        }
    }
}

} // namespace

void write(Database& db, const CalculationInput& input, const Outcome& outcome, const StatementSource& statements,
           const BeforeCommit& beforeCommit)
{
    Statement writeResults(db, writeResultsDefinition());
    Statement storeEntry(db, StatementId::StoreEntry);
    retried([&] {
        Transaction transaction(db);
        writeOutcome(input, outcome, statements, writeResults, storeEntry, beforeCommit);
        transaction.commit();
    });
}

Computation run(Database& db, const CalculationInput& input, const CalcState& state, const StatementSource& statements,
                RunMode mode, const BeforeCommit& beforeCommit)
{
    if (mode != RunMode::Write)
        return compute(input, state, statements);
    // Every read of the calculation in the transaction that writes it: its figures come from one
    // snapshot, and the reads cost no commit of their own. On a server the transaction waits for
    // its turn among the desks, so that it begins after another desk's calculation has committed.
    return retried([&] {
        const Turn turn(db);
        Statement writeResults(db, writeResultsDefinition());
        Statement storeEntry(db, StatementId::StoreEntry);
        Transaction transaction(db);
        Computation computation = compute(input, state, statements);
        if (const Outcome* outcome = std::get_if<Outcome>(&computation)) {
            writeOutcome(input, *outcome, statements, writeResults, storeEntry, beforeCommit);
            transaction.commit();
        }
        return computation;
    });
}

CalculationStatements::CalculationStatements(Database& db) : m_db(db) {}

CalculationStatements::~CalculationStatements() = default;

Statement& CalculationStatements::statement(StatementId id)
{
    auto& s = m_statements[id];
    if (!s)
        s = std::make_unique<Statement>(m_db, id);
    return *s;
}

StatementSource CalculationStatements::source()
{
    return [this](StatementId id) -> Statement& { return statement(id); };
}

} // namespace drenolit::calc
