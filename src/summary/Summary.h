#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace drenolit::journal {
struct Snapshot;
}

// Summaries of kept calculations: several sites, or the quarters of a year, added up per pollutant.
// Numbers are sums of the texts the reports show, so that a summary adds up to the reports.
namespace drenolit::summary {

// The masses of one pollutant, and its permissible discharge.
enum Mass
{
    Total,   // massa
    Rain,    // d_massa
    Melt,    // t_massa
    Washing, // p_massa
    Permissible,
    MassCount
};
using Masses = std::array<QString, MassCount>;

// The volumes: rain, melt, washing, total.
using Volumes = std::array<QString, 4>;

// One kept calculation, a column of the summary.
struct Entry final
{
    int journalId = 0; // 0 once the journal entry is gone
    QString label;
    QString kind;
    QString territory;
    bool quarterly = false;
    QString year;
    QString quarter;
    QString period; // as the journal shows it
    Volumes volumes;
    QList<QStringList> results; // fields as reports::resultFields()
    bool operator==(const Entry&) const = default;
};

Entry entryOf(const journal::Snapshot& snapshot);

struct Period final
{
    enum Kind
    {
        Annual,     // annual calculations of several sites
        OneQuarter, // one quarter of several sites
        Quarters    // quarters of one year, the year when all four are there
    };
    Kind kind = Annual;
    QString year;
    QList<int> quarters; // present, ascending
    QList<int> missing;  // quarters of the year not there

    bool complete() const { return kind != Quarters || missing.isEmpty(); }
    // "год", "2 кв. 2025 г.", "2025 г.", "1, 2, 4 кв. 2025 г."
    QString text() const;
    // "Нет расчета за 3 кв. 2025 г." for an incomplete year; empty otherwise.
    QString missingText() const;
};

// The period the entries add up to. Annual and quarterly entries together, quarterly entries of
// different years or a quarter that is not 1 to 4 throw drenolit::Error with a message naming them.
Period periodOf(const QList<Entry>& entries);

// One pollutant: its masses in every entry (empty where the entry lacks it) and their sums.
struct Line final
{
    QString code;
    QString name;
    QList<Masses> cells; // one per entry
    Masses total;
    bool partial = false; // missing from some entries: summed over the rest
    bool operator==(const Line&) const = default;
};

struct Table final
{
    int id = 0; // 0 until kept
    QString name;
    QList<Entry> entries;
    QList<Line> lines; // in the order the pollutants first appear
    Volumes volumes;   // sums
    QString periodText;
    QString note; // what is missing, for a year short of a quarter
};

// Sums the entries' kept numbers. The masses of a pollutant (matched by its code) are summed over
// the entries that have it; its permissible discharge only when every entry having it has one.
// Throws drenolit::Error for a period that does not add up or a kept text that is no number.
Table compute(const QList<Entry>& entries);

// The sum of number texts, written as a general number text: rounded to the most decimal places
// among them, so that it equals the sum of the numbers as shown. Empty texts are skipped; all empty
// gives an empty text. A text that is no number throws drenolit::Error.
QString sumText(const QStringList& texts);

} // namespace drenolit::summary
