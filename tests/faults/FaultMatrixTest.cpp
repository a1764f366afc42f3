// The fault matrix: what the user sees and what is kept when the database, the settings or the
// reports folder fail. Every case wants one clear Russian message, no crash and nothing lost.
//
// Cases tested elsewhere, left there:
// - the engine's message for a database missing, empty, of random bytes, read-only, held by a
//   second process, of an unknown user: tests/store/ConnectionTest.cpp (OpenFailures);
// - the start without the database (one message each for the start-up load and the form's restore,
//   no password): tests/app/StartupTest.cpp;
// - the reports folder replaced by a file: RTF and XML in tests/app/ExportsTest.cpp
//   (failedReportIsNotSuccess, xmlWriteFailureIsShown), PDF, XLSX and CSV in
//   tests/outputs/OutputActionsTest.cpp (failuresAreShown);
// - a full disk under the RTF report and the XML export, the earlier file kept:
//   tests/app/ExportsTest.cpp (fullDiskIsNoSuccess); a read-only disk and a full disk under the
//   report writers: tests/reports/ReportFilesTest.cpp;
// - SIGTERM and SIGINT while starting, once attached and with the window shown:
//   tests/app/TerminationTest.cpp; SIGKILL during the calculation: tests/calc/CrashTest.cpp.
// Here: the same database faults through the program's start (and a truncated file, a read-only
// folder, a second running copy of the program, settings of garbage), the PDF and XLSX on a full
// disk, every output into a read-only folder, and SIGTERM in the middle of OK.

#include "SmallDisk.h"
#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/ManyPollutants.h"
#include "support/TestDatabase.h"
#include "support/UiRecordingTest.h"
#include "support/WorkingFolder.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <csignal>
#include <sys/mount.h>

using namespace drenolit;

namespace {

const QString password = QStringLiteral("fault-matrix-secret");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool isRussian(const QString& text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]{3,}"));
    return text.contains(cyrillic);
}

// The record and results the program shows at start, as texts, over a connection of its own.
QStringList stored(const QString& path)
{
    ConnectionSettings settings;
    settings.database = path;
    settings.password = password;
    Database db(settings);
    QStringList all;
    for (const QString& sql : {QStringLiteral("select * from temp where id = 1"),
                               QStringLiteral("select * from Concentration order by obj_id, subs_id")}) {
        Statement s(
            db,
            StatementDef{StatementId::KindPollutants, QStringLiteral("test"), QStringLiteral("stored"), true, sql, {}});
        s.open();
        // The entry the record names is new with every calculation: storedEntry() checks it.
        const int entry = s.fieldIndex(QStringLiteral("journal_id"));
        for (int r = 0; r < s.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < s.fieldCount(); ++f) {
                if (f != entry)
                    cells << s.text(r, f);
            }
            all << cells.join(u'|');
        }
    }
    return all;
}

// The journal entry the calculation record names, and the newest entry of the journal.
std::pair<QString, QString> storedEntry(const QString& path)
{
    ConnectionSettings settings;
    settings.database = path;
    settings.password = password;
    Database db(settings);
    Statement s(db, StatementDef{StatementId::KindPollutants,
                                 QStringLiteral("test"),
                                 QStringLiteral("entry"),
                                 true,
                                 QStringLiteral("select (select journal_id from temp where id = 1), "
                                                "(select max(id) from journal) from rdb$database"),
                                 {}});
    s.open();
    return {s.text(0, 0), s.text(0, 1)};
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

// The children run offscreen. In the checking build LeakSanitizer's exit-time tracer crashes in
// processes that ran the embedded engine's threads: a leak scan there would turn every clean exit
// into a crash, while AddressSanitizer still checks them.
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("detect_leaks=0"));
    return env;
}

// How the working folder is spoilt before the program starts.
enum class StartFault
{
    Missing,
    Empty,
    Truncated,
    RandomBytes,
    ReadOnlyFile,
    ReadOnlyFolder,
    SecondInstance,
    UnknownUser,
    GarbageSettings,
};

// What the database must look like afterwards.
enum class Kept
{
    Bytes, // not a byte changed: the engine never wrote to it
    Rows,  // the same record and results: the engine may have touched its header
};

