// The main window's frame: the help menu, the windows the toolbar opens, and how the program
// ends. Each test starts the whole program on a private copy of BASE.FDB.

#include "app/Application.h"
#include "app/Program.h"
#include "input/TForm2.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "support/UserInput.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"
#include "widgets/TForm8.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

using namespace drenolit;
using namespace std::chrono_literals;

namespace {

// Owns a test::AppFixture for the test's lifetime and gives the tests short ways to reach the
// program, its main window and named controls inside the main window; copying and moving are
// disabled.
class StartedProgram final
{
public:
    StartedProgram() = default;
    Q_DISABLE_COPY_MOVE(StartedProgram)

    Program& program() { return m_app.program(); }
    TForm1& main() { return m_app.main(); }

    // findChild searches every descendant of the main window and returns the first object of that
    // type with that name, or nullptr when none matches; window() therefore finds only dialogs
    // that have the main window as an ancestor.
    QToolButton* button(const QString& name) { return main().findChild<QToolButton*>(name); }
    QDialog* window(const QString& name) { return main().findChild<QDialog*>(name); }

private:
    test::AppFixture m_app;
};

// Counts how often a window is shown.
class ShowCounter final : public QObject
{
public:
    // Installs itself as an event filter on the watched widget at construction, so every Show the
    // widget receives from then on is counted; a window shown, hidden and shown again counts 2.
    explicit ShowCounter(QWidget* watched) : m_watched(watched) { watched->installEventFilter(this); }

    // Public so a test can read the count directly once the event loop has returned.
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Show)
            ++shown;
        // Returning false lets the Show event go on to the window; filtering it out would keep the
        // window from handling its own showing.
        return false;
    }

private:
    QWidget* m_watched;
};

} // namespace

// m_recorder, reached through the base, collects the paths handed to the shell and the messages
// shown, and its shellSucceeds decides what the shell call reports.
class MainWindowTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    MainWindowTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    // Qt Test runs these private slots in the order they are declared, feeding each test from the
    // _data slot of the same name one row at a time; that order is what keeps the closing tests
    // last.
    void helpMenuDropsFromAnywhereOnTheButton_data();
    void helpMenuDropsFromAnywhereOnTheButton();
    void helpItemsShowTheirWindows_data();
    void helpItemsShowTheirWindows();
    void inputFormIsModalOverTheMainWindowOnly();
    void controlNamesAreUniqueInEveryWindow();
    void reportsFolderOpens_data();
    void reportsFolderOpens();
    void methodologyDocumentOpens_data();
    void methodologyDocumentOpens();
    void exitAsksOnceAndNoLeavesEverything();
    // These end the message loop; they come last.
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
};

// Tests and the other windows find controls by name: a name used twice in one window finds
// whichever comes first.
void MainWindowTest::controlNamesAreUniqueInEveryWindow()
{
    StartedProgram started;
    // window() yields nullptr for a name that no dialog under the main window carries, which the
    // check inside the loop turns into a failure.
    const QList<QWidget*> windows{&started.main(),
                                  started.window(QStringLiteral("TForm2")),
                                  started.window(QStringLiteral("TForm7")),
                                  started.window(QStringLiteral("TForm8")),
                                  started.window(QStringLiteral("TForm10")),
                                  started.window(QStringLiteral("TForm14")),
                                  started.window(QStringLiteral("TForm17"))};
    for (QWidget* window : windows) {
        QVERIFY(window);
        QStringList names;
        // findChildren is recursive and also returns non-widget objects such as actions, so each
        // child is traced up to the nearest widget that owns it.
        const auto children = window->findChildren<QObject*>();
        for (const QObject* child : children) {
            // Nested windows are counted on their own, with every control inside them.
            const QObject* owner = child;
            while (owner && !owner->isWidgetType())
                owner = owner->parent();
            // A widget whose top-level window differs from the one being checked belongs to a
            // nested window, which has its own entry in the list; an object with no widget above
            // it is kept.
            if (owner && static_cast<const QWidget*>(owner)->window() != window)
                continue;
            // Unnamed objects cannot clash, and names starting with qt_ are the ones Qt gives its
            // own internal children.
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_"))
                names << child->objectName();
        }
        const qsizetype all = names.size();
        // Any repeated name shrinks the list: names {a, b, a} give 3 before and 2 after, and the
        // failure message carries the window's object name.
        names.removeDuplicates();
        QVERIFY2(names.size() == all, qPrintable(window->objectName()));
    }
}

