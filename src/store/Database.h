#pragma once

#include "store/ConnectionSettings.h"
#include "store/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <chrono>
#include <functional>
#include <thread>

namespace drenolit {

// The program's single database connection. It is not opened by the constructor: it opens when
// the first statement needs it and stays open until the object is destroyed.
class Database final
{
public:
    explicit Database(ConnectionSettings settings);
    ~Database();
    Q_DISABLE_COPY_MOVE(Database)

    // The open connection; opens it on first use. Throws drenolit::Error with the engine's message.
    QSqlDatabase connection();

    bool isOpen() const;

    // One transaction on the connection: every statement runs in it until it is committed or
    // rolled back. Outside one, each statement commits on its own. Errors throw drenolit::Error.
    void beginTransaction();
    void commit();
    // Never throws: it runs on the error path. Without a transaction it does nothing.
    void rollback() noexcept;
    bool inTransaction() const { return m_inTransaction; }
    // Counts the transactions begun, so that what belongs to one is not used in the next.
    quint64 transactionNumber() const { return m_transactionNumber; }
    const ConnectionSettings& settings() const { return m_settings; }

    // The text of an engine error: the engine's own message, never the credentials.
    static QString errorText(const QSqlError& error);

    // Runs after every attempt to open a connection, whether it opened or not. The Firebird client
    // installs process-wide SIGINT and SIGTERM handlers on its first attach; the program takes the
    // signals back from here.
    static void setOpenAttemptHook(std::function<void()> hook);

    // Whether the engine refused because another connection holds or has just changed the same
    // rows: an update conflict, a lock conflict or time-out, a deadlock.
    static bool isConflict(const QSqlError& error);

    // The error to throw for a failed statement: the engine's message; a conflict is told in a
    // sentence of its own, never as the engine's text, and marked as Error::Cause::Conflict.
    static Error engineError(const QSqlError& error);
    // engineError() for a statement on this connection: a lost connection is dropped, so that the
    // next statement connects again, and the error names the database.
    Error fail(const QSqlError& error);

    // How long a statement waits for rows another connection holds before it gives up.
    static std::chrono::milliseconds lockTimeout();
    static void setLockTimeout(std::chrono::milliseconds timeout);

    // The error of a statement that gave up waiting for rows another connection holds.
    static Error busyError();

private:
    void configure(QSqlDatabase& db, const QString& databaseName) const;
    void upgradeCopy(const QString& file, const QString& copy) const;
    bool stillLost(QSqlDatabase& db);
    void orphan() noexcept;
    bool openedCurrent(QSqlDatabase& db);
    void endOrphan(QSqlDatabase& db);
    void drop() noexcept;

    ConnectionSettings m_settings;
    QString m_name;
    bool m_inTransaction = false;
    quint64 m_transactionNumber = 0;
    quint64 m_lostSeen = 0;
    qint64 m_attachment = 0; // the engine's number of this connection
    qint64 m_orphan = 0;     // a connection given up with its transaction still open
    bool m_opened = false;   // a connection was open once: failing to open again is a lost one
};

// The engine's first attach in a process loads the engine, its plugins and character sets and looks
// for the ICU libraries: most of the time a start waits for its data. EngineWarmUp makes that attach
// to the settings' database file in a thread of its own while the caller goes on (the program makes
// its windows meanwhile), and holds it until a connection has attached as well: a connection that
// opens meanwhile waits for the attach, then finds the file open in the engine and attaches in a few
// milliseconds. Nothing is reported: whatever the file's fault, the connection meets it and says it.
// A server database is not warmed up. The open-attempt hook runs after the attach as after any other.
class EngineWarmUp final
{
public:
    explicit EngineWarmUp(const ConnectionSettings& settings);
    ~EngineWarmUp(); // lets the attachment go and waits for the thread
    Q_DISABLE_COPY_MOVE(EngineWarmUp)

    // Returns once no warm-up is attaching.
    static void waitForAttach();
    // Detaches the warm-ups' attachments; returns once they are gone.
    static void letGo();

private:
    std::thread m_thread;
};

// Gives up a statement that waits longer than Database::lockTimeout() for rows another
// connection holds: Qt's driver starts every transaction without a lock time-out, so the engine
// would wait for good; the wait is cancelled through the engine's API instead. Only statements
// that change rows wait for locks; a statement that ends in time is left alone.
class LockWait final
{
public:
    explicit LockWait(const QSqlDatabase& db);
    ~LockWait();
    Q_DISABLE_COPY_MOVE(LockWait)

    // Whether the statement was cancelled because it waited too long.
    bool gaveUp() const;

private:
    quint64 m_id = 0;
};

// A calculation's turn among the desks of a server database, held from before its transaction
// begins until after it ends. Every transaction sees the engine's snapshot of its beginning, so
// of two desks writing the same rows the later one is refused and runs again; the desk that has
// just committed would begin its next calculation before the refused one could begin again, and
// could refuse it every time. Waiting for the turn queues the desks instead: each begins after
// the one before has committed. The turn is a row locked in a transaction of its own, which
// reads committed data and so waits for the row without ever being refused; the row is never
// changed. On an embedded file there is one program, and no turn is taken.
// Throws the busy error after Database::lockTimeout(), and drenolit::Error on engine errors.
class Turn final
{
public:
    explicit Turn(Database& db);
    ~Turn();
    Q_DISABLE_COPY_MOVE(Turn)

private:
    unsigned int m_transaction = 0; // the engine's handle of the turn's own transaction
};

// Rolls back unless committed, so that an error leaves the database as it was.
class Transaction final
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Q_DISABLE_COPY_MOVE(Transaction)

    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace drenolit
