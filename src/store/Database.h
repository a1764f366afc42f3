#pragma once

#include "store/ConnectionSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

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
    const ConnectionSettings& settings() const { return m_settings; }

    // The text of an engine error: the engine's own message, never the credentials.
    static QString errorText(const QSqlError& error);

private:
    ConnectionSettings m_settings;
    QString m_name;
};

} // namespace drenolit
