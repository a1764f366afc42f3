/*
 * Five Qt Test classes check one dialog each: the exit confirmation, the about box, the licence
 * window, the validation message box and the export-done dialog. Each test function gets a fresh
 * dialog from init, parented to a shown top-level widget named TForm1, and cleanup deletes that
 * widget and the dialog with it. The shared helpers read a control's text by object name, check
 * that labels fit their window, check centring to within one pixel, and check that showing a
 * dialog again keeps one window where the user moved it. The about box and done dialog tests
 * install a ui::Recorder, and their checks read what it logged: opened links and folders, and
 * messages. main runs all five classes and combines their exit codes.
 */
#include "app/TForm10.h"
#include "app/TForm14.h"
#include "app/TForm17.h"
#include "app/TForm7.h"
#include "support/UserInput.h"
#include "widgets/Style.h"
#include "widgets/TForm8.h"
#include "widgets/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

using namespace drenolit;

namespace {

// What a control shows: a label's or a button's text, or the caption when it names the window.
QString textOf(QWidget* window, const QString& name)
{
    // The window's own name is checked first, so a data row can name the dialog itself and compare
    // its caption. The caption rows expect an empty title.
    if (window->objectName() == name)
        return window->windowTitle();
    auto* control = window->findChild<QWidget*>(name);
    // A missing control gives a marker string instead of null, so the QCOMPARE failure shows which
    // name was wrong and nothing is dereferenced.
    if (!control)
        return QStringLiteral("<no control named %1>").arg(name);
    // Labels are tried before buttons. QAbstractButton covers push buttons and tool buttons alike.
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    // Any other widget kind also gives a marker, so a wrong name fails the comparison visibly
    // rather than matching an empty expected text.
    return QStringLiteral("<%1 shows no text>").arg(name);
}

// findChild searches all descendants and returns null when no child has the name and type. The
// callers pass u"" literals, which are converted here.
template <typename T> T* control(QWidget* window, const char16_t* name)
{
    return window->findChild<T*>(QString::fromUtf16(name));
}

QPushButton* button(QWidget* window, const char16_t* name)
{
    return control<QPushButton>(window, name);
}

// Tahoma is missing on most test machines: a wider substitute must not cut any text.
void verifyTextsFit(QWidget* window)
{
    // Every label is checked, not only those named in data rows.
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        // Trimmed so that the trailing blanks some texts keep, such as the purpose and support
        // lines, are not measured.
        const QString visible = label->text().trimmed();
        if (visible.isEmpty())
            continue;
        // The bytes are kept in a local because the constData pointer is used as the failure
        // message and must stay valid while QVERIFY2 runs.
        const QByteArray name = label->objectName().toUtf8();
        const char* what = name.constData();
        // The label's drawable width must hold the text's full advance in the current font, and
        // its geometry must lie inside the window's contents area.
        QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(visible), what);
        QVERIFY2(window->contentsRect().contains(label->geometry()), what);
    }
}

void verifyCentredOn(QWidget* dialog, const QRect& area)
{
    // frameGeometry includes the window frame, so centring is judged on the whole window. One
    // pixel either way is allowed because QRect centres are integers and round differently for odd
    // and even sizes.
    const QPoint offset = dialog->frameGeometry().center() - area.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

// Showing an open dialog again brings the same window forward and leaves it where the user put it.
template <typename Dialog> void verifyShowingAgainKeepsOneWindow(Dialog* dialog)
{
    dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // An arbitrary offset of (37, 23). The second showDialog must neither re-centre the window nor
    // open another one.
    const QPoint movedByUser = dialog->pos() + QPoint(37, 23);
    dialog->move(movedByUser);

    dialog->showDialog();

    QVERIFY(dialog->isVisible());
    // Counts visible windows that carry the dialog's object name. Exactly one shows that the same
    // window was raised again.
    QCOMPARE(test::visibleWindowsNamed(dialog->objectName()), 1);
    QCOMPARE(dialog->pos(), movedByUser);
}

// The main window as far as the dialogs care: a shown top-level window to centre on and to close.
std::unique_ptr<QWidget> standInMainWindow()
{
    // Fixed geometry of 956 by 506 at (140, 90). Each dialog test compares the dialog's centre
    // against this frame.
    auto main = std::make_unique<QWidget>();
    main->setObjectName(QStringLiteral("TForm1"));
    main->setGeometry(140, 90, 956, 506);
    // Shown so that the dialogs have a visible top-level window to centre on. The answer test
    // checks that it gets hidden.
    main->show();
    return main;
}

} // namespace