void MainWindowTest::helpMenuDropsFromAnywhereOnTheButton_data()
{
    // Each row sets where along the button's width the click lands, as a fraction: 0.1 near the
    // left edge, 0.9 over the drop-down arrow.
    QTest::addColumn<double>("across");
    QTest::newRow("left edge") << 0.1;
    QTest::newRow("middle") << 0.5;
    QTest::newRow("arrow") << 0.9;
}

void MainWindowTest::helpMenuDropsFromAnywhereOnTheButton()
{
    QFETCH(double, across);

    StartedProgram p;
    QToolButton* help = p.button(QStringLiteral("sSpeedButton7"));
    auto* menu = p.main().findChild<QMenu*>(QStringLiteral("PopupMenu3"));
    QVERIFY(help && menu);

    bool dropped = false;
    int top = -1;
    QStringList items;
    // The menu runs its own loop while it is open: look at it from there, then close it.
    QTimer::singleShot(0, menu, [&] {
        dropped = menu->isVisible();
        top = menu->geometry().top();
        for (QAction* a : menu->actions())
            items << a->objectName() + u'=' + a->text();
        menu->close();
    });
    // The x position is the fraction times the width, truncated: a 100-pixel button with 0.9 is
    // clicked at x = 90, halfway down.
    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(static_cast<int>(help->width() * across), help->height() / 2));

    // QTRY_VERIFY keeps processing events until the timer has run, failing after its timeout if
    // the menu never opened.
    QTRY_VERIFY(dropped);
    // The menu's top must lie at or below the button's bottom edge in screen coordinates, with one
    // pixel of slack, so the menu drops downward instead of covering the button.
    QVERIFY(top >= help->mapToGlobal(QPoint(0, help->height())).y() - 1);
    // Each entry is objectName=text, so one comparison covers the actions' names, their captions
    // and their order.
    QCOMPARE(items, (QStringList{QStringLiteral("N1=Методика расчета"), QStringLiteral("N2=Лицензионное соглашение"),
                                 QStringLiteral("N4=О программе")}));
}

void MainWindowTest::helpItemsShowTheirWindows_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("licence agreement") << QStringLiteral("N2") << QStringLiteral("TForm7");
    QTest::newRow("about") << QStringLiteral("N4") << QStringLiteral("TForm14");
}

void MainWindowTest::helpItemsShowTheirWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, window);

    StartedProgram p;
    // The action is triggered directly, without opening the menu.
    p.main().findChild<QAction*>(item)->trigger();
    QDialog* shown = p.window(window);
    QTRY_VERIFY(shown->isVisible());
    // Neither the shown window nor any other widget may be modal, so the main window stays usable
    // while it is open.
    QVERIFY(!shown->isModal());
    QVERIFY(!QApplication::activeModalWidget());
}

void MainWindowTest::reportsFolderOpens_data()
{
    // Each row says whether the Отчеты folder exists beforehand and what the shell call reports,
    // and lists the messages expected to be recorded.
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("shellSucceeds");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no folder yet: created and opened") << false << true << QStringList();
    QTest::newRow("folder present: opened") << true << true << QStringList();
    QTest::newRow("shell fails") << true << false << QStringList{QStringLiteral("Файл не найден")};
}

