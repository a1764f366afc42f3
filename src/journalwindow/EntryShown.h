#pragma once

#include "reports/ShownCalculation.h"

namespace drenolit {

namespace journal {
struct Snapshot;
}

// A kept calculation as the PDF report, the spreadsheets and the charts take it: its own record,
// results and volumes, the columns the main window showed for its background flag, and file
// names with the entry's label as its RTF report has.
reports::ShownCalculation shownCalculation(const journal::Snapshot& snapshot);

} // namespace drenolit