// TForm17: "Закрыть программу?"
class ExitConfirmationTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void looksAsDesigned();
    void answer_data();
    void answer();
    void showingAgainKeepsOneDialog();

private:
    // Owns the main widget. The dialog is a Qt child of it, so m_dialog is a plain pointer that
    // stops being valid after cleanup.
    std::unique_ptr<QWidget> m_main;
    TForm17* m_dialog = nullptr;
};

void ExitConfirmationTest::init()
{
    m_main = standInMainWindow();
    m_dialog = new TForm17(m_main.get());
}

void ExitConfirmationTest::cleanup()
{
    // Deleting the main widget also deletes the dialog created in init.
    m_main.reset();
}

void ExitConfirmationTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << QStringLiteral("TForm17") << QString();
    QTest::newRow("question") << QStringLiteral("sLabel1") << QString::fromUtf16(u"Закрыть программу?");
    QTest::newRow("yes") << QStringLiteral("sBitBtn1") << QString::fromUtf16(u"Да");
    QTest::newRow("no") << QStringLiteral("sBitBtn2") << QString::fromUtf16(u"Нет");
}

void ExitConfirmationTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(textOf(m_dialog, name), text);
}

void ExitConfirmationTest::looksAsDesigned()
{
    QVERIFY(m_dialog->isHidden());
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(m_dialog->size(), QSize(276, 101));
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    QVERIFY(!m_dialog->isModal());
    verifyCentredOn(m_dialog, m_main->frameGeometry());
    QVERIFY(control<QLabel>(m_dialog, u"sLabel1")->font().bold());
    QVERIFY(!control<QLabel>(m_dialog, u"Image1")->pixmap().isNull());
    // The two answer buttons share one row, with yes to the left of no.
    const QRect yes = button(m_dialog, u"sBitBtn1")->geometry();
    const QRect no = button(m_dialog, u"sBitBtn2")->geometry();
    QCOMPARE(yes.top(), no.top());
    QVERIFY(yes.right() < no.left());
    verifyTextsFit(m_dialog);
}

void ExitConfirmationTest::answer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("mainWindowOpen");
    QTest::newRow("Да closes the main window") << QStringLiteral("sBitBtn1") << false;
    QTest::newRow("Нет changes nothing") << QStringLiteral("sBitBtn2") << true;
}

void ExitConfirmationTest::answer()
{
    QFETCH(QString, answer);
    QFETCH(bool, mainWindowOpen);
    // A second window, parented to the main widget, shows that "Нет" leaves every window open. For
    // "Да" only the main widget's visibility is checked.
    QWidget otherWindow(m_main.get(), Qt::Dialog);
    otherWindow.show();
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QTest::mouseClick(m_dialog->findChild<QPushButton*>(answer), Qt::LeftButton);

    // QTRY polls the event loop, because the hide and the main window's close may be delivered
    // through events after the click returns.
    QTRY_VERIFY(m_dialog->isHidden());
    QTRY_COMPARE(m_main->isVisible(), mainWindowOpen);
    if (mainWindowOpen)
        QVERIFY(otherWindow.isVisible());
}

void ExitConfirmationTest::showingAgainKeepsOneDialog()
{
    verifyShowingAgainKeepsOneWindow(m_dialog);
}

