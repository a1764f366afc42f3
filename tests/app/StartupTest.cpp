// The start-up sequence: splash window, start-up load, main window and the hidden windows,
// on a private copy of BASE.FDB in the working folder.

#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm16.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using namespace drenolit;

namespace {

TForm16* splashWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (auto* splash = qobject_cast<TForm16*>(w))
            return splash;
    }
    return nullptr;
}

// Notes what the screen looks like at the moment the main window is shown.
class ShowWatcher final : public QObject
{
public:
    using QObject::QObject;

    bool shown = false;
    bool timerFired = false;
    bool splashUp = false;
    int rowsLoaded = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("TForm1") && !shown) {
            shown = true;
            TForm16* splash = splashWindow();
            splashUp = splash && splash->isVisible();
            timerFired = splash && !splash->timer()->isActive();
            if (auto* grid = static_cast<QWidget*>(watched)->findChild<QTableView*>(QStringLiteral("DBGridEh1")))
                rowsLoaded = grid->model()->rowCount();
        }
        return false;
    }
};

} // namespace

class StartupTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    StartupTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void splashCoversTheLoad_data();
    void splashCoversTheLoad();
    void windowsExistHiddenAfterStartup();
    void missingDatabaseShowsOneErrorAndStartsEmpty();
};

void StartupTest::splashCoversTheLoad_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("loadMs");
    QTest::newRow("load quicker than the splash timer") << 600 << 0;
    // The interval leaves room for painting the splash on a busy machine before the load starts.
    QTest::newRow("load slower than the splash timer") << 300 << 900;
}

// The main window stays hidden until the splash timer has fired, and never before the load is
// done: a slow load keeps the splash up until it ends.
void StartupTest::splashCoversTheLoad()
{
    QFETCH(int, intervalMs);
    QFETCH(int, loadMs);

    bool splashUpDuringLoad = false;
    bool timerRunningDuringLoad = false;
    bool mainHiddenDuringLoad = false;
    bool inputFormCreatedBeforeLoad = true;
    StartupOptions options;
    options.splashInterval = std::chrono::milliseconds(intervalMs);
    options.beforeLoad = [&] {
        TForm16* splash = splashWindow();
        splashUpDuringLoad = splash && splash->isVisible();
        timerRunningDuringLoad = splash && splash->timer()->isActive();
        const auto windows = QApplication::topLevelWidgets();
        mainHiddenDuringLoad = true;
        inputFormCreatedBeforeLoad = false;
        for (QWidget* w : windows) {
            if (w->objectName() == QStringLiteral("TForm1") && w->isVisible())
                mainHiddenDuringLoad = false;
            if (w->objectName() == QStringLiteral("TForm2"))
                inputFormCreatedBeforeLoad = true;
        }
        // A load that outlasts the timer: the timer's event waits until the load is done.
        QThread::msleep(static_cast<unsigned long>(loadMs));
    };
    // The moment the start-up data are ready: in the main window, under the splash.
    bool splashUpAfterLoad = false;
    int rowsAfterLoad = 0;
    options.afterLoad = [&] {
        TForm16* splash = splashWindow();
        splashUpAfterLoad = splash && splash->isVisible();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<TForm1*>(w))
                rowsAfterLoad = main->results().grid().table()->model()->rowCount();
        }
    };

    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    test::AppFixture app({}, test::AppFixture::Windows::Program, options);
    qApp->removeEventFilter(&watcher);

    QVERIFY(splashUpDuringLoad);
    QVERIFY(timerRunningDuringLoad);
    QVERIFY(mainHiddenDuringLoad);
    QVERIFY(!inputFormCreatedBeforeLoad);
    QVERIFY(splashUpAfterLoad);
    QVERIFY(rowsAfterLoad > 0);

    QVERIFY(watcher.shown);
    QVERIFY(watcher.timerFired);
    QVERIFY(watcher.splashUp);
    QVERIFY(watcher.rowsLoaded > 0);

    QVERIFY(app.main().isVisible());
    QVERIFY(!splashWindow());
    QVERIFY(app.main().storedResultsShown());
    QVERIFY(m_recorder.errors.isEmpty());
}

void StartupTest::windowsExistHiddenAfterStartup()
{
    test::AppFixture app;

    for (const QString& name : {QStringLiteral("TForm2"), QStringLiteral("TForm7"), QStringLiteral("TForm8"),
                                QStringLiteral("TForm10"), QStringLiteral("TForm14"), QStringLiteral("TForm17")}) {
        auto* window = app.main().findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(window, qPrintable(name));
        QVERIFY2(!window->isVisible(), qPrintable(name));
    }
    QVERIFY(app.main().isVisible());
    QCOMPARE(app.main().windowTitle(), QStringLiteral("Silvanter. Модуль Дренолит"));
}

// Without the database: one message with the engine's text and no password for the start-up load
// and one for the input form's restore, design captions, an empty grid, and a window that still
// answers.
void StartupTest::missingDatabaseShowsOneErrorAndStartsEmpty()
{
    test::MissingDatabaseFolder folder(QByteArrayLiteral("quillfern-secret"));
    Program program(test::quickStart());
    TForm1& main = program.mainWindow();

    QCOMPARE(m_recorder.errors.size(), 2);
    for (const QString& error : std::as_const(m_recorder.errors)) {
        QVERIFY(error.contains(QStringLiteral("MISSING.FDB")));
        QVERIFY(!error.contains(QStringLiteral("quillfern-secret")));
    }

    QVERIFY(!splashWindow());
    QVERIFY(main.isVisible());
    QCOMPARE(main.results().title(), QStringLiteral("Результаты"));
    QCOMPARE(main.results().territoryLine(), QString());
    QCOMPARE(main.results().grid().table()->model()->rowCount(), 0);
    QVERIFY(main.storedResultsShown());

    auto* exit = main.findChild<QToolButton*>(QStringLiteral("sSpeedButton12"));
    QTest::mouseClick(exit, Qt::LeftButton);
    auto* confirmation = main.findChild<QDialog*>(QStringLiteral("TForm17"));
    QTRY_VERIFY(confirmation->isVisible());
    QCOMPARE(m_recorder.errors.size(), 2);
}

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    style::apply(app);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
