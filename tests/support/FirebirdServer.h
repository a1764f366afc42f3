#pragma once

#include "store/ConnectionSettings.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace drenolit::test {

// A Firebird server of the Debian packages run by the test itself: on the loopback address, on a
// free port, with a configuration, security database, lock and temporary folders of its own in a
// temporary folder. The constructor starts it; the destructor stops it and removes the folder,
// also when the test fails, and it dies with the test program should that be killed. The
// system's own server and its configuration are left alone.
class FirebirdServer final
{
public:
    FirebirdServer();
    ~FirebirdServer();
    Q_DISABLE_COPY_MOVE(FirebirdServer)

    bool isRunning() const { return m_process.state() == QProcess::Running && m_port != 0 && m_failure.isEmpty(); }
    // Why it does not run, in one line.
    const QString& failure() const { return m_failure; }

    int port() const { return m_port; }

    // Stops the server as an administrator or a power cut would, and starts it again on the same
    // port, for the tests of a lost connection.
    void stop();
    bool restart();
    // "127.0.0.1/port:path", the name a desk's drenolit.ini gives for a file on this server.
    QString databaseName(const QString& path) const;
    // The connection settings of a desk for a file on this server, as SYSDBA.
    ConnectionSettings settings(const QString& path) const;

private:
    bool prepare();
    bool configure();
    bool setPassword();
    bool start();
    bool logsIn(const QDeadlineTimer& deadline);
    bool fail(const QString& why);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_password;
    QString m_failure;
    int m_port = 0;
};

} // namespace drenolit::test