// TForm14: the about box.
class AboutBoxTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void looksAsDesigned();
    void linkOpensSupportSite_data();
    void linkOpensSupportSite();
    void okHides();
    void namesTheDataFolderOfAnInstalledProgram();

private:
    ui::Recorder m_recorder;
    std::unique_ptr<QWidget> m_main;
    TForm14* m_dialog = nullptr;
};

void AboutBoxTest::init()
{
    // Installed before the dialog is built, so that link clicks are logged in m_recorder.opened
    // and can be read back.
    ui::setRecorder(&m_recorder);
    m_main = standInMainWindow();
    m_dialog = new TForm14(m_main.get(), QUrl(QStringLiteral("https://drenolit.ru/support")));
}

void AboutBoxTest::cleanup()
{
    m_main.reset();
    // The recorder is removed and then reset, because Qt Test runs init and cleanup around every
    // test function and its lists must start empty each time.
    ui::setRecorder(nullptr);
    m_recorder = {};
}

void AboutBoxTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("module") << QStringLiteral("sLabel1") << QString::fromUtf16(u"Модуль \u0022Дренолит\u0022");
    QTest::newRow("purpose, first line, trailing blank")
        << QStringLiteral("sLabel2") << QString::fromUtf16(u"Расчет неорганизованного сброса загрязняющих веществ ");
    QTest::newRow("purpose, second line") << QStringLiteral("sLabel3") << QString::fromUtf16(u"в водные объекты");
    // The project's version, the one place it is set.
    QTest::newRow("version") << QStringLiteral("sLabel4") << QStringLiteral("Версия " DRENOLIT_PROJECT_VERSION);
    QTest::newRow("database version") << QStringLiteral("sLabel5") << QString::fromUtf16(u"Версия базы данных 1.0.0");
    QTest::newRow("support, trailing blank")
        << QStringLiteral("sLabel6") << QString::fromUtf16(u"Сайт технической поддержки: ");
    QTest::newRow("link shows the host") << QStringLiteral("sWebLabel1") << QString::fromUtf16(u"drenolit.ru/support");
    // The escapes spell Cyrillic О and К, which look the same as the Latin OK expected in the
    // message box.
    QTest::newRow("ОК in Cyrillic letters") << QStringLiteral("sButton1") << QString::fromUtf16(u"\u041E\u041A");
}

void AboutBoxTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(textOf(m_dialog, name), text);
}

