#pragma once

#include "sheets/Workbook.h"
#include "store/SafeFile.h"

#include <QByteArray>
#include <QString>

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

} // namespace drenolit::sheets
