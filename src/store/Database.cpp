#include "store/Database.h"

#include "store/Error.h"
#include "store/SchemaUpgrade.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ibase.h>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unistd.h>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define DRENOLIT_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif
#endif

namespace drenolit {

namespace {

const QString driverName = QStringLiteral("QIBASE");

// The engine's message, after a Russian sentence that says what went wrong and what to do.
QString withLead(const QString& lead, const QString& detail)
{
    return detail.isEmpty() ? lead : lead + QStringLiteral("\n\nСообщение Firebird: ") + detail;
}

bool mentions(const QString& detail, std::initializer_list<const char*> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
                       [&detail](const char* p) { return detail.contains(QLatin1String(p), Qt::CaseInsensitive); });
}

// The engine quotes the C library's words for a system error, which are in the desktop's language
// ("Нет такого файла или каталога" on a Russian one), besides the English ones.
bool mentionsSystemError(const QString& detail, std::initializer_list<const char*> english,
                         std::initializer_list<int> errors)
{
    return mentions(detail, english) || std::any_of(errors.begin(), errors.end(), [&detail](int error) {
               return detail.contains(QString::fromLocal8Bit(std::strerror(error)), Qt::CaseInsensitive);
           });
}

// The name of a program that holds the file open, as far as this user may see it: the engine's
// message says only that the file is locked, whoever holds it.
QString holderOf(const QString& database)
{
    const QString file = QFileInfo(database).canonicalFilePath();
    if (file.isEmpty())
        return {};
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number || id == QCoreApplication::applicationPid())
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
            if (n > 0 && QFile::decodeName(QByteArray(target, n)) == file) {
                const ssize_t m = ::readlink(QFile::encodeName(proc.filePath(pid + QStringLiteral("/exe"))).constData(),
                                             target, sizeof target);
                return m > 0 ? QFileInfo(QFile::decodeName(QByteArray(target, m))).fileName() : QString();
            }
        }
    }
    return {};
}

// Why a database did not open, judged from the engine's message (Firebird 3 reports these cases
// with the same SQL code, so only its text tells them apart).
QString openFailureText(const ConnectionSettings& settings, const QString& detail)
{
    const QString& file = settings.database;
    QString lead;
    if (mentions(detail, {"Database already opened with engine instance", "\"lock\" operation"})) {
        const QString holder = holderOf(settings.database);
        if (holder.startsWith(QStringLiteral("drenolit"))) {
            lead = QStringLiteral("База данных «%1» уже открыта другой копией программы: программа уже запущена. "
                                  "Перейдите в ее окно или закройте ее и запустите программу снова.")
                       .arg(file);
        } else {
            lead = QStringLiteral("База данных «%1» открыта другой программой%2. Закройте ту программу и "
                                  "запустите эту снова.")
                       .arg(file, holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder));
        }
    } else if (mentionsSystemError(detail, {"No such file or directory"}, {ENOENT})) {
        lead = QStringLiteral("Файл базы данных «%1» не найден. Положите файл базы в папку программы "
                              "или укажите путь к нему (Database) в файле настроек drenolit.ini.")
                   .arg(file);
    } else if (mentions(detail, {"is not a valid database", "File size is less than expected", "file is too small",
                                 "database file appears corrupt", "wrong page type", "unsupported on-disk structure",
                                 "not a database"})) {
        lead = QStringLiteral("Файл «%1» поврежден или не является базой данных программы. "
                              "Восстановите файл базы из резервной копии или возьмите чистую базу из поставки.")
                   .arg(file);
    } else if (mentionsSystemError(
                   detail,
                   {"no permission for read-write access", "Permission denied", "Read-only file system", "read-only"},
                   {EACCES, EROFS})) {
        lead = QStringLiteral("Нет права на запись в базу данных «%1». Разрешите запись в файл базы и в его папку "
                              "или запустите программу от имени пользователя, которому это разрешено.")
                   .arg(file);
    } else if (mentions(detail, {"user name and password are not defined", "Firebird login"})) {
        lead = QStringLiteral("Пользователь или пароль базы данных «%1» не подходят. "
                              "Проверьте параметры User и Password в файле настроек drenolit.ini.")
                   .arg(file);
    } else {
        lead = QStringLiteral("Не удалось открыть базу данных «%1». "
                              "Проверьте параметры подключения в файле настроек drenolit.ini.")
                   .arg(file);
    }
    return withLead(lead, detail);
}

