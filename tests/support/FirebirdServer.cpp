#include "support/FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace drenolit::test {

namespace {

// The package's server and the folder of its engine, plugins and messages.
const QString serverProgram = QStringLiteral(DRENOLIT_FIREBIRD_SERVER);
const QString packageRoot = QStringLiteral(DRENOLIT_FIREBIRD_ROOT);

constexpr int startAttempts = 3;
constexpr int startSeconds = 30;

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

// A port nobody listens on now; the server may still lose it to another program before it binds.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in a = loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return connected;
}

bool writeFile(const QString& name, const QString& text)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.flush();
}

QString oneLine(const QByteArray& output)
{
    return QString::fromLocal8Bit(output).simplified();
}

} // namespace

FirebirdServer::FirebirdServer()
{
    if (prepare() && setPassword())
        start();
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

void FirebirdServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM lets it close its databases; one that hangs is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool FirebirdServer::fail(const QString& why)
{
    m_failure = why;
    return false;
}

QProcessEnvironment FirebirdServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_dir.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), path(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), path(QStringLiteral("tmp")));
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

// The server's own root: its configuration, and links to the package's plugins and messages.
bool FirebirdServer::prepare()
{
    if (!m_dir.isValid())
        return fail(QStringLiteral("не создается временная папка: ") + m_dir.errorString());
    if (!QFileInfo(serverProgram).isExecutable())
        return fail(QStringLiteral("нет программы %1 (пакет firebird3.0-server)").arg(serverProgram));
    for (const char* name : {"plugins", "intl", "firebird.msg"}) {
        const QString target = QDir(packageRoot).filePath(QString::fromLatin1(name));
        if (!QFile::link(target, path(QString::fromLatin1(name))))
            return fail(QStringLiteral("нет %1").arg(target));
    }
    for (const char* name : {"lock", "tmp"}) {
        if (!QDir(m_dir.path()).mkdir(QString::fromLatin1(name)))
            return fail(QStringLiteral("не создается папка %1").arg(path(QString::fromLatin1(name))));
    }
    return configure();
}

bool FirebirdServer::configure()
{
    m_port = freePort();
    if (m_port == 0)
        return fail(QStringLiteral("нет свободного порта на 127.0.0.1"));
    // Without -p the server takes its port and address from here; with it, it would listen on
    // every address.
    const QString conf = QStringLiteral("RemoteServicePort = %1\n"
                                        "RemoteBindAddress = 127.0.0.1\n"
                                        "SecurityDatabase = %2\n"
                                        "TempDirectories = %3\n"
                                        "UdfAccess = None\n")
                             .arg(m_port)
                             .arg(path(QStringLiteral("security3.fdb")), path(QStringLiteral("tmp")));
    const QString plugins = QStringLiteral("Plugin = UDR {\n    Module = $(dir_plugins)/udr_engine\n"
                                           "    Config = UDR_config\n}\n"
                                           "Config = UDR_config {\n    path = $(dir_plugins)/udr\n}\n");
    if (!writeFile(path(QStringLiteral("firebird.conf")), conf) ||
        !writeFile(path(QStringLiteral("databases.conf")),
                   QStringLiteral("security.db = %1\n").arg(path(QStringLiteral("security3.fdb")))) ||
        !writeFile(path(QStringLiteral("plugins.conf")), plugins))
        return fail(QStringLiteral("не записывается конфигурация в %1").arg(m_dir.path()));
    return true;
}

// A new security database with a known SYSDBA password, made by the embedded engine under this
// root, so that neither the package's users nor its password matter.
bool FirebirdServer::setPassword()
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return fail(QStringLiteral("нет программы isql-fb (пакет firebird3.0-utils)"));
    m_password = QString::number(QRandomGenerator::global()->bounded(10000000, 99999999));
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-b")});
    p.write(QStringLiteral("create database '%1' user SYSDBA;\n"
                           "create or alter user SYSDBA password '%2';\n"
                           "commit;\n")
                .arg(path(QStringLiteral("security3.fdb")), m_password)
                .toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QStringLiteral("не создается база безопасности: ") + oneLine(p.readAll()));
    return true;
}

// A server that already listens may still refuse logins for a while: the first attachments after
// its start fail with "Error occurred during login" on a loaded machine. Ready means a login
// through the service manager has gone through.
bool FirebirdServer::logsIn(const QDeadlineTimer& deadline)
{
    const QString svcmgr = QStandardPaths::findExecutable(QStringLiteral("fbsvcmgr"));
    if (svcmgr.isEmpty())
        return fail(QStringLiteral("нет программы fbsvcmgr (пакет firebird3.0-utils)"));
    QString last;
    do {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(svcmgr, {QStringLiteral("127.0.0.1/%1:service_mgr").arg(m_port), QStringLiteral("-user"),
                         QStringLiteral("SYSDBA"), QStringLiteral("-password"), m_password,
                         QStringLiteral("-info_server_version")});
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        last = oneLine(p.readAll());
        if (m_process.waitForFinished(100) || m_process.state() == QProcess::NotRunning)
            break;
    } while (!deadline.hasExpired());
    return fail(QStringLiteral("не принимает вход на порту %1: %2").arg(m_port).arg(last));
}

bool FirebirdServer::restart()
{
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return fail(QStringLiteral("%1 не запускается: %2").arg(serverProgram, m_process.errorString()));
    const QDeadlineTimer deadline(startSeconds * 1000);
    while (!accepts(m_port)) {
        if (m_process.waitForFinished(20) || m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return fail(QStringLiteral("не запускается снова на порту %1").arg(m_port));
    }
    return logsIn(deadline);
}

bool FirebirdServer::start()
{
    m_process.setProgram(serverProgram);
    m_process.setWorkingDirectory(m_dir.path());
    m_process.setProcessEnvironment(environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Should the test program die, the server goes with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });

    for (int attempt = 1;; ++attempt) {
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return fail(QStringLiteral("%1 не запускается: %2").arg(serverProgram, m_process.errorString()));
        const QDeadlineTimer deadline(startSeconds * 1000);
        while (!accepts(m_port)) {
            // Waiting for the process to end is the pause between two tries to connect.
            if (m_process.waitForFinished(20) || m_process.state() == QProcess::NotRunning)
                break;
            if (deadline.hasExpired()) {
                m_process.kill();
                m_process.waitForFinished(10000);
                return fail(
                    QStringLiteral("не принимает соединения на порту %1 за %2 с").arg(m_port).arg(startSeconds));
            }
        }
        if (m_process.state() == QProcess::Running)
            return logsIn(deadline);
        const QString output = oneLine(m_process.readAll());
        // Another program may have taken the port in the meantime: once more on another.
        if (attempt == startAttempts)
            return fail(QStringLiteral("сервер завершился (код %1): %2").arg(m_process.exitCode()).arg(output));
        if (!configure())
            return false;
    }
}

QString FirebirdServer::databaseName(const QString& file) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(file);
}

ConnectionSettings FirebirdServer::settings(const QString& file) const
{
    ConnectionSettings s;
    s.database = databaseName(file);
    s.user = QStringLiteral("SYSDBA");
    s.password = m_password;
    return s;
}

} // namespace drenolit::test
