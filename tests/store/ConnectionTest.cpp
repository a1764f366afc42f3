#include "SmallDisk.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace drenolit;

namespace {

// How a file that does not open is prepared, and what the message must say about it: a Russian
// sentence first, then the engine's own text.
struct OpenFailure
{
    const char* name;
    std::function<void(const test::TestDatabase& file, ConnectionSettings& settings)> prepare;
    QString lead;   // in the Russian sentence
    QString detail; // in the engine's text after it
};

void PrintTo(const OpenFailure& c, std::ostream* os)
{
    *os << c.name;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Embedded Firebird keeps a database file to the one process that opened it: an isql session in
// a child process holds the copy until its input is closed.
class HeldByAnotherProcess final
{
public:
    explicit HeldByAnotherProcess(const QString& path)
    {
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            return;
        m_process.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
        if (!m_process.waitForStarted())
            return;
        m_process.write("select 'attached' from rdb$database;\n");
        QByteArray out;
        while (!out.contains("attached") && m_process.waitForReadyRead(10000))
            out += m_process.readAllStandardOutput();
        m_holding = out.contains("attached");
    }
    ~HeldByAnotherProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(HeldByAnotherProcess)

    bool isHolding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

const QString password = QStringLiteral("secret-word");

// Each case also with the engine warmed up on the same file first, as the program starts.
class OpenFailures : public testing::TestWithParam<std::tuple<OpenFailure, bool>>
{
};

TEST_P(OpenFailures, LeadWithWhatHappenedAndKeepTheEngineText)
{
    const auto& [c, warmedUp] = GetParam();
    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    ConnectionSettings s;
    s.database = file.path();
    s.password = password;
    c.prepare(file, s);

    std::optional<HeldByAnotherProcess> holder;
    if (std::string_view(c.name) == "HeldBySecondProcess") {
        holder.emplace(file.path());
        if (!holder->isHolding())
            GTEST_SKIP() << "isql-fb could not hold the database open in a child process";
    }

    std::optional<EngineWarmUp> warmUp;
    if (warmedUp)
        warmUp.emplace(s);
    Database db(s);
    Statement load(db, StatementId::MainRecordForReport);
    try {
        load.open();
        FAIL() << "opened";
    } catch (const Error& e) {
        const QString lead = e.text().section(QStringLiteral("\n\n"), 0, 0);
        const QString rest = e.text().section(QStringLiteral("\n\n"), 1);
        EXPECT_TRUE(lead.contains(c.lead)) << e.what();
        EXPECT_TRUE(rest.contains(c.detail)) << e.what();
        EXPECT_FALSE(e.text().contains(password)) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Connection, OpenFailures,
    testing::Combine(
        testing::Values(
            OpenFailure{"MissingFile",
                        [](const test::TestDatabase& file, ConnectionSettings& s) {
                            s.database = QDir(file.dir()).filePath(QStringLiteral("НЕТ.FDB"));
                        },
                        QStringLiteral("НЕТ.FDB» не найден"), QStringLiteral("Error while trying to open file")},
            OpenFailure{"EmptyFile",
                        [](const test::TestDatabase& file, ConnectionSettings&) { writeFile(file.path(), {}); },
                        QStringLiteral("поврежден или не является базой данных"), QStringLiteral("BASE.FDB")},
            OpenFailure{"RandomBytes",
                        [](const test::TestDatabase& file, ConnectionSettings&) {
                            QByteArray noise(64 * 1024, Qt::Uninitialized);
                            QRandomGenerator gen(7);
                            for (char& c : noise)
                                c = static_cast<char>(gen.bounded(256));
                            writeFile(file.path(), noise);
                        },
                        QStringLiteral("поврежден или не является базой данных"),
                        QStringLiteral("is not a valid database")},
            OpenFailure{"ReadOnlyFile",
                        [](const test::TestDatabase& file, ConnectionSettings&) {
                            QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                        },
                        QStringLiteral("Нет права на запись в базу данных"), QStringLiteral("BASE.FDB")},
            // Held by isql-fb, which is not this program.
            OpenFailure{"HeldBySecondProcess", [](const test::TestDatabase&, ConnectionSettings&) {},
                        QStringLiteral("открыта другой программой (isql-fb)"), QStringLiteral("lock")},
            OpenFailure{"UnknownUser",
                        [](const test::TestDatabase&, ConnectionSettings& s) { s.user = QStringLiteral("NOBODY"); },
                        QStringLiteral("Проверьте имя пользователя (User)"), QStringLiteral("no permission")}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<OpenFailure, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WarmedUp" : "");
    });

TEST(Connection, MissingFileLeavesTheConnectionClosed)
{
    QTemporaryDir dir;
    Database db(test::settingsFor(dir.filePath(QStringLiteral("НЕТ.FDB"))));
    Statement load(db, StatementId::MainRecordForReport);
    EXPECT_THROW(load.open(), Error);
    EXPECT_FALSE(db.isOpen());
}

TEST(Connection, OpensOnFirstStatementOnly)
{
    test::TestDatabase file;
    Database db(test::settingsFor(file.path()));
    EXPECT_FALSE(db.isOpen());
    Statement load(db, StatementId::MainLoad);
    load.open();
    EXPECT_TRUE(db.isOpen());
}

TEST(Connection, RelativeNameIsFoundInTheWorkingDirectory)
{
    test::TestDatabase file;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(file.dir()));
    {
        Database db(ConnectionSettings{});
        Statement load(db, StatementId::MainLoad);
        EXPECT_NO_THROW(load.open());
        EXPECT_FALSE(load.eof());
    }
    QDir::setCurrent(previous);
}

StatementDef updateDef(const QString& sql)
{
    return StatementDef{StatementId::SaveRecord, QStringLiteral("test"), QStringLiteral("update"), false, sql, {}};
}

// Another connection changed the row after this transaction began, as another desk on a server
// does: the engine's "deadlock / update conflicts" text is not what the user reads; the error
// says what happened and is marked so that the caller may run the transaction again.
TEST(Connection, AConflictIsToldPlainlyAndMarked)
{
    test::TestDatabase file;
    ConnectionSettings s;
    s.database = file.path();
    Database mine(s);
    Database other(s);
    const StatementDef touch = updateDef(QStringLiteral("update temp set id = id where id = 1"));
    Statement mineTouch(mine, touch);
    Statement otherTouch(other, touch);

    mine.beginTransaction();
    otherTouch.execute();
    try {
        mineTouch.execute();
        FAIL() << "no conflict";
    } catch (const Error& e) {
        EXPECT_EQ(e.cause(), Error::Cause::Conflict);
        EXPECT_EQ(e.text(),
                  QStringLiteral("Эти данные в базе одновременно изменяет другой пользователь. Повторите действие."));
    }
    mine.rollback();

    // Any other engine error keeps the engine's own message.
    Statement wrong(mine, updateDef(QStringLiteral("update temp set no_such_column = 1")));
    try {
        wrong.execute();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.cause(), Error::Cause::Other);
        EXPECT_TRUE(e.text().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.what();
    }
}

// Another connection holds the row and does not let go, as a desk left in the middle of a write:
// the statement gives up after the lock time-out with the promised sentence, in a transaction and
// on its own, and the same connection writes the row once it is free.
TEST(Connection, ARowHeldByAnotherConnectionIsGivenUpInTime)
{
    test::TestDatabase file;
    ConnectionSettings s;
    s.database = file.path();
    const auto previous = Database::lockTimeout();
    Database::setLockTimeout(std::chrono::milliseconds(1500));
    const auto restore = qScopeGuard([previous] { Database::setLockTimeout(previous); });
    Database holder(s);
    Database mine(s);
    const StatementDef touch = updateDef(QStringLiteral("update temp set id = id where id = 1"));
    Statement holderTouch(holder, touch);
    Statement mineTouch(mine, touch);
    holder.beginTransaction();
    holderTouch.execute();

    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
        if (inTransaction)
            mine.beginTransaction();
        QElapsedTimer timer;
        timer.start();
        try {
            mineTouch.execute();
            FAIL() << "the held row was written";
        } catch (const Error& e) {
            EXPECT_EQ(e.cause(), Error::Cause::Busy);
            EXPECT_EQ(e.text(), QStringLiteral("База данных занята другим пользователем. Повторите действие."));
        }
        EXPECT_LT(timer.elapsed(), 15000);
        mine.rollback();
    }
    holder.rollback();
    EXPECT_NO_THROW(mineTouch.execute());
    EXPECT_NO_THROW(holderTouch.execute());
}

// The file is cut short while the program has it open, as by a failing disk or a copy over it:
// the next statement says in Russian what happened and that nothing was saved; the engine's text
// follows.
TEST(Connection, ADatabaseFileDamagedAfterTheStartIsToldInRussian)
{
    test::TestDatabase file;
    Database db(test::settingsFor(file.path()));
    Statement record(db, StatementId::LoadRecord);
    ASSERT_NO_THROW(record.open());
    ASSERT_TRUE(QFile::resize(file.path(), 8192 * 3));
    const StatementDef everything{StatementId::SaveRecord,
                                  QStringLiteral("test"),
                                  QStringLiteral("all"),
                                  true,
                                  QStringLiteral("select count(*), sum(massa) from Concentration c join DirWater d "
                                                 "on d.code1 = c.subs_id"),
                                  {}};
    Statement all(db, everything);
    try {
        all.open();
        FAIL() << "a truncated file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Файл базы данных поврежден или пропал. Расчет или изменение "
                                                       "не сохранены, данные в базе не изменены.")))
            << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Сообщение Firebird:"))) << e.what();
    }
}

