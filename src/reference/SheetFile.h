#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

void writeCsv(const Sheet& sheet, QIODevice* device);
// Reads UTF-8 (with or without BOM). Throws drenolit::Error when the file is not a table.
Sheet readCsv(QIODevice* device);

// XLSX files: the first worksheet. Both throw drenolit::Error with a Russian message.
void writeXlsx(const Sheet& sheet, const QString& path, const QString& sheetName);
Sheet readXlsx(const QString& path);

// Reads either format, by the file's extension (.xlsx, anything else is CSV).
Sheet readSheet(const QString& path);

} // namespace drenolit::reference
