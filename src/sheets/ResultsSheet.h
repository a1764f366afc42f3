#pragma once

#include "sheets/Workbook.h"
#include "store/SafeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace drenolit::reports {
class RowSource;
struct ShownCalculation;
} // namespace drenolit::reports

namespace drenolit::sheets {

// The results as an XLSX workbook: sheet "Результаты" with the grid's shown columns and rows
// (numbers as numbers with the grid's digits, codes and names as texts) and the volume boxes
// below, and sheet "Исходные данные" with every input of the calculation record `inputs`. A file
// already at the path stays untouched when the write fails; a failure throws drenolit::Error
// naming the path.
void writeResultsXlsx(const QString& path, const reports::ShownCalculation& shown, const reports::RowSource& inputs,
                      files::Name name = files::Name::Chosen);

// The results as CSV: UTF-8 with a byte-order mark, ';' between cells, the decimal comma; the
// titles first, the volume boxes below; a text that would start a formula is neutralised.
QByteArray resultsCsv(const reports::ShownCalculation& shown);

// A table of texts on a sheet of its own: the title above, the header, the rows. Columns from
// `firstNumber` on are numbers with the digits of their texts; those before are texts, codes
// included; the last column is bold when `boldLast`.
struct TableSheet final
{
    QString name; // at most 31 characters
    QString title;
    QStringList header;
    QList<QStringList> rows;
    int firstNumber = 0;
    bool boldLast = false;
};

// The tables as an XLSX workbook, a sheet each. A file already at the path stays untouched when the
// write fails; a failure throws drenolit::Error naming the path.
void writeTablesXlsx(const QString& path, const QList<TableSheet>& sheets, files::Name name = files::Name::Chosen);

} // namespace drenolit::sheets
