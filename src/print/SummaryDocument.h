#pragma once

#include "print/ReportDocument.h"

#include <memory>

namespace drenolit::summary {
struct Table;
}

namespace drenolit::print {

// A summary laid out as the report is: the title with the organisation and the period, one table
// per kind of runoff (entries side by side, at most six to a table, the sums in bold in the last),
// the volumes, and the signature block. The content borrows from `owner`, which keeps the rows and
// the layout alive.
struct SummaryReport final
{
    ReportContent content;
    std::shared_ptr<void> owner;
};

SummaryReport summaryReport(const summary::Table& table, const ReportSettings& signature);

// The summary as a PDF file; a failure throws drenolit::Error naming the path.
void writeSummaryPdf(const QString& path, const summary::Table& table, const ReportSettings& signature,
                     files::Name name = files::Name::Chosen);

} // namespace drenolit::print
