#include "app/Application.h"
#include "store/Error.h"
#include "support/UiRecordingTest.h"
#include "widgets/Handler.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#define DRENOLIT_LEAK_CHECKED
#endif
#endif

using namespace drenolit;

namespace {

// An error that escapes a handler on purpose unwinds through Qt's frames, which are built without
// exception cleanups: what they hold (the copy of a mouse event, weak references) is never freed.
// The leak checker is told of these few allocations here, not by a suppression that would hide
// every other leak through the same Qt functions.
class EscapeOnPurpose final
{
public:
    EscapeOnPurpose() = default;
    EscapeOnPurpose(const EscapeOnPurpose&) = delete;
    EscapeOnPurpose& operator=(const EscapeOnPurpose&) = delete;

private:
#ifdef DRENOLIT_LEAK_CHECKED
    __lsan::ScopedDisabler m_notLeaks;
#endif
};

void fail(int kind)
{
    if (kind == 0)
        throw Error(QStringLiteral("«1,2,3» не является числом"));
    if (kind == 1)
        throw std::out_of_range("out of range");
    throw 42;
}

// A window's member handler that throws.
class FailingHandler final : public QObject
{
public:
    explicit FailingHandler(int kind) : m_kind(kind) {}

    void clicked(bool /*checked*/) { fail(m_kind); }

private:
    int m_kind;
};

} // namespace

// A handler's error is caught at the handler's boundary and shown once; whatever still escapes a
// handler is shown once by the application, the last resort. Either way the event loop goes on.
class ErrorDisplayTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    ErrorDisplayTest() : UiRecordingTest(ShownErrors::AreChecked, Escapes::AreChecked) {}

private Q_SLOTS:
    void handlerErrorIsShownAtItsBoundary_data();
    void handlerErrorIsShownAtItsBoundary();
    void loopGoesOnAfterAHandlerError();
    void escapingErrorIsShownWithItsText_data();
    void escapingErrorIsShownWithItsText();
    void loopGoesOnAfterAnError();
};

void ErrorDisplayTest::handlerErrorIsShownAtItsBoundary_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("shown");
    for (const bool member : {false, true}) {
        const char* how = member ? "member handler" : "guarded lambda";
        QTest::addRow("%s, database or conversion error", how)
            << 0 << member << QStringLiteral("«1,2,3» не является числом");
        QTest::addRow("%s, standard exception", how) << 1 << member << QStringLiteral("out of range");
        QTest::addRow("%s, not an error object", how) << 2 << member << QString();
    }
}

void ErrorDisplayTest::handlerErrorIsShownAtItsBoundary()
{
    QFETCH(int, kind);
    QFETCH(bool, member);
    QFETCH(QString, shown);

    QPushButton button;
    FailingHandler handler(kind);
    if (member)
        ui::connectHandler(&button, &QPushButton::clicked, &handler, &FailingHandler::clicked);
    else
        connect(&button, &QPushButton::clicked, &button, ui::guarded([kind] { fail(kind); }));
    // The signal is delivered to the end: an error unwinding through it would skip this receiver.
    int laterReceivers = 0;
    connect(&button, &QPushButton::clicked, &button, [&laterReceivers] { ++laterReceivers; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(m_recorder.errors, QStringList{shown});
    QCOMPARE(laterReceivers, 1);
    QCOMPARE(m_recorder.escaped, 0);
}

void ErrorDisplayTest::loopGoesOnAfterAHandlerError()
{
    int ran = 0;
    QTimer::singleShot(0, this, ui::guarded([] { throw Error(QStringLiteral("первая")); }));
    QTimer::singleShot(0, this, [&ran] { ++ran; });
    QTRY_COMPARE(ran, 1);
    QCOMPARE(m_recorder.errors, QStringList{QStringLiteral("первая")});
    QCOMPARE(m_recorder.escaped, 0);
}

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
    {
        const EscapeOnPurpose escape;
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    QCOMPARE(m_recorder.errors, QStringList{shown});
    QCOMPARE(m_recorder.escaped, 1);
}

void ErrorDisplayTest::loopGoesOnAfterAnError()
{
    int ran = 0;
    QTimer::singleShot(0, this, [] { throw Error(QStringLiteral("первая")); });
    QTimer::singleShot(0, this, [&ran] { ++ran; });
    {
        const EscapeOnPurpose escape;
        QTRY_COMPARE(ran, 1);
    }
    QCOMPARE(m_recorder.errors, QStringList{QStringLiteral("первая")});
    QCOMPARE(m_recorder.escaped, 1);
    QCOMPARE(Application::title(), QStringLiteral("Дренолит"));
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    ErrorDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorDisplayTest.moc"
