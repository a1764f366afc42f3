// The captions as the window system receives them, read back from a virtual X server with xprop:
// what a window manager shows in the title bar and the task bar, which is not always the widget's
// windowTitle().

#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm10.h"
#include "app/TForm14.h"
#include "app/TForm17.h"
#include "app/TForm7.h"
#include "input/TForm2.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "support/VirtualDisplay.h"
#include "widgets/Style.h"
#include "widgets/TForm8.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <optional>

using namespace drenolit;

namespace {

using ShowWindow = std::function<QWidget*(Program&)>;

} // namespace

// Registers the std::function type with Qt's meta-type system, so that QTest::addColumn and QFETCH
// can carry it as a data column.
Q_DECLARE_METATYPE(ShowWindow)

class WindowTitleTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    // The display is held by reference, so it must outlive the test object; main keeps both on its
    // stack, with the display created first.
    explicit WindowTitleTest(const test::VirtualDisplay& display)
        : UiRecordingTest(ShownErrors::FailTheTest), m_display(display)
    {}

private Q_SLOTS:
    // Skips every test when no X server is running or xprop is missing. The platform check fails
    // if the application did not really connect to the virtual server.
    void initTestCase();
    void captions_data();
    void captions();
    void splashCaption();

private:
    // The text of a window's property as xprop prints it.
    QString property(WId window, const QString& name) const;
    // Checks the widget's own title first, then both X properties. QTRY_COMPARE retries because a
    // caption reaches the X server only after the widget has set it.
    void verifyCaption(QWidget* window, const QString& expected) const;

    const test::VirtualDisplay& m_display;
};

void WindowTitleTest::initTestCase()
{
    if (!m_display.isRunning())
        QSKIP(qPrintable(m_display.problem()));
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        QSKIP("xprop is not installed (Debian package x11-utils): the window system's captions cannot be read");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

QString WindowTitleTest::property(WId window, const QString& name) const
{
    const QString out = m_display
                            .run(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"), name})
                            .trimmed();
    // xprop prints an empty property as "not found", like a missing one: either shows no text.
    const qsizetype equals = out.indexOf(QStringLiteral(" = "));
    if (equals < 0)
        return QString();
    QString value = out.mid(equals + 3);
    // The size check keeps a lone quote character from being taken as both the opening and the
    // closing quote.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value.replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

void WindowTitleTest::verifyCaption(QWidget* window, const QString& expected) const
{
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), expected);
    // winId() also creates the native window if it does not exist yet, so there is always an X id
    // to query.
    const WId id = window->winId();
    // _NET_WM_NAME is what window managers show; WM_NAME is the older property others read.
    QTRY_COMPARE(property(id, QStringLiteral("_NET_WM_NAME")), expected);
    QTRY_COMPARE(property(id, QStringLiteral("WM_NAME")), expected);
}

// Each row holds a function that opens one window through the Program and returns it, together
// with the caption expected on it; four of the dialogs are expected to have an empty one.
void WindowTitleTest::captions_data()
{
    QTest::addColumn<ShowWindow>("show");
    QTest::addColumn<QString>("caption");

    QTest::newRow("TForm1") << ShowWindow([](Program& p) -> QWidget* { return &p.mainWindow(); })
                            << QStringLiteral("Silvanter. Модуль Дренолит");
    QTest::newRow("TForm2") << ShowWindow([](Program& p) -> QWidget* {
        p.inputForm().open();
        return &p.inputForm();
    }) << QStringLiteral("Silvanter. Модуль Дренолит. Ввод исходных данных.");
    QTest::newRow("TForm7") << ShowWindow([](Program& p) -> QWidget* {
        p.licence().showDialog();
        // The trailing space is part of the expected caption.
        return &p.licence();
    }) << QStringLiteral("Silvanter. Модуль Дренолит. Лицензионное соглашение ");
    QTest::newRow("TForm8") << ShowWindow([](Program& p) -> QWidget* {
        // The message's first argument is not its window caption: this row still expects an empty
        // one.
        p.messageBox().showMessage(QStringLiteral("Заголовок"), QString());
        return &p.messageBox();
    }) << QString();
    QTest::newRow("TForm10") << ShowWindow([](Program& p) -> QWidget* {
        p.exported().showDialog();
        return &p.exported();
    }) << QString();
    QTest::newRow("TForm14") << ShowWindow([](Program& p) -> QWidget* {
        p.about().showDialog();
        return &p.about();
    }) << QString();
    QTest::newRow("TForm17") << ShowWindow([](Program& p) -> QWidget* {
        p.exitConfirmation().showDialog();
        return &p.exitConfirmation();
    }) << QString();
}

void WindowTitleTest::captions()
{
    QFETCH(ShowWindow, show);
    QFETCH(QString, caption);

    // A fresh fixture per row, so each window is opened in a program of its own.
    test::AppFixture app;
    QWidget* window = show(app.program());
    // Opening may be deferred, so the test waits for visibility before reading captions.
    QTRY_VERIFY(window->isVisible());
    verifyCaption(window, caption);

    // Shown again after being hidden, the window keeps its caption.
    window->hide();
    window->show();
    verifyCaption(window, caption);
}

// The splash is seen only while start-up runs, so its caption is read from inside the beforeLoad
// hook. The splash is found by its object name among the visible top-level widgets.
void WindowTitleTest::splashCaption()
{
    StartupOptions options = test::quickStart();
    std::optional<QString> netName;
    // The hook runs during the fixture's construction; netName is filled only if the visible
    // splash was found then, which the has_value check proves.
    options.beforeLoad = [this, &netName] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("TForm16") && w->isVisible())
                netName = property(w->winId(), QStringLiteral("_NET_WM_NAME"));
        }
    };
    test::AppFixture app({}, test::AppFixture::Windows::MainWindow, options);
    QVERIFY(netName.has_value());
    QCOMPARE(*netName, QString());
}

// Own main instead of QTEST_MAIN: the environment must name the server before the Application
// object exists.
int main(int argc, char* argv[])
{
    // The server first: the application connects to it as it is created.
    test::VirtualDisplay display;
    if (display.isRunning()) {
        qputenv("DISPLAY", display.name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        // Without a server the program falls back to offscreen, and initTestCase then skips.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application app(argc, argv);
    style::apply(app);
    WindowTitleTest test(display);
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTitleTest.moc"