// A copy of the database in a working folder of its own with drenolit.ini, the folder made current.
class Workplace final
{
public:
    Workplace()
    {
        m_ini = QDir(m_db.dir()).filePath(QStringLiteral("drenolit.ini"));
        writeBytes(m_ini, "[Database]\nDatabase=BASE.FDB\nUser=SYSDBA\nPassword=" + password.toUtf8() + '\n');
    }
    Q_DISABLE_COPY_MOVE(Workplace)

    bool isValid() const { return m_db.isValid(); }
    QString dir() const { return m_db.dir(); }
    QString path() const { return m_db.path(); }
    QString ini() const { return m_ini; }
    const test::TestDatabase& database() const { return m_db; }

private:
    test::TestDatabase m_db;
    QString m_ini;
};

// The outputs of the main window, as the user starts them.
enum class Output
{
    Rtf,
    Xml,
    Pdf,
    Xlsx,
};

} // namespace

class FaultMatrixTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    FaultMatrixTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void start_data();
    void start();
    void outputs_data();
    void outputs();
    void sigtermDuringCalculation();
};

void FaultMatrixTest::start_data()
{
    QTest::addColumn<StartFault>("fault");
    QTest::addColumn<QString>("lead"); // in the first message; empty: the program starts as usual
    QTest::addColumn<Kept>("kept");

    const QString damaged = QStringLiteral("поврежден или не является базой данных");
    QTest::newRow("database missing") << StartFault::Missing << QStringLiteral("«BASE.FDB» не найден") << Kept::Bytes;
    QTest::newRow("database empty") << StartFault::Empty << damaged << Kept::Bytes;
    QTest::newRow("database truncated") << StartFault::Truncated << damaged << Kept::Bytes;
    QTest::newRow("database of random bytes") << StartFault::RandomBytes << damaged << Kept::Bytes;
    QTest::newRow("database read-only") << StartFault::ReadOnlyFile << QStringLiteral("Нет права на запись")
                                        << Kept::Bytes;
    QTest::newRow("database in a read-only folder")
        << StartFault::ReadOnlyFolder << QStringLiteral("Нет права на запись") << Kept::Bytes;
    QTest::newRow("database held by a second instance")
        << StartFault::SecondInstance << QStringLiteral("программа уже запущена") << Kept::Rows;
    // The engine attaches before it refuses the user: it may touch the header page.
    QTest::newRow("unknown user in the settings")
        << StartFault::UnknownUser << QStringLiteral("Проверьте имя пользователя (User)") << Kept::Rows;
    QTest::newRow("settings file of garbage")
        << StartFault::GarbageSettings << QStringLiteral("записан с ошибкой") << Kept::Rows;
}