std::function<void()>& openAttemptHook()
{
    static std::function<void()> hook;
    return hook;
}

// The checking build: LeakSanitizer's check at exit stops every thread to scan it, and its tracer
// crashes on the embedded engine's threads as the engine's exit handlers wind them down. The same
// check runs instead when the application object goes, while those threads still idle.
void checkLeaksBeforeTheEngineStops()
{
#ifdef DRENOLIT_LEAK_CHECKED
    static const bool registered = [] {
        qAddPostRoutine([] { __lsan_do_leak_check(); });
        return true;
    }();
    Q_UNUSED(registered)
#endif
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("drenolit-%1").arg(counter.fetchAndAddRelaxed(1));
}

std::atomic<long long> lockTimeoutMs{4000};

// How many times a connection was found lost, so that every connection checks its own before
// its next statement.
std::atomic<quint64> lostConnections{0};

bool connectionLost(const QString& detail)
{
    return mentions(detail, {"connection shutdown", "Error writing data to the connection",
                             "Error reading data from the connection", "Unable to complete network request",
                             "connection lost to database", "Connection reset by peer", "Broken pipe"});
}

QString lostText(const QString& database, const QString& detail)
{
    const QString name = database.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(database);
    return withLead(QStringLiteral("Нет связи с сервером базы данных%1. Проверьте сеть и работу сервера Firebird "
                                   "и повторите действие: программа подключится снова. Расчет, который записывался "
                                   "в эту минуту, не сохранен; данные в базе не изменены.")
                        .arg(name),
                    detail);
}

// One thread for the whole program that cancels the statements whose wait ran out.
class Watchdog final
{
public:
    static Watchdog& instance()
    {
        static Watchdog* w = new Watchdog; // lives to the end: statements may run in static destructors
        return *w;
    }

    quint64 arm(isc_db_handle handle, std::chrono::steady_clock::time_point deadline)
    {
        std::lock_guard lock(m_mutex);
        const quint64 id = ++m_next;
        m_watches.emplace(id, Watch{handle, deadline, false});
        // Woken only when this deadline comes before the one it sleeps to: a statement that ends in
        // time costs no switch to the thread, and most of them do.
        if (deadline < m_sleepsUntil)
            m_wake.notify_all();
        return id;
    }

    // Returns whether the watch had fired.
    bool disarm(quint64 id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_watches.find(id);
        const bool fired = it != m_watches.end() && it->second.fired;
        if (it != m_watches.end())
            m_watches.erase(it);
        return fired;
    }

    bool fired(quint64 id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_watches.find(id);
        return it != m_watches.end() && it->second.fired;
    }

private:
    struct Watch
    {
        isc_db_handle handle;
        std::chrono::steady_clock::time_point deadline;
        bool fired;
    };

    Watchdog()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            auto next = std::chrono::steady_clock::time_point::max();
            for (const auto& [id, w] : m_watches) {
                if (!w.fired)
                    next = std::min(next, w.deadline);
            }
            m_sleepsUntil = next;
            if (next == std::chrono::steady_clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
            m_sleepsUntil = std::chrono::steady_clock::time_point::min();
            const auto now = std::chrono::steady_clock::now();
            for (auto& [id, w] : m_watches) {
                if (!w.fired && w.deadline <= now) {
                    w.fired = true;
                    ISC_STATUS_ARRAY status{};
                    isc_db_handle handle = w.handle;
                    fb_cancel_operation(status, &handle, fb_cancel_raise);
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Watch> m_watches;
    quint64 m_next = 0;
    // When the thread wakes on its own; min() while it is awake and about to look at the watches.
    std::chrono::steady_clock::time_point m_sleepsUntil = std::chrono::steady_clock::time_point::min();
};

// The engine's number of this connection's attachment; 0 when it cannot be read.
qint64 attachmentId(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && q.next() ? q.value(0).toLongLong()
                                                                                             : 0;
}

isc_db_handle engineHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The driver gives the handle as its underlying type (FB_API_HANDLE, an unsigned int).
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(isc_db_handle))
        return 0;
    return *static_cast<const isc_db_handle*>(v.constData());
}

} // namespace

LockWait::LockWait(const QSqlDatabase& db)
{
    if (const isc_db_handle handle = engineHandle(db))
        m_id = Watchdog::instance().arm(handle, std::chrono::steady_clock::now() + Database::lockTimeout());
}