void AboutBoxTest::looksAsDesigned()
{
    QVERIFY(m_dialog->isHidden());
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QVERIFY(m_dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The contents are 361 by 359 inside 2-pixel margins on every side, so the whole frameless
    // window is 365 by 363.
    QCOMPARE(m_dialog->contentsRect().size(), QSize(361, 359));
    QCOMPARE(m_dialog->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    verifyCentredOn(m_dialog, m_main->frameGeometry());

    const QFont title = control<QLabel>(m_dialog, u"sLabel1")->font();
    QVERIFY(title.bold());
    QCOMPARE(title.pointSize(), 10);

    // One left-aligned column, top to bottom, the link on the support line right after its label.
    int left = -1;
    // QRect::bottom is top + height − 1, so labels that touch still pass the check that each top
    // is at or below the last bottom.
    int lastBottom = 0;
    for (const char16_t* name : {u"sLabel1", u"sLabel2", u"sLabel3", u"sLabel4", u"sLabel5", u"sLabel6"}) {
        const QRect r = control<QLabel>(m_dialog, name)->geometry();
        if (left < 0)
            left = r.left();
        QCOMPARE(r.left(), left);
        QVERIFY(r.top() >= lastBottom);
        lastBottom = r.bottom();
    }
    const QRect support = control<QLabel>(m_dialog, u"sLabel6")->geometry();
    auto* link = control<QLabel>(m_dialog, u"sWebLabel1");
    // The link sits on the same line as the support label, centred vertically on it and starting
    // past that label's midpoint.
    QCOMPARE(link->geometry().center().y(), support.center().y());
    QVERIFY(link->x() > support.left() + support.width() / 2);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    const QRect ok = button(m_dialog, u"sButton1")->geometry();
    // The OK button is centred across the contents to within a pixel, sits below the link, and
    // leaves less than 30 pixels beneath it.
    QVERIFY(qAbs(ok.center().x() - m_dialog->contentsRect().center().x()) <= 1);
    QVERIFY(ok.top() > link->geometry().bottom());
    QVERIFY(m_dialog->contentsRect().bottom() - ok.bottom() < 30);
    verifyTextsFit(m_dialog);
}

// An installed program works in the user's own folder; the box names it under the support line,
// clear of the button, and the build tree's box has no such line.
void AboutBoxTest::namesTheDataFolderOfAnInstalledProgram()
{
    // A box built without a folder argument has no folder label at all.
    QVERIFY(!m_dialog->findChild<QLabel*>(QStringLiteral("dataFolderLabel")));

    // The third argument is the data folder. The expected text shows the home-directory prefix as
    // ~.
    auto* installed = new TForm14(m_main.get(), QUrl(QStringLiteral("https://drenolit.ru/support")),
                                  QDir::homePath() + QStringLiteral("/.local/share/drenolit"));
    installed->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(installed));
    auto* folder = control<QLabel>(installed, u"dataFolderLabel");
    QCOMPARE(folder->text(), QStringLiteral("Данные и отчеты: ~/.local/share/drenolit"));
    QCOMPARE(folder->x(), control<QLabel>(installed, u"sLabel6")->x());
    QVERIFY(folder->geometry().top() > control<QLabel>(installed, u"sWebLabel1")->geometry().bottom());
    QVERIFY(folder->geometry().bottom() < button(installed, u"sButton1")->geometry().top());
    // The contents size is the same as without the folder line, so the extra line fits in the
    // existing space.
    QCOMPARE(installed->contentsRect().size(), QSize(361, 359));
    verifyTextsFit(installed);
}

void AboutBoxTest::linkOpensSupportSite_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("opened");
    QTest::newRow("site with a path") << QStringLiteral("https://drenolit.ru/support")
                                      << QStringLiteral("drenolit.ru/support")
                                      << QStringLiteral("https://drenolit.ru/support");
    QTest::newRow("trailing slash") << QStringLiteral("http://silvanter.ru/") << QStringLiteral("silvanter.ru")
                                    << QStringLiteral("http://silvanter.ru/");
    QTest::newRow("typed without a scheme")
        << QStringLiteral("drenolit.ru/support") << QStringLiteral("drenolit.ru/support")
        << QStringLiteral("http://drenolit.ru/support");
}

void AboutBoxTest::linkOpensSupportSite()
{
    QFETCH(QString, site);
    QFETCH(QString, shown);
    QFETCH(QString, opened);
    // A local box, so each data row builds the label from its own site. It is destroyed before
    // cleanup deletes the main widget.
    TForm14 about(m_main.get(), QUrl(site));
    about.showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* link = control<QLabel>(&about, u"sWebLabel1");
    QCOMPARE(link->text(), shown);

    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

    // One click logs exactly one URL and leaves the box open.
    QCOMPARE(m_recorder.opened, QStringList{opened});
    QVERIFY(about.isVisible());
}

void AboutBoxTest::okHides()
{
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QTest::mouseClick(button(m_dialog, u"sButton1"), Qt::LeftButton);

    QTRY_VERIFY(m_dialog->isHidden());
    QVERIFY(m_main->isVisible());
    // Pressing OK opens nothing.
    QVERIFY(m_recorder.opened.isEmpty());
}

// TForm7: the licence agreement window.
class LicenceWindowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void looksAsDesigned();
    void holdsTheAgreementReadOnly();
    void closeHides();

private:
    std::unique_ptr<QWidget> m_main;
    TForm7* m_dialog = nullptr;
};

void LicenceWindowTest::init()
{
    m_main = standInMainWindow();
    m_dialog = new TForm7(m_main.get());
}

