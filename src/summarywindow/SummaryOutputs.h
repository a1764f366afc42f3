#pragma once

#include "store/SafeFile.h"

#include <QString>

namespace drenolit::summary {
struct Table;
}

namespace drenolit {

// The summary's files in the reports folder, "Сводка <name>.pdf", ".xlsx" and ".csv"; each returns
// the path written. A failed write throws drenolit::Error.
QString saveSummaryPdf(const summary::Table& table);
QString saveSummaryXlsx(const summary::Table& table);
QString saveSummaryCsv(const summary::Table& table);

// The workbook alone: a sheet per view, numbers as numbers, codes as texts.
void writeSummaryXlsx(const QString& path, const summary::Table& table, files::Name name);

} // namespace drenolit
