/*
 * Copies a database file into a private temporary folder and runs fixture SQL on that copy. Each
 * exec() call opens a QIBASE connection that exists only for that one call.
 */
#include "support/TestDatabase.h"

#include "store/SchemaUpgrade.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace drenolit::test {

TestDatabase::TestDatabase() : TestDatabase(builtDatabase()) {}

TestDatabase::TestDatabase(const QString& source)
{
    // Without a temporary folder the object stays invalid and its path empty.
    if (!m_dir.isValid())
        return;
    m_path = m_dir.filePath(QStringLiteral("BASE.FDB"));
    m_valid = QFile::copy(source, m_path);
    // Whatever the source's permissions were, the copy gets owner read and write, so the engine
    // can write to it.
    if (m_valid)
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

ConnectionSettings settingsFor(const QString& path)
{
    ConnectionSettings s;
    s.database = path;
    return s;
}

QString TestDatabase::builtDatabase()
{
    return QStringLiteral(DRENOLIT_BUILT_DATABASE);
}

QString TestDatabase::exec(const QString& sql) const
{
    // A unique connection name keeps this connection apart from any other registered with
    // QSqlDatabase in the same process.
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString message;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(m_path);
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open()) {
            message = db.lastError().text();
        } else {
            // A fixture writes as the program does.
            schema::announce(db);
            QSqlQuery q(db);
            if (!q.exec(sql))
                message = q.lastError().text();
        }
        db.close();
    }
    // The QSqlDatabase handle has gone out of scope in the block above; removeDatabase is called
    // only after that, as Qt requires for a connection it is to drop.
    QSqlDatabase::removeDatabase(name);
    return message;
}

} // namespace drenolit::test
