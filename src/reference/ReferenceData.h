#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The four reference tables as the reference window and the files show them: rows of cell texts,
// numbers written with the decimal comma, each row with its key, its source and note, and the
// values it was delivered with.
namespace drenolit::reference {

enum class Page
{
    Cities,
    Kinds,
    Pollutants,
    Concentrations,
};

inline constexpr int pageCount = 4;

enum class CellKind
{
    Text,          // required text
    OptionalText,  // source and note
    Layer,         // precipitation layer, mm: a positive number
    Kq,            // one of the program's Kq values
    Kt,            // one of the program's Kt values
    TerritoryType, // one of the three territory types
    YesNo,         // "да" or "нет"
    Group,         // substance group 0, 1 or 2
    Concentration, // mg/l: zero or more
};

struct Column final
{
    QString title;
    CellKind kind;
};

// Columns of a page in the window and in its files. Source and note are the last two of every page.
// Concentration files carry the kind of enterprise as an extra first column (see fileColumns).
const QList<Column>& columns(Page page);
QList<Column> fileColumns(Page page);
int sourceColumn(Page page);
int noteColumn(Page page);

// Column indexes of the pages.
namespace city {
inline constexpr int region = 0, name = 1, hd = 2, ht = 3, kq = 4, kt = 5;
}
namespace kind {
inline constexpr int territory = 0, name = 1;
}
namespace pollutant {
inline constexpr int code = 0, name = 1, specific = 2;
}
namespace conc {
inline constexpr int code = 0, group = 1, min = 2, mean = 3, max = 4, rain = 5, melt = 6, washing = 7;
}

QString pageTitle(Page page);
const QStringList& territoryTypes();

// Group number as words: "0 — обычное", "1 — фоновое", "2 — специфическое".
QString groupText(int group);

// A number of a cell: decimal comma or point, blanks around; nullopt when it is not a number.
std::optional<double> parseNumber(const QString& text);
// The cell text of a number, decimal comma.
QString numberText(double value);
// The canonical form of a cell: numbers rewritten, group words to their digit, yes/no in words.
// A text that does not parse is kept as typed so that validation can name it.
QString canonical(CellKind kind, const QString& text);

struct Row final
{
    int id = 0;     // ref_id, obj_id or subs_id; 0 for a row the database does not hold yet
    int kindId = 0; // concentrations: obj_id of the kind the row belongs to
    QStringList cells;
    std::optional<QStringList> delivered; // data cells as delivered (source and note excluded)

    // True when the data cells differ from the delivered ones, or the row was not delivered.
    bool changedFromDelivered(Page page) const;
};

struct Table final
{
    Page page = Page::Cities;
    std::vector<Row> rows;
};

// The moment the concentrations were read whole: the engine's oldest active transaction just before,
// and the rows of Concentration and of substance (whose codes the rows show) then. A row version made
// by an older transaction was there to be read, so when no row is newer and none is gone, the rows
// read are still as they are stored.
struct ReadMark final
{
    qint64 oldestActive = 0;
    qint64 concentrations = 0;
    qint64 pollutants = 0;
};

// What saving one table over another writes: rows added (new key, or a key the original lacks),
// rows changed (cells differ), rows removed (keys missing from the working copy).
struct TableDiff final
{
    Page page = Page::Cities;
    // Set when the original rows are every concentration read at that moment.
    std::optional<ReadMark> read;
    std::vector<Row> added;
    std::vector<std::pair<Row, Row>> changed; // original, new
    std::vector<Row> removed;

    bool isEmpty() const { return added.empty() && changed.empty() && removed.empty(); }
    qsizetype size() const { return qsizetype(added.size() + changed.size() + removed.size()); }
};

// What a row is to its users, whatever its id: region and city, kind name, pollutant code, and
// for concentrations the kind (obj_id) and pollutant code. Letters' case and blanks around do not count.
QString naturalKey(Page page, const Row& row);
// The row named for messages: "Московская область, Москва", "Нефтебаза: 001".
QString describe(Page page, const Row& row, const QHash<int, QString>& kindNames);

// Rows are matched by (kindId, id); rows with id 0 are added.
TableDiff diff(const Table& original, const Table& working);

} // namespace drenolit::reference
