#include "journal/Sql.h"

#include "store/Database.h"
#include "store/Error.h"

namespace drenolit::journal::sql {

Error failure(const QSqlError& error, QStringView what)
{
    // A failure of the database itself (conflict, lost server, full disk, damaged file) is told as
    // everywhere: the whole calculation failed, not the journal alone.
    if (Error e = Database::engineError(error);
        e.cause() != Error::Cause::Other || e.text() != Database::errorText(error))
        return e;
    return Error(what.toString() + QStringLiteral(": ") + Database::errorText(error));
}

QSqlQuery prepared(QSqlDatabase& db, const QString& text, QStringView what)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        throw failure(q.lastError(), what);
    return q;
}

void run(QSqlQuery& q, QStringView what)
{
    if (!q.exec())
        throw failure(q.lastError(), what);
}

} // namespace drenolit::journal::sql
