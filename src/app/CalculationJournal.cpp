#include "app/CalculationJournal.h"

#include "app/TForm1.h"
#include "input/TForm2.h"
#include "journal/Inputs.h"
#include "journalwindow/JournalWindow.h"
#include "widgets/Handler.h"

namespace drenolit {

JournalWindow* openCalculationJournal(TForm1& main, TForm2& input)
{
    const bool wasOpen = main.findChild<JournalWindow*>(QStringLiteral("JournalWindow"), Qt::FindDirectChildrenOnly);
    JournalWindow* window = openJournal(&main, main.database(), [&input](const QList<journal::NamedValue>& inputs) {
        input.loadValues(journal::inputFrom(inputs));
        input.open();
    });
    // A calculation made while the journal is open shows up in it at once: only the new entry is
    // read, so that «OK» costs the same with the journal open.
    if (!wasOpen)
        QObject::connect(&input, &TForm2::calculationShown, window, ui::guarded([window] {
            if (window->isVisible())
                window->calculationAdded();
        }));
    return window;
}

} // namespace drenolit
