#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace drenolit::journal {

struct NamedValue final
{
    QString name;
    QString value;
    bool operator==(const NamedValue&) const = default;
};

// One kept calculation, as the program showed and printed it: every text as it was then, so
// that its results, report and export come out the same whatever changed since.
struct Snapshot final
{
    int id = 0; // 0 until written
    QDateTime when;
    QString osUser;
    QString dbUser; // the engine's user, the one that matters on a server
    QString programVersion;
    QString label;
    bool finalMark = false; // marked «окончательный»: neither deleted nor relabelled until unmarked

    QString territoryType;
    QString kind;         // the kind of enterprise as picked
    QString computedKind; // the kind the results were computed for
    QString place;        // "region, city" or "ручной ввод"
    bool quarterly = false;
    QString year;
    QString quarter;
    bool manualVolumes = false;

    QString title;                  // results title
    QString territoryLine;          // line under the title
    std::array<QString, 4> volumes; // rain, melt, washing, total as shown

    QList<NamedValue> inputs;       // every input of the form, in the form's order
    QList<NamedValue> coefficients; // coefficients the calculation used
    QList<NamedValue> record;       // the calculation record as the report read it
    QList<QStringList> results;     // one row per pollutant, fields as reports::resultFields()

    bool operator==(const Snapshot&) const = default;
};

// A calculation in the journal's list.
struct Summary final
{
    int id = 0;
    QString when; // "dd.MM.yyyy HH:mm:ss"
    QString label;
    QString territoryType;
    QString kind;
    QString place;
    QString period;
    QString totalVolume;
    int pollutants = 0;
    bool finalMark = false;
};

// "2025 г." for an annual calculation, "2 кв. 2025 г." for a quarter, as the form held them; "год"
// for an annual one without a year of four digits (volumes entered by hand need none).
QString periodText(bool quarterly, const QString& quarter, const QString& year);

// The place column: "region, city", or "ручной ввод" for volumes entered by hand.
QString placeText(bool manualVolumes, const QString& region, const QString& city);

// Writes a new entry on the connection, in whatever transaction it has open; sets its id and
// its time. The time is the engine's (on a server, the server's clock, the same for every desk)
// and the creator's engine user is the connection's. Errors throw drenolit::Error.
void write(QSqlDatabase& db, Snapshot& snapshot);

// The entry with its id; nullopt when there is none.
std::optional<Snapshot> read(QSqlDatabase& db, int id);

// The entry written last; nullopt when the journal is empty.
std::optional<Snapshot> newest(QSqlDatabase& db);

// Every entry, newest first.
QList<Summary> list(QSqlDatabase& db);

// Sets the label; an empty label removes it. The change is logged with it, in one transaction of
// its own. A final entry is refused with drenolit::Error, as is one deleted meanwhile.
void setLabel(QSqlDatabase& db, int id, const QString& label);

// Deletes the entries, logging each, in one transaction of its own. When one of them is final
// or gone, nothing is deleted and drenolit::Error names it.
void remove(QSqlDatabase& db, const QList<int>& ids);

// Marks an entry «окончательный» or unmarks it, logged.
void setFinal(QSqlDatabase& db, int id, bool finalMark);

// One change made to the journal: deletions, label changes and final marks, newest first.
struct LogEntry final
{
    QDateTime happened; // the engine's time
    QString osUser;
    QString dbUser;
    QString action; // "удален", "метка", "отмечен окончательным", "отметка снята"
    int entryId = 0;
    QDateTime entryWhen;
    QString entryText; // the entry as the list showed it: kind, place and period
    QString oldValue;
    QString newValue;
};
QList<LogEntry> changeLog(QSqlDatabase& db);

// The operating-system user running the program, as the system's user database names it.
QString systemUser();

// The longest label kept, in characters.
constexpr int maxLabelLength = 250;

} // namespace drenolit::journal
