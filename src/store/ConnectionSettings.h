#pragma once

#include <QString>

namespace drenolit {

// Where the database is and how to log in. Read from the settings file drenolit.ini in the
// working directory, beside BASE.FDB; a missing file or key keeps the default. The password has
// no default in the code: the shipped settings file carries it.
struct ConnectionSettings final
{
    QString database = QStringLiteral("BASE.FDB"); // file name, or host:path for a Firebird server
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString charset = QStringLiteral("NONE");
    QString client; // Firebird client/engine folder (FIREBIRD root); empty: the system's own
    // Why the settings file could not be read (a folder, unreadable, malformed); empty when it was
    // read or is missing. A connection with a problem opens nothing, not even the default file.
    QString problem;

    static QString defaultFileName() { return QStringLiteral("drenolit.ini"); }

    static ConnectionSettings load(const QString& fileName = defaultFileName());
};

// Application settings outside the connection.
struct AppSettings final
{
    QString supportSite;

    static AppSettings load(const QString& fileName = ConnectionSettings::defaultFileName());
};

} // namespace drenolit