void FaultMatrixTest::start()
{
    QFETCH(StartFault, fault);
    QFETCH(QString, lead);
    QFETCH(Kept, kept);

    Workplace place;
    QVERIFY(place.isValid());
    const QStringList rowsBefore = stored(place.path());
    QString path = place.path();

    std::unique_ptr<test::SmallDisk> disk;
    QProcess first;
    const auto cleanup = qScopeGuard([&first] {
        if (first.state() != QProcess::NotRunning) {
            ::kill(pid_t(first.processId()), SIGTERM);
            if (!first.waitForFinished(20000))
                first.kill();
            first.waitForFinished();
        }
    });
    QString dir = place.dir();
    switch (fault) {
    case StartFault::Missing:
        QVERIFY(QFile::rename(path, path + QStringLiteral(".away")));
        break;
    case StartFault::Empty:
        QVERIFY(writeBytes(path, {}));
        break;
    case StartFault::Truncated:
        QVERIFY(writeBytes(path, bytesOf(path).left(QFileInfo(path).size() / 3)));
        break;
    case StartFault::RandomBytes: {
        QByteArray noise(256 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(12);
        for (char& c : noise)
            c = static_cast<char>(gen.bounded(256));
        QVERIFY(writeBytes(path, noise));
        break;
    }
    case StartFault::ReadOnlyFile:
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case StartFault::ReadOnlyFolder: {
        // The folder made read-only for root too: a disk of its own, remounted read-only.
        dir = QDir(place.dir()).filePath(QStringLiteral("ro"));
        disk = std::make_unique<test::SmallDisk>(dir, 64 * 1024 * 1024);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->failure()));
        QVERIFY(QFile::copy(path, QDir(dir).filePath(QStringLiteral("BASE.FDB"))));
        QVERIFY(QFile::copy(place.ini(), QDir(dir).filePath(QStringLiteral("drenolit.ini"))));
        path = QDir(dir).filePath(QStringLiteral("BASE.FDB"));
        QCOMPARE(::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        break;
    }
    case StartFault::SecondInstance:
        first.setWorkingDirectory(dir);
        first.setProcessEnvironment(offscreen());
        first.start(QStringLiteral(DRENOLIT_PROGRAM), {});
        QVERIFY(first.waitForStarted());
        // Seen once: the engine closes and opens its file again as it attaches.
        QVERIFY(QTest::qWaitFor([&] { return holdsFile(first.processId(), path); }, 30000));
        break;
    case StartFault::UnknownUser:
        QVERIFY(writeBytes(place.ini(),
                           "[Database]\nDatabase=BASE.FDB\nUser=NOBODY\nPassword=" + password.toUtf8() + '\n'));
        break;
    case StartFault::GarbageSettings: {
        QByteArray garbage(4096, Qt::Uninitialized);
        QRandomGenerator gen(34);
        for (char& c : garbage)
            c = static_cast<char>(gen.bounded(256));
        QVERIFY(writeBytes(place.ini(), "[Database\n=\xff\xfe" + garbage));
        break;
    }
    }
    const QByteArray bytesBefore = bytesOf(path);
    const QByteArray iniBefore = bytesOf(QDir(dir).filePath(QStringLiteral("drenolit.ini")));

    {
        test::WorkingFolder folder(dir);
        Program program(test::quickStart());
        QVERIFY(program.mainWindow().isVisible());
        if (lead.isEmpty()) {
            QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
            QVERIFY(m_recorder.messages.isEmpty());
            QVERIFY(program.mainWindow().results().grid().table()->model()->rowCount() > 0);
        } else {
            QVERIFY(!m_recorder.errors.isEmpty());
            QVERIFY2(m_recorder.errors.first().contains(lead), qPrintable(m_recorder.errors.first()));
        }
        // One fault, one text: a repeat of the same message is the same fault told again.
        QStringList told = m_recorder.errors + m_recorder.messages;
        told.removeDuplicates();
        QVERIFY2(told.size() <= 1, qPrintable(told.join(QStringLiteral("\n----\n"))));
        for (const QString& text : std::as_const(told)) {
            QVERIFY2(isRussian(text.section(QStringLiteral("\n\n"), 0, 0)), qPrintable(text));
            QVERIFY(!text.contains(password));
        }
    }

    if (first.state() != QProcess::NotRunning) {
        QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }
    QCOMPARE(bytesOf(QDir(dir).filePath(QStringLiteral("drenolit.ini"))), iniBefore);
    if (kept == Kept::Bytes)
        QVERIFY2(bytesOf(path) == bytesBefore, "the database file changed");
    else
        QCOMPARE(stored(path), rowsBefore);
}

void FaultMatrixTest::outputs_data()
{
    QTest::addColumn<Output>("output");
    QTest::addColumn<bool>("full"); // a full disk after one good file; otherwise a read-only folder

    QTest::newRow("PDF on a full disk") << Output::Pdf << true;
    QTest::newRow("XLSX on a full disk") << Output::Xlsx << true;
    QTest::newRow("RTF into a read-only folder") << Output::Rtf << false;
    QTest::newRow("XML into a read-only folder") << Output::Xml << false;
    QTest::newRow("PDF into a read-only folder") << Output::Pdf << false;
    QTest::newRow("XLSX into a read-only folder") << Output::Xlsx << false;
}

