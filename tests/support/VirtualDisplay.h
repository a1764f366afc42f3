#pragma once

#include <QProcess>
#include <QString>

namespace drenolit::test {

// A virtual X server (Xvfb) of the test's own, started with the object and stopped with it, for
// checks that need a real window system. Where Xvfb is missing or does not start, isRunning() is
// false and problem() says why.
class VirtualDisplay final
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    Q_DISABLE_COPY_MOVE(VirtualDisplay)

    bool isRunning() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; } // ":N", the value of DISPLAY
    QString problem() const { return m_problem; }

    // The output of an X client program (xprop, xwininfo) run on this display; empty when it failed.
    QString run(const QString& program, const QStringList& arguments) const;

private:
    QProcess m_server;
    QString m_name;
    QString m_problem;
};

} // namespace drenolit::test
