#pragma once

#include "calc/Masses.h"
#include "store/StatementCatalogue.h"

#include <QString>
#include <functional>

namespace drenolit {
class Statement;
}

namespace drenolit::calc {

// The input form's values the write-back reads.
struct WriteBackInput final
{
    bool quarterly = false;    // sCheckBox5 "Квартальный расчет "
    QString year;              // sEdit15
    QString quarter;           // sComboBox4
    bool withinLimits = false; // sCheckBox4 "В пределах разрешения": PDS written equal to the mass
};

// Writes the working store into the kind's Concentration rows: the k-th row of KindPollutants
// gets position k (both statements list the kind's rows in the database's order), converted to
// the quarter first when asked. Four updates per row, each committed on its own. An empty kind
// name has key 0 and writes nothing. Returns the number of rows written.
int writeBack(const QString& computedKind, const WriteBackInput& input, MassStore& store,
              const std::function<Statement&(StatementId)>& statementFor);

// Which selection shows a calculation's results, and its ph parameter.
struct ResultsSelection final
{
    StatementId statement; // ResultsExceptGroup or ResultsOfGroup
    int ph;
};

// Background and specific substance flags to the selection: the groups shown are those of the
// start-up rule for the same flags.
ResultsSelection resultsSelection(bool background, bool specific);

// The results title after a calculation: by quarter (no full stop after "года") or for the year.
QString calculationTitle(bool quarterly, const QString& quarter, const QString& year);

} // namespace drenolit::calc
