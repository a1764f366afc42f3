#pragma once

#include "journal/Snapshot.h"

#include <QList>
#include <QSqlDatabase>

namespace drenolit::journal {

// The entries with these ids, in that order, with their header, volumes and results only (inputs,
// coefficients and record left empty): what a summary adds up, read in a few statements instead of
// three per entry. An id without an entry is left out.
QList<Snapshot> readResults(QSqlDatabase& db, const QList<int>& ids);

} // namespace drenolit::journal
