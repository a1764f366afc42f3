#pragma once

#include "summary/Summary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A summary's views as tables of texts: what the window shows and the PDF, XLSX and CSV print.
namespace drenolit::summary {

struct View final
{
    QString title;      // "Масса всего, т"
    QStringList header; // "Код", "Вещество", an entry's title per entry, "Итого"
    QList<QStringList> rows;
    QList<bool> partial; // per row: the pollutant is missing from some entries
    // Columns from here on hold numbers; the last is the sum.
    static constexpr int firstNumber = 2;
};

// An entry's title: label (or kind), kind, territory and period, one line each.
QString entryTitle(const Entry& entry);

// The masses (in the order of Mass), then the volumes.
QList<View> views(const Table& table);
constexpr int volumesView = MassCount;

// "Сводка «name» за period", or "Сводка за period" when not named.
QString heading(const Table& table);

// The summary's file name, "Сводка <name>" (or its period) with `extension`, by the rule of labels
// in file names.
QString fileName(const Table& table, const QString& extension);

// Every view one below another: UTF-8 with a byte-order mark, ';' between cells, the decimal
// comma; an entry's title on one line.
QByteArray csv(const Table& table);

} // namespace drenolit::summary