// The disk is full when a calculation is written: it fails with the Russian sentence, and its
// transaction ends, so that once there is room again the same «OK» goes through at once on the
// same connection and another connection may write the same rows.
TEST(Connection, AWriteFailedForAFullDiskEndsAndTheNextSucceedsOnceThereIsRoom)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("disk"));
    const qint64 size = QFileInfo(test::TestDatabase::builtDatabase()).size();
    const test::SmallDisk disk(folder, size + 512 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = QDir(folder).filePath(QStringLiteral("BASE.FDB"));
    ASSERT_TRUE(QFile::copy(test::TestDatabase::builtDatabase(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const auto previous = Database::lockTimeout();
    Database::setLockTimeout(std::chrono::milliseconds(2000));
    const auto restore = qScopeGuard([previous] { Database::setLockTimeout(previous); });

    Database db(test::settingsFor(path));
    // Longer notes on every row need new pages, which a full disk cannot give.
    Statement grow(
        db, updateDef(QStringLiteral("update Concentration set ref_note = rpad('', 900, uuid_to_char(gen_uuid()))")));
    ASSERT_NO_THROW(db.connection());
    disk.fill();
    const auto write = [&] {
        Transaction t(db);
        grow.execute();
        t.commit();
    };
    try {
        write();
        FAIL() << "written onto a full disk";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("На диске с базой данных закончилось место."))) << e.what();
    }
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("filler"))));
    EXPECT_NO_THROW(write());
    Database other(test::settingsFor(path));
    Statement otherGrow(other, updateDef(QStringLiteral("update Concentration set ref_note = 'z'")));
    EXPECT_NO_THROW(otherGrow.execute());
}