void LicenceWindowTest::cleanup()
{
    m_main.reset();
}

void LicenceWindowTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption, trailing blank")
        << QStringLiteral("TForm7") << QString::fromUtf16(u"Silvanter. Модуль Дренолит. Лицензионное соглашение ");
    QTest::newRow("close") << QStringLiteral("sButton1") << QString::fromUtf16(u"Закрыть");
}

void LicenceWindowTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(textOf(m_dialog, name), text);
}

void LicenceWindowTest::looksAsDesigned()
{
    QVERIFY(m_dialog->isHidden());
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    // The window is 580 by 535 and the memo is 580 by 495 at the origin. That leaves a 40-pixel
    // strip, where the close button must sit within 20 pixels of the right edge.
    QCOMPARE(m_dialog->size(), QSize(580, 535));
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    QVERIFY(!m_dialog->isModal());
    verifyCentredOn(m_dialog, m_main->frameGeometry());

    auto* text = control<QPlainTextEdit>(m_dialog, u"sMemo1");
    QVERIFY(text);
    QCOMPARE(text->geometry(), QRect(0, 0, 580, 495));
    QCOMPARE(text->palette().color(QPalette::Base), QColor(Qt::white));
    // A visible scrollbar means the agreement is taller than the 495-pixel area.
    QVERIFY(text->verticalScrollBar()->isVisible());

    const QRect close = button(m_dialog, u"sButton1")->geometry();
    QVERIFY(close.top() >= 495);
    QVERIFY(close.bottom() < 535);
    QVERIFY(close.right() > 580 - 20 && close.right() < 580);
}

void LicenceWindowTest::holdsTheAgreementReadOnly()
{
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    auto* text = control<QPlainTextEdit>(m_dialog, u"sMemo1");
    const QString agreement = text->toPlainText();
    QVERIFY(agreement.startsWith(QString::fromUtf16(u"ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ")));
    QVERIFY(agreement.contains(QString::fromUtf16(u"Дренолит")));
    QVERIFY(text->verticalScrollBar()->maximum() > 0);

    text->setFocus();
    // Typed keys, Delete and Backspace must all leave the text unchanged, which shows the memo is
    // read-only.
    QTest::keyClicks(text, QStringLiteral("abc"));
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_Backspace);

    QCOMPARE(text->toPlainText(), agreement);
}

void LicenceWindowTest::closeHides()
{
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QTest::mouseClick(button(m_dialog, u"sButton1"), Qt::LeftButton);

    QTRY_VERIFY(m_dialog->isHidden());
    QVERIFY(m_main->isVisible());
}

// TForm8: the message box of the validation.
class MessageBoxTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void message_data();
    void message();
    void secondMessageReplacesBothTexts();
    void okHidesAndKeepsTheTexts();
    void usableWhileModalDialogRuns_data();
    void usableWhileModalDialogRuns();

private:
    // The message box has no parent here, so the test owns it outright.
    std::unique_ptr<TForm8> m_box;
};

void MessageBoxTest::init()
{
    m_box = std::make_unique<TForm8>();
}

void MessageBoxTest::cleanup()
{
    m_box.reset();
}

void MessageBoxTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << QStringLiteral("TForm8") << QString();
    // Both texts are empty until showMessage fills them.
    QTest::newRow("headline empty until filled") << QStringLiteral("Label1") << QString();
    QTest::newRow("detail empty until filled") << QStringLiteral("sLabel1") << QString();
    QTest::newRow("OK in Latin letters") << QStringLiteral("sButton1") << QString::fromUtf16(u"\u004F\u004B");
}

void MessageBoxTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(textOf(m_box.get(), name), text);
}

