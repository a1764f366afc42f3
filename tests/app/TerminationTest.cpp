// SIGTERM and SIGINT end the real program cleanly, as closing its main window does, at every stage:
// while it starts, once the engine has attached the database (the Firebird client installs its
// own handlers then), and with the main window up. The program runs as a child process on a copy
// of the database, which must come out whole and free for the next start: the tests' build of it
// with a splash of 100 ms, and once the program itself with its 4 s.

#include "app/Application.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <memory>

using namespace drenolit;

namespace {

enum class Moment
{
    Starting,   // the program's handlers are in place; the start-up load may not have begun
    Attached,   // the engine has the database file open
    WindowShown // the main window is on a (virtual) screen
};

// The child's set of caught signals, from /proc.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1U;
    }
    return false;
}

bool holdsFile(qint64 pid, const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == canonical)
            return true;
    }
    return false;
}

// The X window of the main window, once it is mapped.
bool mainWindowShown(const test::VirtualDisplay& display)
{
    const QString tree = display.run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    for (const QString& line : tree.split(u'\n')) {
        if (!line.contains(QStringLiteral("\"Silvanter. Модуль Дренолит\"")))
            continue;
        const QString id = line.trimmed().section(u' ', 0, 0);
        if (display.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).contains(QStringLiteral("IsViewable")))
            return true;
    }
    return false;
}

QString recordedKind(const QString& path)
{
    Database db(test::settingsFor(path));
    Statement record(db, StatementId::MainLoad);
    record.open();
    return record.fieldText(QStringLiteral("obj_name"));
}

} // namespace

class TerminationTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsCleanly_data();
    void endsCleanly();
    void secondSignalEndsAtOnce();
};

void TerminationTest::endsCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<bool>("databaseThere");
    QTest::addColumn<bool>("realSplash");

    for (const auto& [name, signal] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGINT", SIGINT}}) {
        QTest::addRow("%s while starting", name) << signal << Moment::Starting << true << false;
        QTest::addRow("%s once attached", name) << signal << Moment::Attached << true << false;
        QTest::addRow("%s with the window shown", name) << signal << Moment::WindowShown << true << false;
    }
    // The failed attach installs the engine's handlers too; the error message is up meanwhile.
    QTest::addRow("SIGTERM without the database") << int(SIGTERM) << Moment::Starting << false << false;
    // The program itself: a signal while the splash is up is answered once it has gone, 4 s on.
    QTest::addRow("SIGTERM during the real 4 s splash") << int(SIGTERM) << Moment::Starting << true << true;
}

void TerminationTest::endsCleanly()
{
    QFETCH(int, signal);
    QFETCH(Moment, moment);
    QFETCH(bool, databaseThere);
    QFETCH(bool, realSplash);

    std::unique_ptr<test::VirtualDisplay> display;
    if (moment == Moment::WindowShown) {
        display = std::make_unique<test::VirtualDisplay>();
        if (!display->isRunning())
            QSKIP(qPrintable(display->problem()));
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            QSKIP("xwininfo is not installed (Debian package x11-utils): the main window cannot be seen");
    }

    test::TestDatabase file;
    QVERIFY(file.isValid());
    const QString kind = recordedKind(file.path());
    if (!databaseThere)
        QVERIFY(QFile::rename(file.path(), file.path() + QStringLiteral(".away")));

    QProcess program;
    program.setWorkingDirectory(file.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display->name());
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer sinceStart;
    sinceStart.start();
    program.start(realSplash ? QStringLiteral(DRENOLIT_PROGRAM) : QStringLiteral(DRENOLIT_QUICK_SPLASH_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();
    const auto cleanup = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    // Each moment counts once seen: a second look can miss it while it passes (the engine opens its
    // file, closes it and opens it again as it attaches; the splash's window goes while xwininfo walks
    // the window tree).
    QVERIFY(QTest::qWaitFor([&] { return catches(pid, signal); }, 20000));
    if (moment == Moment::Attached)
        QVERIFY(QTest::qWaitFor([&] { return holdsFile(pid, file.path()); }, 20000));
    if (moment == Moment::WindowShown)
        QVERIFY(QTest::qWaitFor([&] { return mainWindowShown(*display); }, 20000));

    QCOMPARE(::kill(pid_t(pid), signal), 0);
    // The splash stays up to 4 s in the program; what is left of start-up and the closing come on top.
    QVERIFY2(program.waitForFinished(15000), "the program goes on running after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    if (realSplash)
        QVERIFY2(sinceStart.elapsed() >= 4000, qPrintable(QString::number(sinceStart.elapsed())));

    if (!databaseThere)
        return;
    // The file is whole and no longer held: it opens and holds the calculation it held before.
    QCOMPARE(recordedKind(file.path()), kind);
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (!gfix.isEmpty()) {
        QProcess validate;
        validate.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                              QStringLiteral("SYSDBA"), file.path()});
        QVERIFY(validate.waitForFinished(60000));
        QCOMPARE(validate.exitCode(), 0);
        QCOMPARE(validate.readAll().trimmed(), QByteArray());
    }
}

// Two signals (different ones, so that they cannot merge while pending): the second does not wait
// for the clean exit.
void TerminationTest::secondSignalEndsAtOnce()
{
    test::TestDatabase file;
    QVERIFY(file.isValid());
    QProcess program;
    program.setWorkingDirectory(file.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DRENOLIT_QUICK_SPLASH_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();
    const auto cleanup = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    QVERIFY(QTest::qWaitFor(
        [&] { return holdsFile(pid, file.path()) && catches(pid, SIGTERM) && catches(pid, SIGINT); }, 20000));
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QCOMPARE(::kill(pid_t(pid), SIGINT), 0);
    QVERIFY2(program.waitForFinished(15000), "the program goes on running after two signals");
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

QTEST_GUILESS_MAIN(TerminationTest)

#include "TerminationTest.moc"
