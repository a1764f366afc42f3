#pragma once

#include "reference/Progress.h"
#include "reference/ReferenceCheck.h"
#include "reference/ReferenceData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace drenolit {
class Database;
}

namespace drenolit::reference {

// Rows a save would change or remove that another user changed or removed since they were loaded,
// or rows it would add that another user has added meanwhile: nothing was written.
struct Conflict final
{
    QStringList rows; // "Регионы и города: Московская область, Москва — изменена другим пользователем"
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
    // Progress is told the rows read so far (total 0: not known); false cancels with Cancelled.
    Table loadAllConcentrations(bool withDelivered = true, const Progress& progress = {});
    // The page as delivered: rows of the delivered copy, with no source or note.
    Table loadDelivered(Page page, int kindId = 0);

    // Taken just before the concentrations are read whole; nullopt when the engine does not tell.
    std::optional<ReadMark> readMark();

    std::vector<KindName> kinds();
    // subs_id by pollutant code, for the pollutants saved.
    QHash<QString, int> pollutantIds();
    // Concentration rows of each kind (obj_id) or of each pollutant (subs_id), as saved.
    QHash<int, int> concentrationCounts(Page page);
    // How much text each column of the page holds, read from the database's own description of its
    // columns, so that a widened column is known without a new program.
    QList<TextLimit> limits(Page page);
    // The kind of the calculation record, 0 when there is none.
    KindName currentKind();

    // Writes the differences in one transaction: all of them, or none (drenolit::Error, Cancelled,
    // Conflict). Every row changed or removed must still be as the diff's original holds it.
    void save(const std::vector<TableDiff>& diffs, const Progress& progress = {});

private:
    void checkUnchanged(const std::vector<TableDiff>& diffs, const Progress& progress);
    bool untouchedSince(const ReadMark& mark);

    Database& m_db;
    QHash<QString, TextLimit> m_limits; // by TABLE.COLUMN
};

} // namespace drenolit::reference
