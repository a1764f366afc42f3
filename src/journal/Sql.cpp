#include "journal/Sql.h"

#include "store/Database.h"
#include "store/Error.h"

namespace drenolit::journal::sql {

Error failure(const QSqlError& error)
{
    // A failure of the database itself (conflict, lost server, full disk, damaged file) is told as
    // everywhere: the whole calculation failed, not the journal alone.
    if (Error e = Database::engineError(error);
        e.cause() != Error::Cause::Other || e.text() != Database::errorText(error))
        return e;
    return Error(QStringLiteral("Журнал расчетов: ") + Database::errorText(error));
}

QSqlQuery prepared(QSqlDatabase& db, const QString& text)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        throw failure(q.lastError());
    return q;
}

void run(QSqlQuery& q)
{
    if (!q.exec())
        throw failure(q.lastError());
}

} // namespace drenolit::journal::sql
