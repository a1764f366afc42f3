#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace drenolit::schema {

// One step of data/upgrades: NNN-short-name.sql brings a database of the step before it to version NNN.
struct UpgradeStep
{
    int version = 0;
    QString name; // the file name, for messages
    QString sql;
};

// The steps compiled into the program, in the order of their numbers.
const QList<UpgradeStep>& upgradeSteps();

// The version a database has after the program's steps: the last step's.
int programVersion();

// A script as its transactions, each a list of statements: ";" ends a statement unless
// SET TERM chose another terminator, COMMIT ends a transaction. Literals, quoted names and
// comments may hold the terminator. Throws drenolit::Error when a literal, a comment or the
// last statement is left open, or the terminator is not set back to ";".
QList<QStringList> splitScript(const QString& sql);

struct StoredVersion
{
    int version = 0; // number of the last step applied; 0 without the version table
    int part = 0;    // transactions of the next step already committed
    bool operator==(const StoredVersion&) const = default;
};

// The version recorded in an open database. Throws drenolit::Error when it cannot be read.
StoredVersion storedVersion(QSqlDatabase& db);

// Tells the file, for this connection, which structure version the program knows. The file
// refuses a calculation's writes from a connection that told it less than its own version, or
// nothing, as the programs before version numbers do (data/upgrades/050). Throws drenolit::Error.
void announce(QSqlDatabase& db, int version = programVersion());

// Brings an open database up to the last of `steps`, having announced that version first. Every transaction of a step
// commits together with the record of how far the step got, so an interrupted upgrade goes on where it stopped, and one
// that is done does nothing. A concurrent upgrade of the same file by another connection is waited for. Throws
// drenolit::Error for a database newer than the steps (the program must be updated) and for a step that fails (its
// transaction is rolled back).
void upgrade(QSqlDatabase& db, const QList<UpgradeStep>& steps = upgradeSteps());

// upgrade() on a connection just opened; on failure the connection is closed before the error
// is thrown, so that the program never works on a database it could not bring up to date.
void upgradeOpened(QSqlDatabase& db);

// The file of a database the embedded engine opens; empty for a server's "host:path" or
// "host/port:path" and for a name that is no file.
QString localFile(const QString& databaseName);

// The embedded way to upgrade: `file` is copied, `upgradeCopy` brings the copy up to date, and
// only then the copy takes the file's place in one rename; the original stays beside it as
// originalName(file) until forgetOriginal() is called once the new file has opened. A kill at any
// moment leaves either the original or the upgraded file under the file's name. The copy is
// refused, and nothing changed, when the file changed meanwhile or the disk is full.
void upgradeByCopy(const QString& file, const std::function<void(const QString& copy)>& upgradeCopy);
QString originalName(const QString& file);
QString copyName(const QString& file);
void forgetOriginal(const QString& file);

} // namespace drenolit::schema
