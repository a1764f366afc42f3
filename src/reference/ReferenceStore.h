#pragma once

#include "reference/ReferenceData.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace drenolit {
class Database;
}

namespace drenolit::reference {

// Called while a save runs: rows written so far and in all. Returning false cancels the save,
// which then rolls back and throws Cancelled.
using Progress = std::function<bool(qsizetype done, qsizetype total)>;

struct Cancelled final
{
};

struct KindName final
{
    int id = 0;
    QString name;
};

// Reads the reference tables with their delivered values and writes edits to them, every save in
// one transaction. Calculation results in Concentration are never touched.
class ReferenceStore final
{
public:
    explicit ReferenceStore(Database& database);

    Table load(Page page, int kindId = 0);
    // Concentrations of every kind, for imports and exports of the whole page. Without the
    // delivered values the rows are read about twice as fast; an import does not need them.
    Table loadAllConcentrations(bool withDelivered = true);
    // The page as delivered: rows of the delivered copy, with no source or note.
    Table loadDelivered(Page page, int kindId = 0);

    std::vector<KindName> kinds();
    // subs_id by pollutant code, for the pollutants saved.
    QHash<QString, int> pollutantIds();
    // Concentration rows of each kind (obj_id) or of each pollutant (subs_id), as saved.
    QHash<int, int> concentrationCounts(Page page);
    // The kind of the calculation record, 0 when there is none.
    KindName currentKind();

    // Writes the differences in one transaction: all of them, or none (drenolit::Error, Cancelled).
    void save(const std::vector<TableDiff>& diffs, const Progress& progress = {});

private:
    Database& m_db;
};

} // namespace drenolit::reference
