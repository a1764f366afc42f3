#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace drenolit {

// The one failure type of the core: a database error with the engine's message, or a
// conversion error. Its text is shown to the user as it stands, so it never carries a secret.
class Error final : public std::exception
{
public:
    enum class Cause
    {
        Other,
        // Another connection holds or has just changed the same rows (update or lock conflict,
        // deadlock): the whole transaction may succeed when it is run again.
        Conflict,
        // Another connection held the same rows longer than the lock time-out: running it again
        // at once would only wait again, so the user is asked to repeat it.
        Busy,
        // The connection to the database server was lost; the next action connects again.
        ConnectionLost
    };

    explicit Error(QString text, Cause cause = Cause::Other);

    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    Cause cause() const noexcept { return m_cause; }

private:
    QString m_text;
    QByteArray m_utf8;
    Cause m_cause = Cause::Other;
};

} // namespace drenolit
