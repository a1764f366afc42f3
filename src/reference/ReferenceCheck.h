#pragma once

#include "reference/ReferenceData.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

namespace drenolit::reference {

// One refused cell: the page, the row (index into the table checked, or the file line for
// imports) and the column, with a Russian message that names them.
struct Problem final
{
    Page page = Page::Cities;
    int kindId = 0;
    int row = 0;
    int column = 0;
    QString message;
};

// How much text a column of the database holds: a number of bytes of the UTF-8 the program writes
// (character set NONE, as BASE.FDB stores texts), or of characters (UTF8 columns). 0: no limit.
struct TextLimit final
{
    int units = 0;
    bool bytes = true;
};

// What the rules need besides the table itself.
struct CheckContext final
{
    // Pollutant codes a concentration may name.
    QSet<QString> pollutantCodes;
    // Saved concentration rows per kind and per pollutant code, less those removed in the same save.
    QHash<int, int> concentrationsOfKind;
    QHash<int, int> concentrationsOfPollutant; // by subs_id
    // The kind of the calculation record; it may be neither removed nor renamed.
    int currentKindId = 0;
    QString currentKindName;
    // By page column; columns without an entry are not limited here.
    QList<TextLimit> limits;
    // Rows are named by "строка N" where N = index + rowBase (1 in the window, the file line in imports);
    // a line 0 is a stored row checked with an import's rows, named by its contents.
    std::vector<int> lineNumbers;
};

// Upper bounds of plausible values. The precipitation layer of the warm or the cold season stays
// under 3000 mm in every region of Russia (the wettest stations have about 2500 mm a year in all);
// a concentration of 10^6 mg/l is 1 kg in a litre, more than any solution in runoff water can hold.
// Precipitation is measured to 0.1 mm: a smaller layer is no measurement.
inline constexpr double minLayer = 0.1;
inline constexpr double maxLayer = 3000;
inline constexpr double maxConcentration = 1e6;

// Every rule a table must satisfy before it is written. Problems come in row order.
std::vector<Problem> check(const Table& working, const Table& original, const CheckContext& context);

} // namespace drenolit::reference
