#pragma once

#include <QObject>

class QSocketNotifier;

namespace drenolit {

// SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal) end the program as closing its main
// window does. The handler only writes to a pipe that the event loop watches. The Firebird client
// puts handlers of its own in place when it first attaches a database, and those only shut its
// engine down and keep the program running: install() is run again after every attach. A second
// signal ends the program at once.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    Q_DISABLE_COPY_MOVE(TerminationSignals)

    // Puts the handlers (back) in place; does nothing while no object exists.
    static void install();

    // True once a signal has arrived.
    bool isRequested() const { return m_requested; }

Q_SIGNALS:
    // A signal arrived. Every event loop has already been told to end.
    void requested();

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};

} // namespace drenolit