// A second user of the same computer, with a database of their own, while the first has one open:
// the engine's lock files of the first user must not keep the second out.
TEST(Connection, SecondUserOfTheComputerOpensTheirOwnDatabase)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "нужен root, чтобы завести второго пользователя системы";
    const QString user = QStringLiteral("drenolit-second");
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-u"), user});
    id.waitForFinished();
    const bool existed = id.exitCode() == 0;
    if (!existed) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("useradd"),
                                    {QStringLiteral("--system"), QStringLiteral("-M"), QStringLiteral("-s"),
                                     QStringLiteral("/usr/sbin/nologin"), user}),
                  0);
    }
    const auto removeUser = qScopeGuard([&] {
        if (!existed)
            QProcess::execute(QStringLiteral("userdel"), {user});
    });
    const passwd* pw = ::getpwnam(user.toLocal8Bit().constData());
    ASSERT_NE(pw, nullptr);
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;

    // The first user works on a database of theirs.
    test::TestDatabase first;
    Database firstDesk(test::settingsFor(first.path()));
    ASSERT_NO_THROW(firstDesk.connection());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BASE.FDB"));
    ASSERT_TRUE(QFile::copy(test::TestDatabase::builtDatabase(), path));
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), uid, gid), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"FIREBIRD_LOCK", "XDG_RUNTIME_DIR", "HOME", "ISC_USER", "ISC_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    second.setProcessEnvironment(env);
    second.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(97);
    });
    second.start(QStringLiteral(DRENOLIT_OPEN_CHILD), {path});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
}