void MessageBoxTest::message_data()
{
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("detail");
    QTest::newRow("headline and detail") << QString::fromUtf16(u"Необходимо ввести корректные данные для расчета.")
                                         << QString::fromUtf16(u"Диапазон значение от 2005 г. до 2050 г.");
    QTest::newRow("empty detail") << QString::fromUtf16(u"Необходимо ввести данные для расчета") << QString();
    // Each text is repeated eight times to force it past the fixed 443-pixel width, which
    // exercises the elision accepted below.
    QTest::newRow("very long texts")
        << QString::fromUtf16(u"Необходимо ввести корректные данные для расчета. ").repeated(8)
        << QString::fromUtf16(u"Диапазон значение от 2005 г. до 2050 г. ").repeated(8);
}

void MessageBoxTest::message()
{
    QFETCH(QString, headline);
    QFETCH(QString, detail);
    QVERIFY(m_box->isHidden());

    m_box->showMessage(headline, detail);

    QVERIFY(m_box->isVisible());
    QVERIFY(!m_box->isModal());
    // No active modal widget: showing a message starts no modal loop of its own.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QCOMPARE(m_box->headline(), headline);
    QCOMPARE(m_box->detail(), detail);

    QCOMPARE(m_box->size(), QSize(443, 100));
    QCOMPARE(m_box->minimumSize(), m_box->maximumSize());
    // With no parent, centring is judged against the available area of the box's screen.
    verifyCentredOn(m_box.get(), m_box->screen()->availableGeometry());
    QVERIFY(!control<QLabel>(m_box.get(), u"Image1")->pixmap().isNull());

    auto* headlineLabel = control<QLabel>(m_box.get(), u"Label1");
    auto* detailLabel = control<QLabel>(m_box.get(), u"sLabel1");
    QVERIFY(headlineLabel->font().bold());
    QVERIFY(!detailLabel->font().bold());
    QCOMPARE(detailLabel->x(), headlineLabel->x());
    QVERIFY(detailLabel->y() > headlineLabel->y());
    for (const auto& [label, text] : {std::pair{headlineLabel, headline}, std::pair{detailLabel, detail}}) {
        const QString shown = label->text();
        // Elided text passes when it ends in U+2026 and the part before it begins the full text.
        // For example, "Необходимо…" is accepted for any text starting with "Необходимо".
        const bool cut = shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1));
        QVERIFY2(shown == text || cut, qPrintable(shown));
    }
    verifyTextsFit(m_box.get());
}

void MessageBoxTest::secondMessageReplacesBothTexts()
{
    m_box->showMessage(QStringLiteral("Первый"), QStringLiteral("Подробности"));
    const QPoint position = m_box->pos();

    // An empty detail must clear the earlier detail. The size and position stay the same, and only
    // one window is visible.
    m_box->showMessage(QStringLiteral("Второй"), QString());

    QCOMPARE(textOf(m_box.get(), QStringLiteral("Label1")), QStringLiteral("Второй"));
    QCOMPARE(textOf(m_box.get(), QStringLiteral("sLabel1")), QString());
    QCOMPARE(m_box->size(), QSize(443, 100));
    QCOMPARE(m_box->pos(), position);
    QCOMPARE(test::visibleWindowsNamed(QStringLiteral("TForm8")), 1);
}

void MessageBoxTest::okHidesAndKeepsTheTexts()
{
    m_box->showMessage(QStringLiteral("Заголовок"), QStringLiteral("Строка"));
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));

    QTest::mouseClick(button(m_box.get(), u"sButton1"), Qt::LeftButton);

    QTRY_VERIFY(m_box->isHidden());
    // Hiding keeps both texts.
    QCOMPARE(m_box->headline(), QStringLiteral("Заголовок"));
    QCOMPARE(textOf(m_box.get(), QStringLiteral("sLabel1")), QStringLiteral("Строка"));
}

void MessageBoxTest::usableWhileModalDialogRuns_data()
{
    QTest::addColumn<bool>("childOfMainWindow");
    QTest::addColumn<bool>("openBefore");
    QTest::addColumn<Qt::WindowModality>("modality");
    QTest::newRow("own window, window-modal input form") << false << false << Qt::WindowModal;
    QTest::newRow("child of the main window, window-modal input form") << true << false << Qt::WindowModal;
    QTest::newRow("left open before the input form") << true << true << Qt::WindowModal;
    QTest::newRow("child of the main window, application-modal dialog") << true << false << Qt::ApplicationModal;
}

