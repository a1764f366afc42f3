#pragma once

namespace drenolit {

class TForm2;
class TForm8;

// "OK" of the input form: validates the source data, computes the volumes and masses, writes
// the results into Concentration, shows them in the main window, saves the calculation record
// and closes the form. A failed validation shows its message and leaves everything else as it
// was; an error later on stops the run where it happened (what was written stays) and leaves the
// form open.
void runCalculation(TForm2& form, TForm8& messageBox);

} // namespace drenolit
