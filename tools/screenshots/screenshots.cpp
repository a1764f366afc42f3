// Shows every window of the program in turn and saves a picture of it. Runs in a working
// folder that holds a copy of BASE.FDB; the first argument is the folder for the pictures.

#include "app/Application.h"
#include "app/CalculationJournal.h"
#include "app/Program.h"
#include "app/TForm10.h"
#include "app/TForm14.h"
#include "app/TForm16.h"
#include "app/TForm17.h"
#include "app/TForm7.h"
#include "input/TForm2.h"
#include "journalwindow/JournalCompareWindow.h"
#include "journalwindow/JournalEntryWindow.h"
#include "journalwindow/JournalWindow.h"
#include "reports/ReportFiles.h"
#include "store/Statement.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"
#include "widgets/TForm8.h"
#include "widgets/Ui.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace drenolit;
using namespace std::chrono_literals;

namespace {

// The folder for the pictures, set from the first argument in main; save(), saveScreenArea() and
// the copy of the reports all write into it.
QDir output;
// Counts pictures that were not saved; any at all makes the exit code 1, while failed report
// copies are not counted.
int failures = 0;

// Runs the event loop for the given time in slices of at most 20 ms, so layouts, repaints and
// timers have taken effect before a grab.
void settle(std::chrono::milliseconds time = 300ms)
{
    QDeadlineTimer deadline(time);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget& window, const QString& name)
{
    window.raise();
    settle();
    const QString path = output.filePath(name + QStringLiteral(".png"));
    // A window that is not visible, or whose grab cannot be saved, is reported on stderr and
    // counted. The path of each saved picture goes to stdout.
    if (!window.isVisible() || !window.grab().save(path)) {
        QTextStream(stderr) << "not saved: " << path << '\n';
        ++failures;
        return;
    }
    QTextStream(stdout) << path << '\n';
}

// A popup is a window of its own: its picture is taken from the screen around it.
void saveScreenArea(const QRect& area, const QString& name)
{
    settle();
    const QString path = output.filePath(name + QStringLiteral(".png"));
    // Window id 0 takes the whole screen, cut to the area, so the popup and what surrounds it come
    // out together. Unlike save(), a failure here is only counted, with no message.
    if (!QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path)) {
        ++failures;
        return;
    }
    QTextStream(stdout) << path << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    style::apply(app);
    output.setPath(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    output.mkpath(QStringLiteral("."));

    // Errors are written out rather than shown, so that nothing waits for a click.
    ui::Recorder recorder;
    // Installed before any window opens, so every error from here on goes to the recorder.
    ui::setRecorder(&recorder);

    {
        // The owner and the splash live only in this block, so the splash is gone before the
        // program's own windows are built.
        QWidget owner;
        TForm16 splash(&owner, 1h);
        splash.show();
        save(splash, QStringLiteral("splash"));
    }

    Program program(StartupOptions{10ms, {}});
    TForm1& main = program.mainWindow();
    save(main, QStringLiteral("main"));

    program.inputForm().open();
    save(program.inputForm(), QStringLiteral("TForm2"));
    program.inputForm().hide();

    auto* help = main.findChild<QToolButton*>(QStringLiteral("sSpeedButton7"));
    auto* menu = main.findChild<QMenu*>(QStringLiteral("PopupMenu3"));
    // The help menu opens just below the help button, where a click on the button would open it.
    menu->popup(help->mapToGlobal(QPoint(0, help->height())));
    settle();
    // The area starts 10 px above and to the left of the button. It is 40 px wider than the menu
    // and 30 px taller than button and menu together, so both fit with a margin.
    const QRect helpArea(help->mapToGlobal(QPoint(-10, -10)),
                         QSize(menu->width() + 40, help->height() + menu->height() + 30));
    saveScreenArea(helpArea, QStringLiteral("main-help-menu"));
    menu->hide();

    program.licence().showDialog();
    save(program.licence(), QStringLiteral("TForm7"));
    program.licence().hide();

    program.messageBox().showMessage(QStringLiteral("Не заполнены исходные данные."),
                                     QStringLiteral("Укажите площадь территории предприятия."));
    save(program.messageBox(), QStringLiteral("TForm8"));
    // An empty second text shows the layout with the headline alone.
    program.messageBox().showMessage(QStringLiteral("Расчет выполнен не полностью."), QString());
    save(program.messageBox(), QStringLiteral("TForm8-headline-only"));
    program.messageBox().hide();

    program.exported().showDialog();
    save(program.exported(), QStringLiteral("TForm10"));
    program.exported().hide();

    program.about().showDialog();
    save(program.about(), QStringLiteral("TForm14"));
    program.about().hide();
    // As an installed program shows it, with the user's data folder.
    TForm14 installed(&main, QUrl(QStringLiteral("https://drenolit.ru/support")),
                      QDir::homePath() + QStringLiteral("/.local/share/drenolit"));
    // A second about-box, built here with a support address and a data folder in the user's home,
    // shows what an installed copy displays.
    installed.showDialog();
    save(installed, QStringLiteral("TForm14-installed"));
    installed.hide();

    program.exitConfirmation().showDialog();
    save(program.exitConfirmation(), QStringLiteral("TForm17"));
    program.exitConfirmation().hide();

    // The report and the export of the stored results, as samples to look at.
    for (const QString& button : {QStringLiteral("sSpeedButton8"), QStringLiteral("sSpeedButton2")}) {
        // Exceptions from the button handlers go to the application's error display, and the
        // recorder catches them, so one failing action does not end the run.
        try {
            main.findChild<QToolButton*>(button)->click();
        } catch (...) {
            Application::showException(std::current_exception());
        }
    }
    // These clicks may leave the export dialog open, so it is hidden to keep it out of the next
    // pictures.
    program.exported().hide();
    const QDir folder(reports::reportsFolderPath());
    // Each file of the reports folder is copied to the output folder. An older file of the same
    // name is removed first, since QFile::copy does not overwrite.
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QString target = output.filePath(name);
        QFile::remove(target);
        if (QFile::copy(folder.filePath(name), target))
            QTextStream(stdout) << target << '\n';
    }