LockWait::~LockWait()
{
    if (m_id)
        Watchdog::instance().disarm(m_id);
}

bool LockWait::gaveUp() const
{
    return m_id && Watchdog::instance().fired(m_id);
}

std::chrono::milliseconds Database::lockTimeout()
{
    return std::chrono::milliseconds(lockTimeoutMs.load());
}

void Database::setLockTimeout(std::chrono::milliseconds timeout)
{
    lockTimeoutMs.store(timeout.count());
}

Error Database::busyError()
{
    return Error(QStringLiteral("База данных занята другим пользователем. Повторите действие."), Error::Cause::Busy);
}

namespace {

// The embedded engine keeps its lock files in one folder of the computer (/tmp/firebird), which
// belongs to whoever made it first, so a second user of the computer could open no database at
// all. Each user gets a folder of their own, set before the engine's first attach reads it.
void useOwnLockFolder()
{
    static const bool done = [] {
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return true;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString folder = runtime.isEmpty() || !QFileInfo(runtime).isWritable()
                                   ? QDir::temp().filePath(QStringLiteral("drenolit-firebird-%1").arg(::getuid()))
                                   : QDir(runtime).filePath(QStringLiteral("drenolit-firebird"));
        const QByteArray path = QFile::encodeName(folder);
        ::mkdir(path.constData(), 0700);
        // A folder of that name that is someone else's, or open to others, is not used.
        struct stat st
        {
        };
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
            if ((st.st_mode & 077) != 0)
                ::chmod(path.constData(), 0700);
            qputenv("FIREBIRD_LOCK", path);
        }
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

namespace {

struct WarmUps
{
    std::mutex mutex;
    std::condition_variable changed;
    int attaching = 0;
    int holding = 0;
    bool letGo = false;
};

WarmUps& warmUps()
{
    static WarmUps w;
    return w;
}

// The login of Database::configure(), in the engine's own form.
QByteArray parameterBlock(const ConnectionSettings& settings)
{
    QByteArray block(1, char(isc_dpb_version1));
    const auto add = [&block](char item, const QString& value) {
        const QByteArray bytes = value.toLocal8Bit().left(255);
        block += item;
        block += char(bytes.size());
        block += bytes;
    };
    add(char(isc_dpb_user_name), settings.user);
    add(char(isc_dpb_password), settings.password);
    if (!settings.charset.isEmpty())
        add(char(isc_dpb_lc_ctype), settings.charset);
    return block;
}

} // namespace

EngineWarmUp::EngineWarmUp(const ConnectionSettings& settings)
{
    if (!settings.problem.isEmpty() || schema::localFile(settings.database).isEmpty())
        return;
    // What Database::connection() sets before its first attach, set here on the caller's thread.
    useOwnLockFolder();
    if (!settings.client.isEmpty() && qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", settings.client.toLocal8Bit());
    checkLeaksBeforeTheEngineStops();
    {
        const std::lock_guard lock(warmUps().mutex);
        ++warmUps().attaching;
        warmUps().letGo = false;
    }
    try {
        m_thread = std::thread([name = settings.database.toLocal8Bit(), block = parameterBlock(settings)] {
            ISC_STATUS_ARRAY status{};
            isc_db_handle handle = 0;
            const bool attached = !isc_attach_database(status, 0, name.constData(), &handle,
                                                       static_cast<short>(block.size()), block.constData());
            if (openAttemptHook())
                openAttemptHook()();
            WarmUps& w = warmUps();
            std::unique_lock lock(w.mutex);
            --w.attaching;
            w.holding += attached ? 1 : 0;
            w.changed.notify_all();
            if (!attached)
                return;
            // Held until the connection has attached too: the engine keeps the file open meanwhile,
            // and the connection's attach finds it so.
            w.changed.wait(lock, [&w] { return w.letGo; });
            lock.unlock();
            isc_detach_database(status, &handle);
            lock.lock();
            --w.holding;
            w.changed.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread: the connection attaches on its own, as without a warm-up.
        const std::lock_guard lock(warmUps().mutex);
        --warmUps().attaching;
    }
}

EngineWarmUp::~EngineWarmUp()
{
    if (!m_thread.joinable())
        return;
    letGo();
    m_thread.join();
}

void EngineWarmUp::waitForAttach()
{
    WarmUps& w = warmUps();
    std::unique_lock lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.attaching == 0; });
}

void EngineWarmUp::letGo()
{
    WarmUps& w = warmUps();
    std::unique_lock lock(w.mutex);
    w.letGo = true;
    w.changed.notify_all();
    w.changed.wait(lock, [&w] { return w.holding == 0; });
}

Database::Database(ConnectionSettings settings) : m_settings(std::move(settings)), m_name(nextConnectionName())
{
    useOwnLockFolder();
}

Database::~Database()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void Database::setOpenAttemptHook(std::function<void()> hook)
{
    openAttemptHook() = std::move(hook);
}

QString Database::errorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // A user the database does not know opens it but may read none of the program's tables.
    if (mentions(text, {"no permission for"}) && !mentions(text, {"read-write access to database"})) {
        return withLead(QStringLiteral("Пользователю базы данных не разрешен доступ к данным программы. "
                                       "Проверьте имя пользователя (User) в файле настроек drenolit.ini."),
                        text);
    }
    return text;
}

bool Database::isConflict(const QSqlError& error)
{
    // SQLCODE -913 is the deadlock family, update conflicts included; lock conflicts and
    // time-outs share -901 with unrelated errors and are told by their text.
    if (error.nativeErrorCode() == QLatin1String("-913"))
        return true;
    static const char* const markers[] = {"update conflicts with concurrent update", "deadlock",
                                          "lock conflict on no wait transaction", "lock time-out on wait transaction"};
    const QString text = error.databaseText();
    for (const char* marker : markers) {
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Error Database::engineError(const QSqlError& error)
{
    const QString detail = errorText(error);
    if (connectionLost(detail)) {
        ++lostConnections;
        return Error(lostText(QString(), detail), Error::Cause::ConnectionLost);
    }
    // The file itself failed after the start: said as at the start, the engine's text after it.
    const QString nothingChanged = QStringLiteral(" Расчет или изменение не сохранены, данные в базе не изменены.");
    if (mentionsSystemError(detail, {"No space left on device", "Disk full", "could not expand", "Disk quota exceeded"},
                            {ENOSPC, EDQUOT})) {
        return Error(withLead(QStringLiteral("На диске с базой данных закончилось место.") + nothingChanged +
                                  QStringLiteral(" Освободите место на диске и повторите действие."),
                              detail));
    }
    if (mentions(detail, {"File size is less than expected", "No such file or directory", "wrong page type",
                          "database file appears corrupt", "checksum error", "is not a valid database",
                          "I/O error during \"read\"", "I/O error during \"open\""})) {
        return Error(withLead(QStringLiteral("Файл базы данных поврежден или пропал.") + nothingChanged +
                                  QStringLiteral(" Закройте программу, восстановите файл базы из резервной копии "
                                                 "и запустите программу снова."),
                              detail));
    }
    // Another desk's newer program upgraded the file since this one connected (data/upgrades/050).
    if (mentions(detail, {"DRENOLIT_NEWER_DATABASE"})) {
        return Error(withLead(QStringLiteral("База данных обновлена более новой версией программы Дренолит; "
                                             "установите новую версию.") +
                                  nothingChanged,
                              detail));
    }
    if (isConflict(error)) {
        return Error(QStringLiteral("Эти данные в базе одновременно изменяет другой пользователь. Повторите действие."),
                     Error::Cause::Conflict);
    }
    return Error(errorText(error));
}

namespace {

bool openWithHook(QSqlDatabase& db)
{
    const bool opened = db.open();
    if (openAttemptHook())
        openAttemptHook()();
    return opened;
}

} // namespace

void Database::configure(QSqlDatabase& db, const QString& databaseName) const
{
    db.setDatabaseName(databaseName);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    if (!m_settings.charset.isEmpty())
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + m_settings.charset);
}

void Database::upgradeCopy(const QString& file, const QString& copy) const
{
    const QString name = m_name + QStringLiteral("-upgrade");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName, name);
        configure(db, copy);
        const auto closeIt = qScopeGuard([&db] { db.close(); });
        if (!openWithHook(db))
            throw Error(openFailureText(m_settings, errorText(db.lastError())));
        try {
            schema::upgrade(db);
        } catch (const Error& e) {
            // The copy is thrown away; the message names the user's file.
            throw Error(QString(e.text()).replace(copy, file), e.cause());
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase Database::connection()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen() && !stillLost(db))
            return db;
    }
    if (!m_settings.problem.isEmpty())
        throw Error(m_settings.problem);
    if (!QSqlDatabase::isDriverAvailable(driverName))
        throw Error(QStringLiteral("Не найден драйвер Firebird для Qt (QIBASE)."));
    if (!m_settings.client.isEmpty() && qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", m_settings.client.toLocal8Bit());

    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(driverName, m_name);
    configure(db, m_settings.database);
    const auto open = [this, &db] {
        const bool opened = openWithHook(db);
        EngineWarmUp::letGo();
        if (!opened) {
            const QString detail = errorText(db.lastError());
            // A server that is stopping still takes the connection and then refuses the login.
            const bool reconnecting = m_opened && schema::localFile(m_settings.database).isEmpty();
            if (reconnecting || connectionLost(detail))
                throw Error(lostText(m_settings.database, detail), Error::Cause::ConnectionLost);
            throw Error(openFailureText(m_settings, detail));
        }
    };
    m_lostSeen = lostConnections.load();
    checkLeaksBeforeTheEngineStops();
    EngineWarmUp::waitForAttach();
    open();
    const QString file = schema::localFile(m_settings.database);
    if (!openedCurrent(db)) {
        // On the embedded engine an older file is upgraded as a copy that replaces it when done.
        if (!file.isEmpty()) {
            try {
                if (schema::storedVersion(db).version < schema::programVersion()) {
                    db.close();
                    schema::upgradeByCopy(file, [this, &file](const QString& copy) { upgradeCopy(file, copy); });
                    open();
                }
            } catch (const Error&) {
                db.close();
                throw;
            }
        }
        // Also announces the program's version, without which the file refuses a calculation.
        schema::upgradeOpened(db);
        m_attachment = attachmentId(db);
    }
    if (!file.isEmpty())
        schema::forgetOriginal(file);
    endOrphan(db);
    m_opened = true;
    return db;
}

bool Database::openedCurrent(QSqlDatabase& db)
{
    // What every opening asks of a file already at the program's version, in one transaction: each
    // transaction's start is a synchronous write of the file's header page. Anything else, or any
    // failure, goes the long way, which tells what is wrong.
    if (!db.transaction())
        return false;
    bool current = false;
    try {
        if (schema::storedVersion(db).version == schema::programVersion()) {
            schema::announce(db);
            m_attachment = attachmentId(db);
            current = m_attachment != 0;
        }
    } catch (const Error&) {
        current = false;
    }
    if (!current || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

void Database::endOrphan(QSqlDatabase& db)
{
    if (m_orphan == 0)
        return;
    // Deleting an attachment makes the engine roll back its transaction and free its rows.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(m_orphan)))
        m_orphan = 0;
}

void Database::orphan() noexcept
{
    // Qt's driver forgets a transaction whose commit or rollback failed, though the engine keeps it
    // with its row locks. The attachment that holds it is given up; the next statement connects
    // anew and ends it through the engine.
    m_orphan = m_attachment;
    m_attachment = 0;
    drop();
}

bool Database::stillLost(QSqlDatabase& db)
{
    const quint64 lost = lostConnections.load();
    if (lost == m_lostSeen)
        return false;
    m_lostSeen = lost;
    // Some connection was lost: this one is asked once whether the server still answers it.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")) && q.next())
        return false;
    drop();
    return true;
}

void Database::drop() noexcept
{
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

Error Database::fail(const QSqlError& error)
{
    Error e = engineError(error);
    if (e.cause() == Error::Cause::ConnectionLost) {
        drop();
        return Error(lostText(m_settings.database, errorText(error)), Error::Cause::ConnectionLost);
    }
    return e;
}

void Database::beginTransaction()
{
    if (m_inTransaction)
        throw Error(QStringLiteral("Транзакция уже начата"));
    QSqlDatabase db = connection();
    if (!db.transaction()) {
        if (Error e = fail(db.lastError()); e.cause() == Error::Cause::ConnectionLost)
            throw e;
        throw Error(QStringLiteral("Не удалось начать транзакцию: %1").arg(errorText(db.lastError())));
    }
    m_inTransaction = true;
    ++m_transactionNumber;
}

void Database::commit()
{
    if (!m_inTransaction)
        throw Error(QStringLiteral("Транзакция не начата"));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        m_inTransaction = false;
        orphan();
        if (Error e = fail(error); e.cause() != Error::Cause::Other || e.text() != errorText(error))
            throw e;
        throw Error(QStringLiteral("Не удалось сохранить изменения в базе данных: %1").arg(errorText(error)));
    }
    m_inTransaction = false;
}

void Database::rollback() noexcept
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen() && !db.rollback())
            orphan();
    }
}

namespace {

// The engine's error of a call through its API, as the driver reports a statement's.
QSqlError apiError(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* s = status;
    while (fb_interpret(buffer, sizeof buffer, &s) > 0) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buffer);
    }
    return QSqlError(QString(), text, QSqlError::StatementError, QString::number(isc_sqlcode(status)));
}

