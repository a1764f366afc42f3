#pragma once

#include "reference/Progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QIODevice;

// A table as a file holds it: a header line and rows of texts, each row with its line in the file.
// CSV is what Russian Excel opens directly: UTF-8 with BOM, ";" between fields, decimal comma.
namespace drenolit::reference {

struct Sheet final
{
    QStringList header;
    std::vector<QStringList> rows;
    std::vector<int> lines; // line (CSV) or row number (XLSX) of each row, 1-based

    // Columns written as numbers to XLSX when their text is a number.
    QList<bool> numeric;
};

// A table handed on as it is read, so that a big file is never held twice: the header first, then
// every row with its line. Progress tells how much of the file is read; a false answer stops the
// reading with Cancelled.
struct SheetReader final
{
    std::function<void(QStringList&& header)> header;
    std::function<void(QStringList&& row, int line)> row;
    Progress progress;
};

void writeCsv(const Sheet& sheet, QIODevice* device);
// Reads UTF-8 (with or without BOM). Throws drenolit::Error when the file is not a table.
Sheet readCsv(QIODevice* device);
void readCsv(QIODevice* device, const SheetReader& reader);

// XLSX files: the first worksheet. Both throw drenolit::Error with a Russian message.
void writeXlsx(const Sheet& sheet, const QString& path, const QString& sheetName);
Sheet readXlsx(const QString& path);
void readXlsx(const QString& path, const SheetReader& reader);

// Reads either format, by the file's extension (.xlsx, anything else is CSV).
Sheet readSheet(const QString& path);
void readSheet(const QString& path, const SheetReader& reader);

} // namespace drenolit::reference
