#include "app/Application.h"
#include "store/Error.h"
#include "support/UiRecordingTest.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace drenolit;

// Whatever escapes a handler is shown once by the application and the event loop goes on.
class ErrorDisplayTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    ErrorDisplayTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void escapingErrorIsShownWithItsText_data();
    void escapingErrorIsShownWithItsText();
    void loopGoesOnAfterAnError();
};

void ErrorDisplayTest::escapingErrorIsShownWithItsText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("database or conversion error") << 0 << QStringLiteral("«1,2,3» не является числом");
    QTest::newRow("standard exception") << 1 << QStringLiteral("out of range");
    QTest::newRow("not an error object") << 2 << QString();
}

void ErrorDisplayTest::escapingErrorIsShownWithItsText()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);

    QPushButton button;
    connect(&button, &QPushButton::clicked, &button, [kind] {
        if (kind == 0)
            throw Error(QStringLiteral("«1,2,3» не является числом"));
        if (kind == 1)
            throw std::out_of_range("out of range");
        throw 42;
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(m_recorder.errors, QStringList{shown});
}

void ErrorDisplayTest::loopGoesOnAfterAnError()
{
    int ran = 0;
    QTimer::singleShot(0, this, [] { throw Error(QStringLiteral("первая")); });
    QTimer::singleShot(0, this, [&ran] { ++ran; });
    QTRY_COMPARE(ran, 1);
    QCOMPARE(m_recorder.errors, QStringList{QStringLiteral("первая")});
    QCOMPARE(Application::title(), QStringLiteral("Дренолит"));
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    ErrorDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorDisplayTest.moc"