// One message naming the reason, no success claimed, the earlier file as it was and nothing else
// left in the folder.
void FaultMatrixTest::outputs()
{
    QFETCH(Output, output);
    QFETCH(bool, full);

    test::AppFixture app;
    TForm1& main = app.main();
    const QString folder = QDir::current().filePath(QStringLiteral("Отчеты"));
    const test::SmallDisk disk(folder, 2 * 1024 * 1024,
                               full ? test::SmallDisk::Access::ReadWrite : test::SmallDisk::Access::ReadOnly);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.failure()));

    const auto produce = [&] {
        switch (output) {
        case Output::Rtf:
            QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("sSpeedButton8")), Qt::LeftButton);
            break;
        case Output::Xml:
            QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("sSpeedButton2")), Qt::LeftButton);
            break;
        case Output::Pdf:
            main.findChild<QAction*>(QStringLiteral("actionPdf"))->trigger();
            break;
        case Output::Xlsx:
            main.findChild<QAction*>(QStringLiteral("actionXlsx"))->trigger();
            break;
        }
    };
    const auto files = [&] {
        QMap<QString, QByteArray> all;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (name != QStringLiteral("filler"))
                all.insert(name, bytesOf(QDir(folder).filePath(name)));
        }
        return all;
    };

    if (full) {
        produce();
        QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
        QCOMPARE(files().size(), 1);
        app.program().exported().hide();
        m_recorder.messages.clear(); // the success of the first file
        disk.fill();
    }
    const QMap<QString, QByteArray> before = files();
    produce();

    const QStringList told = m_recorder.errors + m_recorder.messages;
    QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral("\n----\n"))));
    QVERIFY2(isRussian(told.first()), qPrintable(told.first()));
    const QString reason = full ? QStringLiteral("недостаточно места") : QStringLiteral("только для чтения");
    QVERIFY2(told.first().contains(reason), qPrintable(told.first()));
    QVERIFY(!app.program().exported().isVisible());
    QCOMPARE(files(), before);
}

// The calculation runs inside OK on the window's thread: a SIGTERM that comes meanwhile ends the
// program once OK has returned, cleanly, with the new calculation stored entirely. The program runs
// in a child process; the signal is sent at a random moment of its calculation.
void FaultMatrixTest::sigtermDuringCalculation()
{
    constexpr int pollutants = 117;
    constexpr int rounds = 6;
    test::TestDatabase file;
    QVERIFY(file.isValid());
    QCOMPARE(test::ManyPollutants::addTo(file, pollutants), QString());

    // Starts the child on variant `second` and sends SIGTERM `delayMs` after it printed
    // "calculating", or once it printed "calculated" when negative. Returns how long OK took as
    // seen from here, or -1 when the child did not end cleanly (its output in `failure`).
    QByteArray failure;
    const auto run = [&](bool second, int delayMs) -> qint64 {
        QProcess child;
        child.setWorkingDirectory(file.dir());
        child.setProcessEnvironment(offscreen());
        child.start(QStringLiteral(DRENOLIT_CALCULATING_CHILD), {second ? QStringLiteral("1") : QStringLiteral("0")});
        if (!child.waitForStarted())
            return -1;
        QByteArray output;
        QElapsedTimer timer;
        while (!output.contains("calculating\n") && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        timer.start();
        if (delayMs >= 0) {
            QThread::msleep(static_cast<unsigned long>(delayMs)); // a random moment, not a condition
            ::kill(pid_t(child.processId()), SIGTERM);
        }
        while (!output.contains("calculated\n") && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        const qint64 took = timer.elapsed();
        if (delayMs < 0)
            ::kill(pid_t(child.processId()), SIGTERM);
        const bool ended = child.waitForFinished(60000);
        output += child.readAllStandardOutput();
        if (!ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
            !output.contains("calculated\n")) {
            child.kill();
            child.waitForFinished();
            failure = output + child.readAllStandardError();
            return -1;
        }
        return took;
    };

    // The two calculations as the database holds them once committed, and how long OK takes.
    QVERIFY2(run(true, -1) >= 0, failure.constData());
    const QStringList second = stored(file.path());
    const qint64 okMs = run(false, -1);
    QVERIFY2(okMs >= 0, failure.constData());
    const QStringList first = stored(file.path());
    QVERIFY(first != second);
    qInfo("OK takes %lld ms in the child", okMs);

    bool holdsSecond = false;
    for (int r = 0; r < rounds; ++r) {
        const int delay = int(QRandomGenerator::global()->bounded(quint32(okMs + 1)));
        QVERIFY2(run(!holdsSecond, delay) >= 0, failure.constData());
        const QStringList now = stored(file.path());
        QVERIFY2(now == first || now == second, "a mixture of two calculations");
        QVERIFY2(now == (holdsSecond ? first : second), "the calculation OK finished is not stored");
        const auto [named, newest] = storedEntry(file.path());
        QVERIFY(!newest.isEmpty());
        QCOMPARE(named, newest);
        holdsSecond = now == second;
    }
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    style::apply(app);
    FaultMatrixTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FaultMatrixTest.moc"