void MainWindowTest::reportsFolderOpens()
{
    QFETCH(bool, folderExists);
    QFETCH(bool, shellSucceeds);
    QFETCH(QStringList, messages);

    StartedProgram p;
    // The folder is taken from the current directory, where the program must look for it.
    const QString folder = QDir::current().filePath(QStringLiteral("Отчеты"));
    if (folderExists) {
        QVERIFY(QDir().mkdir(folder));
        // An empty report file makes the existing folder non-empty, which lets the last check tell
        // a folder the program created from one it had to leave as it was; the file closes when
        // keep goes out of scope.
        QFile keep(QDir(folder).filePath(QStringLiteral("Отчет дренолит.rtf")));
        QVERIFY(keep.open(QIODevice::WriteOnly));
    }
    m_recorder.shellSucceeds = shellSucceeds;

    QTest::mouseClick(p.button(QStringLiteral("sSpeedButton11")), Qt::LeftButton);

    QVERIFY(QFileInfo(folder).isDir());
    // The folder is handed to the shell exactly once in every row, even when the shell then fails
    // and Файл не найден is recorded.
    QCOMPARE(m_recorder.opened, QStringList{folder});
    QCOMPARE(m_recorder.messages, messages);
    // With no folder beforehand it must now exist and be empty; with one it must still hold the
    // report file.
    QCOMPARE(QDir(folder).isEmpty(), !folderExists);
}

void MainWindowTest::methodologyDocumentOpens_data()
{
    QTest::addColumn<bool>("documentExists");
    QTest::addColumn<bool>("shellSucceeds");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("present: opened") << true << true << QStringList();
    QTest::newRow("missing") << false << true << QStringList{QStringLiteral("Невозможно открыть файл")};
    QTest::newRow("no program for it") << true << false << QStringList{QStringLiteral("Невозможно открыть файл")};
}

void MainWindowTest::methodologyDocumentOpens()
{
    QFETCH(bool, documentExists);
    QFETCH(bool, shellSucceeds);
    QFETCH(QStringList, messages);

    StartedProgram p;
    // The document is looked for in the current directory; when the row says it exists, an empty
    // file is created under that name, since only its presence matters.
    const QString document = QDir::current().filePath(QStringLiteral("Методические указания по расчету.pdf"));
    if (documentExists) {
        QFile pdf(document);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
    }
    m_recorder.shellSucceeds = shellSucceeds;

    p.main().findChild<QAction*>(QStringLiteral("N1"))->trigger();

    QCOMPARE(m_recorder.messages, messages);
    // A missing document is never passed to the shell, only the message is recorded; a present one
    // is passed even when the shell then fails with the same message.
    QCOMPARE(m_recorder.opened, documentExists ? QStringList{document} : QStringList());
    // Opening the methodology must not create the reports folder as a side effect.
    QVERIFY(!QDir().exists(QStringLiteral("Отчеты")));
}