static_assert(std::is_same_v<isc_tr_handle, unsigned int> && std::is_same_v<isc_db_handle, unsigned int>,
              "Turn keeps the engine's handles as unsigned int");

} // namespace

Turn::Turn(Database& db)
{
    if (!schema::localFile(db.settings().database).isEmpty())
        return;
    QSqlDatabase connection = db.connection();
    isc_db_handle attachment = engineHandle(connection);
    if (!attachment)
        return;
    static const char readCommittedWait[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                             isc_tpb_rec_version, isc_tpb_wait};
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transaction = 0;
    if (isc_start_transaction(status, &transaction, 1, &attachment, static_cast<short>(sizeof readCommittedWait),
                              readCommittedWait))
        throw db.fail(apiError(status));
    static const char lock[] = "EXECUTE BLOCK AS DECLARE n INTEGER; "
                               "BEGIN SELECT id FROM calc_turn WHERE id = 1 WITH LOCK INTO :n; END";
    const LockWait wait(connection);
    if (isc_dsql_execute_immediate(status, &attachment, &transaction, 0, lock, SQL_DIALECT_V6, nullptr)) {
        const QSqlError error = apiError(status);
        ISC_STATUS_ARRAY ignored{};
        isc_rollback_transaction(ignored, &transaction);
        throw wait.gaveUp() ? Database::busyError() : db.fail(error);
    }
    m_transaction = transaction;
}

