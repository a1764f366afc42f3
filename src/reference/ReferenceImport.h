#pragma once

#include "reference/ReferenceCheck.h"
#include "reference/ReferenceData.h"
#include "reference/SheetFile.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace drenolit::reference {

class ReferenceStore;

// A page as its files hold it. Concentration rows name their kind of enterprise in a first column.
Sheet toSheet(const Table& table, const QHash<int, QString>& kindNames);

// An import read and checked against the database, not yet written. The file replaces the page:
// rows missing from it are removed (for concentrations, only in the kinds the file names).
struct PreparedImport final
{
    Table original;
    Table imported;
    TableDiff diff;
    QStringList errors; // every error with its line; when not empty nothing may be written
    // Codes a spreadsheet turned into numbers (001 saved as 1), matched to the stored code: "1 → 001".
    QStringList codesMatched;
    int rowsWithCodesMatched = 0;

    // "Будет добавлено строк: …" with the first rows of each kind of change.
    QString preview(const QHash<int, QString>& kindNames, int rowsShown = 10) const;
};

enum class ImportMode
{
    Replace, // the file replaces the page: rows missing from it are removed
    Merge,   // rows of the file are added or updated, every other row stays as it is
};

// What an import is busy with while the user waits: reading the file, then checking its rows.
enum class ImportStep
{
    Reading,
    Checking,
};

// How far a step is (total 0 when not known); returning false cancels the import with Cancelled.
using ImportProgress = std::function<bool(ImportStep step, qint64 done, qint64 total)>;

// «Источник» and «Примечание» may be missing from the file: the rows then keep the stored ones.
PreparedImport prepareImport(Page page, const Sheet& sheet, ReferenceStore& store,
                             ImportMode mode = ImportMode::Replace);
// The same, read from an XLSX or CSV file as it is checked: the file's rows are never held beside
// copies of themselves, and cells equal to the stored ones share their text.
PreparedImport prepareImport(Page page, const QString& path, ReferenceStore& store, ImportMode mode,
                             const ImportProgress& progress = {});

} // namespace drenolit::reference