// A settings file that is there but cannot be used names the server nobody can see any more: the
// program says so in Russian and opens nothing in its place, not even BASE.FDB beside it.
TEST(Settings, ASettingsFileThatCannotBeReadOpensNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& ini)> make;
        QString says;
    };
    const auto garbage = [](const QString& ini) {
        QByteArray bytes(4096, Qt::Uninitialized);
        QRandomGenerator gen(34);
        for (char& c : bytes)
            c = static_cast<char>(gen.bounded(256));
        writeFile(ini, "[Database]\nDatabase=dbhost:/data/BASE.FDB\n" + bytes);
    };
    const Case cases[] = {
        {"a folder", [](const QString& ini) { QDir().mkdir(ini); }, QStringLiteral("это папка")},
        {"garbage", garbage, QStringLiteral("записан с ошибкой")},
        {"unclosed section", [](const QString& ini) { writeFile(ini, "[Database\nDatabase=dbhost:/x.fdb\n"); },
         QStringLiteral("записан с ошибкой")},
        {"dangling link", [](const QString& ini) { QFile::link(ini + QStringLiteral(".nowhere"), ini); },
         QStringLiteral("не читается")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestDatabase file;
        const QString ini = QDir(file.dir()).filePath(QStringLiteral("drenolit.ini"));
        c.make(ini);
        const ConnectionSettings s = ConnectionSettings::load(ini);
        EXPECT_TRUE(s.problem.contains(c.says)) << s.problem.toStdString();
        EXPECT_TRUE(s.problem.contains(QStringLiteral("База данных не открыта"))) << s.problem.toStdString();
        // Even with the file beside it, nothing is opened.
        ConnectionSettings local = s;
        local.database = file.path();
        Database db(local);
        try {
            db.connection();
            FAIL() << "a database was opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), s.problem);
        }
        EXPECT_FALSE(db.isOpen());
    }
    // A missing file is no problem: the defaults are used.
    EXPECT_TRUE(ConnectionSettings::load(QStringLiteral("/nonexistent/drenolit.ini")).problem.isEmpty());
}

TEST(Settings, ReadFromTheFileWithDefaultsForMissingKeys)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("drenolit.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Database]\nDatabase=server:/data/BASE.FDB\nPassword=pw\n[About]\nSupportSite=https://example.org\n");
    f.close();

    const ConnectionSettings s = ConnectionSettings::load(ini);
    EXPECT_EQ(s.database, QStringLiteral("server:/data/BASE.FDB"));
    EXPECT_EQ(s.password, QStringLiteral("pw"));
    EXPECT_EQ(s.user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.charset, QStringLiteral("NONE"));
    EXPECT_EQ(AppSettings::load(ini).supportSite, QStringLiteral("https://example.org"));

    const ConnectionSettings none = ConnectionSettings::load(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(none.database, QStringLiteral("BASE.FDB"));
    EXPECT_TRUE(none.password.isEmpty());
}

} // namespace
