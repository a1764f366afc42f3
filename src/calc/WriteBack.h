#pragma once

#include "calc/CalculationInput.h"
#include "calc/Masses.h"
#include "store/StatementCatalogue.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace drenolit {
class Statement;
}

namespace drenolit::calc {

// The values each pollutant is written with, from positions 0 .. count - 1 of the store: converted
// to the quarter when asked (a quarter and a year that do not convert throw drenolit::Error), and
// with "В пределах разрешения" the permissible discharge equal to the mass.
std::vector<MassPosition> resultsToWrite(const CalculationInput& input, const MassStore& store, std::size_t count);

// The updates of WriteTotals, WriteRainMass, WriteMeltMass and WriteWashingMass as one statement:
// the same eight columns of the same row. Four updates of one row in one transaction make the
// engine write pages to disk as it goes; one update per row leaves that to the commit.
const StatementDef& writeResultsDefinition();

// Writes the results into the kind's Concentration rows with the writeResults statement: each
// row of KindPollutants gets the result of its own subs_id, whatever order the statements listed
// them in; a row without one is left alone. Committed by the caller's transaction, or each row on
// its own outside one. Key 0 has no rows and writes nothing. Returns the number of rows written.
int writeBack(int key, const std::vector<MassPosition>& results, Statement& kindPollutants, Statement& writeResults);

// Which selection shows a calculation's results, and its ph parameter.
struct ResultsSelection final
{
    StatementId statement; // ResultsExceptGroup or ResultsOfGroup
    int ph;
};

// The substance groups the start-up's results query (MainResults) asks for, as its parameters ph,
// ph1 and ph2, and whether the rain and melt concentration columns are shown with them.
struct SubstanceGroups final
{
    int ph;
    int ph1;
    int ph2;
    bool concentrationsShown;
};

// Background and specific substance flags to the selection after a calculation. One table holds it
// with the start-up's groups below, so that both show the same groups for the same flags.
ResultsSelection resultsSelection(bool background, bool specific);

// The start-up's groups for the flags of the calculation record; nothing for a flag other than 0 or 1.
std::optional<SubstanceGroups> substanceGroups(int backgroundFlag, int specificFlag);

// The results title after a calculation: by quarter (no full stop after "года") or for the year.
QString calculationTitle(bool quarterly, const QString& quarter, const QString& year);

// The territory line under the title: the territory type and the kind of enterprise in quotes.
QString territoryLine(const QString& territoryType, const QString& kind);

} // namespace drenolit::calc
