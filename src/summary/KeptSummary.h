#pragma once

#include "summary/Summary.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Summaries kept in the database with their numbers as computed.
namespace drenolit::summary {

struct Listed final
{
    int id = 0;
    QString when; // "dd.MM.yyyy HH:mm"
    QString name;
    QString period;
    int entries = 0;
};

constexpr int maxNameLength = 250;

// Writes the summary under its name in one transaction; sets its id. Errors throw drenolit::Error.
void keep(QSqlDatabase& db, Table& table);

// The summary as kept, entries' results not included (the numbers are the kept ones); nullopt
// when there is none.
std::optional<Table> reopen(QSqlDatabase& db, int id);

// Every summary, newest first.
QList<Listed> listKept(QSqlDatabase& db);

void rename(QSqlDatabase& db, int id, const QString& name);
void removeKept(QSqlDatabase& db, int id);

// The journal entries some kept summary holds.
QSet<int> entriesInSummaries(QSqlDatabase& db);

} // namespace drenolit::summary