// The input form blocks the main window while it is open; the message box stays usable.
void MainWindowTest::inputFormIsModalOverTheMainWindowOnly()
{
    StartedProgram p;
    // sSpeedButton1 opens the program's input form.
    QTest::mouseClick(p.button(QStringLiteral("sSpeedButton1")), Qt::LeftButton);
    TForm2& input = p.program().inputForm();
    QTRY_VERIFY(input.isVisible());
    // Qt::WindowModal blocks only the form's parent window chain, unlike Qt::ApplicationModal,
    // which would block every window.
    QCOMPARE(input.windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), &input);

    // The exit button is pressed while the form blocks the main window; processEvents lets any
    // show the click queued take place, so a confirmation window that appears is caught.
    test::clickThroughWindow(p.button(QStringLiteral("sSpeedButton12")));
    QCoreApplication::processEvents();
    QVERIFY(!p.window(QStringLiteral("TForm17"))->isVisible());

    // The message box is shown on top of the open input form and must still take a click on its
    // sButton1, after which the form stays open behind it.
    TForm8& box = p.program().messageBox();
    box.showMessage(QStringLiteral("Не заполнены исходные данные."), QString());
    QTRY_VERIFY(box.isVisible());
    test::clickThroughWindow(box.findChild<QPushButton*>(QStringLiteral("sButton1")));
    QTRY_VERIFY(!box.isVisible());
    QVERIFY(input.isVisible());

    // reject closes the form without accepting it; once it is hidden no modal widget may remain.
    input.reject();
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void MainWindowTest::exitAsksOnceAndNoLeavesEverything()
{
    StartedProgram p;
    TForm1& main = p.main();
    TForm8& box = p.program().messageBox();
    // State that declining to exit must leave untouched: an open message with a second line, an
    // entered volume, a selected row, and the loaded title and territory line.
    box.showMessage(QStringLiteral("Не заполнены исходные данные."), QStringLiteral("Площадь территории"));
    main.results().setVolumeText(ResultsView::Volume::Total, QStringLiteral("26816,2875"));
    QTableView* grid = main.results().grid().table();
    grid->selectRow(2);
    const QString title = main.results().title();
    const QString territory = main.results().territoryLine();
    const int rows = grid->model()->rowCount();
    QVERIFY(rows > 0);

    QToolButton* exit = p.button(QStringLiteral("sSpeedButton12"));
    // Two quick clicks on the exit button must still show a single confirmation window.
    QTest::mouseClick(exit, Qt::LeftButton);
    QTest::mouseClick(exit, Qt::LeftButton);
    QDialog* confirmation = p.window(QStringLiteral("TForm17"));
    QTRY_VERIFY(confirmation->isVisible());
    QCOMPARE(test::visibleWindowsNamed(QStringLiteral("TForm17")), 1);

    // sBitBtn2 declines; after it every value recorded beforehand must read the same.
    QTest::mouseClick(confirmation->findChild<QPushButton*>(QStringLiteral("sBitBtn2")), Qt::LeftButton);
    QTRY_VERIFY(!confirmation->isVisible());

    QVERIFY(main.isVisible());
    QVERIFY(box.isVisible());
    QCOMPARE(box.headline(), QStringLiteral("Не заполнены исходные данные."));
    QCOMPARE(main.results().title(), title);
    QCOMPARE(main.results().territoryLine(), territory);
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(main.results().volumeText(ResultsView::Volume::Total), QStringLiteral("26816,2875"));
    QVERIFY(main.storedResultsShown());
}

void MainWindowTest::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<int>("confirmations");
    // The close box ends the program with no confirmation; Выход shows it once and its Да button,
    // sBitBtn1, ends the program.
    QTest::newRow("close box, nothing asked") << true << 0;
    QTest::newRow("Выход, then Да") << false << 1;
}

// The program ends even while the non-modal message box is still open.
void MainWindowTest::closingTheMainWindowEndsTheProgram()
{
    QFETCH(bool, byCloseBox);
    QFETCH(int, confirmations);

    StartedProgram p;
    TForm1& main = p.main();
    p.program().messageBox().showMessage(QStringLiteral("Не заполнены исходные данные."), QString());
    QDialog* confirmation = p.window(QStringLiteral("TForm17"));
    // Attached before the loop starts, so every show of the confirmation during the run is
    // counted.
    ShowCounter asked(confirmation);

    // The timer fires once QApplication::exec has started its loop, so the close or the two clicks
    // run inside the loop whose end the test waits for.
    QTimer::singleShot(0, &main, [&] {
        if (byCloseBox) {
            main.close();
            return;
        }
        QTest::mouseClick(p.button(QStringLiteral("sSpeedButton12")), Qt::LeftButton);
        QTest::mouseClick(confirmation->findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    });
    // Only a guard against a program that never ends.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    // If the program has not ended after 30 seconds, the guard exits the loop with code 1, so the
    // comparison below fails instead of the test hanging.
    guard.start(30s);

    QCOMPARE(QApplication::exec(), 0);
    // Stopped at once so it cannot fire into a loop started later.
    guard.stop();

    QVERIFY(!main.isVisible());
    QCOMPARE(asked.shown, confirmations);
    // Ending the program must show no message.
    QVERIFY(m_recorder.messages.isEmpty());
}

int main(int argc, char* argv[])
{
    // The Application must exist before any widget is made, and the program's style is applied so
    // windows are laid out with it; qExec runs every test slot and returns the number of failures.
    Application app(argc, argv);
    style::apply(app);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
