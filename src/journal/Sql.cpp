#include "journal/Sql.h"

#include "store/Database.h"
#include "store/Error.h"

namespace drenolit::journal::sql {

Error failure(const QSqlError& error)
{
    if (Database::isConflict(error))
        return Database::engineError(error);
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
