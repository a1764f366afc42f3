#pragma once

#include "reference/ReferenceData.h"

#include <QHash>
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
    // Rows are named by "строка N" where N = index + rowBase (1 in the window, the file line in imports).
    std::vector<int> lineNumbers;
};

// Every rule a table must satisfy before it is written. Problems come in row order.
std::vector<Problem> check(const Table& working, const Table& original, const CheckContext& context);

} // namespace drenolit::reference
