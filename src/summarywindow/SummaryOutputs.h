#pragma once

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

} // namespace drenolit
