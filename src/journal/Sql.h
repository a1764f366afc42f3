#pragma once

#include "store/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// The statements of the journal and of what is kept beside it (summaries): prepared and run with
// one error path.
namespace drenolit::journal::sql {

// A failure of the database itself (a conflict with another desk, a lost server, a full disk) is
// told as the program tells it everywhere; any other failure names `what`, the journal by default.
Error failure(const QSqlError& error, QStringView what = u"Журнал расчетов");

QSqlQuery prepared(QSqlDatabase& db, const QString& text, QStringView what = u"Журнал расчетов");
void run(QSqlQuery& q, QStringView what = u"Журнал расчетов");

// Runs `change` in a transaction of its own: all of it or nothing.
template <typename Change> void inTransaction(QSqlDatabase& db, Change change, QStringView what = u"Журнал расчетов")
{
    if (!db.transaction())
        throw failure(db.lastError(), what);
    try {
        change();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const Error error = failure(db.lastError(), what);
        db.rollback();
        throw error;
    }
}

} // namespace drenolit::journal::sql
