#pragma once

class QWidget;

namespace drenolit {

class TForm1;
class TForm2;
class JournalWindow;

// Opens the calculation journal over the main window; "В форму ввода" puts the entry's inputs
// into the input form and shows it as the toolbar's "Ввод данных" does.
JournalWindow* openCalculationJournal(TForm1& main, TForm2& input);

} // namespace drenolit