void MessageBoxTest::usableWhileModalDialogRuns()
{
    QFETCH(bool, childOfMainWindow);
    QFETCH(bool, openBefore);
    QFETCH(Qt::WindowModality, modality);
    const std::unique_ptr<QWidget> main = standInMainWindow();
    // The fixture's box is dropped, so only this row's box counts as a window named TForm8.
    m_box.reset();
    auto* box = new TForm8(childOfMainWindow ? main.get() : nullptr);
    // Exactly one owner in every row: the main widget deletes a parented box, and ownedBox deletes
    // one without a parent.
    const std::unique_ptr<TForm8> ownedBox(childOfMainWindow ? nullptr : box);
    if (openBefore)
        box->showMessage(QStringLiteral("Раньше"), QString());

    QDialog inputForm(main.get());
    inputForm.setObjectName(QStringLiteral("TForm2"));
    inputForm.setWindowModality(modality);
    bool shown = false;
    bool closedByOk = false;
    bool formStillModal = false;
    // A zero-delay timer fires only once exec has entered its loop, so the lambda runs inside the
    // form's modal loop.
    QTimer::singleShot(0, &inputForm, [&] {
        // Validation from inside the form's modal loop.
        box->showMessage(QStringLiteral("Необходимо ввести данные для расчета"), QString());
        // Results are carried out in flags, because a QVERIFY inside the lambda would only return
        // from the lambda and would leave exec running.
        shown = box->isVisible() && QTest::qWaitForWindowExposed(box);
        auto* ok = button(box, u"sButton1");
        // Through the window system, which drops the clicks on a window that a modal one blocks.
        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
        closedByOk = QTest::qWaitFor([&] { return box->isHidden(); });
        // After the box closes, the form must still be shown and still be the active modal widget.
        formStillModal = inputForm.isVisible() && QApplication::activeModalWidget() == &inputForm;
        // reject ends exec so the checks below can run.
        inputForm.reject();
    });
    inputForm.exec();

    QVERIFY(shown);
    QVERIFY(closedByOk);
    QVERIFY(formStillModal);
}

// TForm10: "Данные успешно выгружены".
class DoneDialogTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void controlsInPlace_data();
    void controlsInPlace();
    void looksAsDesigned();
    void openShowsReportsFolder_data();
    void openShowsReportsFolder();
    void cancelOnlyCloses();
    void showingAgainKeepsOneDialog();

private:
    ui::Recorder m_recorder;
    std::unique_ptr<QTemporaryDir> m_workDir;
    QString m_previousDir;
    std::unique_ptr<QWidget> m_main;
    TForm10* m_dialog = nullptr;
};

void DoneDialogTest::init()
{
    ui::setRecorder(&m_recorder);
    // The previous directory is saved, and the current directory is switched to a temporary one,
    // so the folder the dialog opens is resolved inside it.
    m_previousDir = QDir::currentPath();
    m_workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_workDir->isValid());
    QVERIFY(QDir::setCurrent(m_workDir->path()));
    m_main = standInMainWindow();
    m_dialog = new TForm10(m_main.get());
}

void DoneDialogTest::cleanup()
{
    m_main.reset();
    // The old working directory is restored before the temporary one is deleted, so the process is
    // not left in a removed directory.
    QDir::setCurrent(m_previousDir);
    m_workDir.reset();
    ui::setRecorder(nullptr);
    m_recorder = {};
}

void DoneDialogTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption") << QStringLiteral("TForm10") << QString();
    QTest::newRow("done") << QStringLiteral("sLabel1") << QString::fromUtf16(u"Данные успешно выгружены");
    QTest::newRow("open") << QStringLiteral("sBitBtn1") << QString::fromUtf16(u"Открыть");
    QTest::newRow("cancel") << QStringLiteral("sBitBtn2") << QString::fromUtf16(u"Отмена");
}

void DoneDialogTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(textOf(m_dialog, name), text);
}

void DoneDialogTest::controlsInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("picture") << QStringLiteral("Image1") << QRect(46, 8, 47, 49);
    QTest::newRow("open") << QStringLiteral("sBitBtn1") << QRect(64, 67, 97, 25);
    // The buttons span 64 to 160 and 167 to 264, which leaves a 6-pixel gap between them.
    QTest::newRow("cancel") << QStringLiteral("sBitBtn2") << QRect(167, 67, 98, 25);
}

void DoneDialogTest::controlsInPlace()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    auto* w = m_dialog->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), place);
}

void DoneDialogTest::looksAsDesigned()
{
    QVERIFY(m_dialog->isHidden());
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QCOMPARE(m_dialog->size(), QSize(344, 100));
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    QVERIFY(!m_dialog->isModal());
    verifyCentredOn(m_dialog, m_main->frameGeometry());
    QVERIFY(!control<QLabel>(m_dialog, u"Image1")->pixmap().isNull());

    auto* done = control<QLabel>(m_dialog, u"sLabel1");
    QVERIFY(done->font().bold());
    QCOMPARE(done->pos(), QPoint(99, 24));
    // Only a minimum size is required, so a wider font can grow the label without failing.
    QVERIFY(done->width() >= 176 && done->height() >= 13);
    verifyTextsFit(m_dialog);
}

void DoneDialogTest::openShowsReportsFolder_data()
{
    QTest::addColumn<bool>("shellSucceeds");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("folder opened") << true << QStringList();
    QTest::newRow("shell fails") << false << QStringList{QString::fromUtf16(u"Файл не найден")};
}

void DoneDialogTest::openShowsReportsFolder()
{
    QFETCH(bool, shellSucceeds);
    QFETCH(QStringList, messages);
    // With the recorder's shell failing, one message, "Файл не найден", is expected, and the
    // dialog still hides.
    m_recorder.shellSucceeds = shellSucceeds;
    // The reports folder is created first. QFileInfo equality then compares the logged path with
    // that folder under the working directory.
    QVERIFY(QDir(m_workDir->path()).mkdir(QString::fromUtf16(u"Отчеты")));
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QTest::mouseClick(button(m_dialog, u"sBitBtn1"), Qt::LeftButton);

    QCOMPARE(m_recorder.opened.size(), 1);
    const QFileInfo opened(m_recorder.opened.first());
    QCOMPARE(opened, QFileInfo(QDir(m_workDir->path()), QString::fromUtf16(u"Отчеты")));
    QCOMPARE(m_recorder.messages, messages);
    QTRY_VERIFY(m_dialog->isHidden());
}

void DoneDialogTest::cancelOnlyCloses()
{
    m_dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));

    QTest::mouseClick(button(m_dialog, u"sBitBtn2"), Qt::LeftButton);

    QTRY_VERIFY(m_dialog->isHidden());
    QVERIFY(m_recorder.opened.isEmpty());
    QVERIFY(m_recorder.messages.isEmpty());
    QVERIFY(m_main->isVisible());
}

void DoneDialogTest::showingAgainKeepsOneDialog()
{
    verifyShowingAgainKeepsOneWindow(m_dialog);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    style::apply(app);

    ExitConfirmationTest exitConfirmation;
    AboutBoxTest aboutBox;
    LicenceWindowTest licenceWindow;
    MessageBoxTest messageBox;
    DoneDialogTest doneDialog;
    // Each run's status is ORed in, so a failure in any class makes the process exit nonzero.
    // Every class receives the same command-line arguments.
    int status = 0;
    for (QObject* test :
         std::initializer_list<QObject*>{&exitConfirmation, &aboutBox, &licenceWindow, &messageBox, &doneDialog})
        status |= QTest::qExec(test, argc, argv);
    return status;
}

#include "DialogsTest.moc"
