#include "app/CalculationJournal.h"

#include "app/TForm1.h"
#include "input/JournalRecord.h"
#include "input/TForm2.h"
#include "journalwindow/JournalWindow.h"

namespace drenolit {

JournalWindow* openCalculationJournal(TForm1& main, TForm2& input)
{
    return openJournal(&main, main.database(), [&input](const QList<journal::NamedValue>& inputs) {
        input.loadValues(inputValues(inputs));
        input.open();
    });
}

} // namespace drenolit
