#pragma once

namespace drenolit {

class TForm1;
class TForm10;

// The report and the XML export of the calculation the main window shows: the results loaded at
// start-up, or those of the last calculation since. Both write into the reports folder and
// confirm with the done dialog.
void writeCalculationReport(TForm1& main, TForm10& done);
void exportResultsXml(TForm1& main, TForm10& done);

} // namespace drenolit
