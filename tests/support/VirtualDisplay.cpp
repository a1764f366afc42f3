/*
 * Starts Xvfb with one 1280x800 screen at 24 bits and no TCP listener, reads the display number
 * the server reports, and runs X clients on that display. The constructor sets either m_name or
 * m_problem. run() passes m_name as DISPLAY, and the destructor stops the server.
 */
#include "support/VirtualDisplay.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace drenolit::test {

VirtualDisplay::VirtualDisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_problem = QStringLiteral("Xvfb is not installed (Debian package xvfb): no real window system to test on");
        return;
    }
    // -displayfd: the server picks a free display and writes its number to our end of stdout.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x800x24")});
    if (!m_server.waitForStarted(10000)) {
        m_problem = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray out;
    // The number may arrive in pieces. Reading stops at the first newline, or when 20 s pass with
    // nothing new; an output of "99\n" gives the display ":99".
    while (!out.contains('\n') && m_server.waitForReadyRead(20000))
        out += m_server.readAllStandardOutput();
    const QByteArray number = out.trimmed();
    if (number.isEmpty()) {
        m_problem = QStringLiteral("Xvfb did not report its display: ") +
                    QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = QStringLiteral(":") + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // SIGTERM first; a server still running after 10 s is killed.
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

QString VirtualDisplay::run(const QString& program, const QStringList& arguments) const
{
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    // The C.UTF-8 locale keeps the clients' output in one fixed language and encoding, which
    // matches the UTF-8 decoding below.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    client.setProcessEnvironment(env);
    client.start(program, arguments);
    // A timeout, crash or non-zero exit gives an empty string, the same as a client that printed
    // nothing.
    if (!client.waitForFinished(10000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return {};
    return QString::fromUtf8(client.readAllStandardOutput());
}

} // namespace drenolit::test
