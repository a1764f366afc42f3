#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace drenolit {
class Error;
}

// The journal's statements: prepared and run with one error path.
namespace drenolit::journal::sql {

// A conflict with another desk is told as the program tells it everywhere, and marked so that a
// calculation's write runs again; any other failure names the journal.
Error failure(const QSqlError& error);

QSqlQuery prepared(QSqlDatabase& db, const QString& text);
void run(QSqlQuery& q);

} // namespace drenolit::journal::sql
