#pragma once

namespace drenolit {

class TForm2;
class TForm8;

// "OK" of the input form: computes the calculation from the form, writes its results and the
// calculation record in one transaction, and only then shows it in the main window and closes
// the form. A refused validation shows its message and highlights; an error (thrown as
// drenolit::Error) leaves the database, the main window and the form as they were.
void runCalculation(TForm2& form, TForm8& messageBox);

} // namespace drenolit
