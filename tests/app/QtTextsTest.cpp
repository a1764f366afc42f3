// Qt's own texts in Russian on a desktop that is not: ctest runs this program under LANG=C.

#include "app/Application.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace drenolit;

namespace {

// A menu or button text as the user reads it: without the mnemonic and the shortcut.
QString shown(const QString& text)
{
    // Strips every '&' and keeps the text before the first tab: "&Copy\tCtrl+C" becomes "Copy".
    return QString(text).remove(u'&').section(u'\t', 0, 0);
}

} // namespace

class QtTextsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEnvironmentIsNotRussian();
    void editContextMenu();
    void standardButtons_data();
    void standardButtons();
};

void QtTextsTest::theEnvironmentIsNotRussian()
{
    // Under a Russian environment the test would prove nothing.
    QVERIFY2(QLocale::system().language() != QLocale::Russian, qPrintable(QLocale::system().name()));
}

void QtTextsTest::editContextMenu()
{
    QLineEdit edit(QStringLiteral("12,5"));
    // createStandardContextMenu returns a new menu owned by the caller, so unique_ptr deletes it
    // at the end of the test.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Separators carry no text and are left out, so only the captions and their order are
        // compared.
        if (!action->isSeparator())
            texts << shown(action->text());
    }
    QCOMPARE(texts, QStringList({QStringLiteral("Отменить действие"), QStringLiteral("Повторить действие"),
                                 QStringLiteral("Вырезать"), QStringLiteral("Копировать"), QStringLiteral("Вставить"),
                                 QStringLiteral("Удалить"), QStringLiteral("Выделить всё")}));
}

void QtTextsTest::standardButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("Отмена");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("Да");
    QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("Нет");
    QTest::newRow("save") << int(QMessageBox::Save) << QStringLiteral("Сохранить");
    QTest::newRow("close") << int(QMessageBox::Close) << QStringLiteral("Закрыть");
}

void QtTextsTest::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // The column holds the enum as int; the same value serves QMessageBox and QDialogButtonBox,
    // whose standard-button values coincide, so both classes are checked against one expected
    // text.
    const auto standard = QMessageBox::StandardButton(button);
    // Ok is added so the box holds a second button; only the button under test is read.
    QMessageBox box(QMessageBox::Question, Application::title(), QStringLiteral("Заменить файл?"),
                    standard | QMessageBox::Ok);
    QCOMPARE(shown(box.button(standard)->text()), text);
    QDialogButtonBox buttons{QDialogButtonBox::StandardButtons(button)};
    QCOMPARE(shown(buttons.button(QDialogButtonBox::StandardButton(button))->text()), text);
}

int main(int argc, char* argv[])
{
    // Only the Application is set up before the tests run, so the Russian texts must come from it.
    Application app(argc, argv);
    QtTextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtTextsTest.moc"
