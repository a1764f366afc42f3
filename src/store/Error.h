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
    explicit Error(QString text);

    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace drenolit