    // The journal after two calculations that differ in the area: the list, one entry, the two compared.
    TForm2& input = program.inputForm();
    // Two calculations with areas 12,5 and 20 add two journal entries that differ, which the
    // compare window then shows.
    for (const QString& area : {QStringLiteral("12,5"), QStringLiteral("20")}) {
        input.findChild<QLineEdit*>(QStringLiteral("sEdit5"))->setText(area);
        input.open();
        try {
            input.findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
        } catch (...) {
            Application::showException(std::current_exception());
        }
        input.hide();
    }
    JournalWindow* journal = openCalculationJournal(main, input);
    settle();
    save(*journal, QStringLiteral("JournalWindow"));
    // Row 0 is selected so that Open has an entry to show.
    journal->view()->selectRow(0);
    journal->findChild<QPushButton*>(QStringLiteral("journalOpen"))->click();
    // A window that did not open is skipped and is not counted as a failure.
    if (auto* entry = journal->findChild<JournalEntryWindow*>()) {
        settle();
        save(*entry, QStringLiteral("JournalEntryWindow"));
        entry->close();
    }
    // With every row selected, Compare works on the whole list.
    journal->view()->selectAll();
    journal->findChild<QPushButton*>(QStringLiteral("journalCompare"))->click();
    if (auto* compare = journal->findChild<JournalCompareWindow*>()) {
        settle();
        save(*compare, QStringLiteral("JournalCompareWindow"));
        compare->close();
    }
    journal->close();

    // Errors the recorder caught are printed, but they do not change the exit code.
    for (const QString& e : recorder.errors)
        QTextStream(stderr) << "error shown: " << e << '\n';
    // The recorder is unregistered before it goes out of scope at the end of main.
    ui::setRecorder(nullptr);
    return failures == 0 ? 0 : 1;
}