Turn::~Turn()
{
    if (!m_transaction)
        return;
    // Rolled back: the row stays as it was, and the next desk's wait ends.
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transaction = m_transaction;
    isc_rollback_transaction(status, &transaction);
}

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}

} // namespace drenolit

#if defined(__linux__) && !defined(DRENOLIT_LEAK_CHECKED)
// The engine's first attach looks for the ICU libraries by trying some 470 names, old versions
// first, until it reaches the version the program has already loaded (Qt links it). Every name
// that is not there costs the dynamic loader a mapping of its cache and the unmapping of it, which
// in a process with threads interrupts every processor that runs one of them: most of the first
// attach, 0.1 to 0.7 s on a busy computer. A name of a version other than the process's own fails
// here at once, without the search; the engine goes on to the process's own version, which it
// reaches as before (a second ICU installed beside it is no longer taken instead). Everything else
// goes to the loader untouched. Exported from the programs (src/CMakeLists.txt); the checking
// build leaves dlopen to the sanitizers.
namespace {

// Whether the process has loaded a library whose file name is `fileName`, or starts with it.
bool loaded(const char* fileName, bool prefix = false)
{
    struct Wanted
    {
        const char* name;
        bool prefix;
    } wanted{fileName, prefix};
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* data) -> int {
                   const auto* w = static_cast<const Wanted*>(data);
                   const char* slash = std::strrchr(info->dlpi_name, '/');
                   const char* name = slash ? slash + 1 : info->dlpi_name;
                   return (w->prefix ? std::strncmp(name, w->name, std::strlen(w->name))
                                     : std::strcmp(name, w->name)) == 0;
               },
               &wanted) != 0;
}

// A name the engine tries, libicuuc.so.V or libicui18n.so.V, for a version V other than the
// process's own ICU.
bool foreignIcu(const char* file)
{
    if (!file || std::strchr(file, '/'))
        return false;
    for (const char* prefix : {"libicuuc.so.", "libicui18n.so."}) {
        const std::size_t length = std::strlen(prefix);
        if (std::strncmp(file, prefix, length) != 0 || std::strlen(file) > 64)
            continue;
        char own[80];
        std::snprintf(own, sizeof own, "libicuuc.so.%s", file + length);
        return loaded("libicuuc.so.", true) && !loaded(own);
    }
    return false;
}

} // namespace

extern "C" void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    // No file lies under /dev/null: the loader fails the name at once, with its usual message.
    if (foreignIcu(file))
        return next((std::string("/dev/null/") + file).c_str(), mode);
    return next(file, mode);
}
#endif
