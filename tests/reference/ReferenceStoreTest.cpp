// Saving reference edits on a real database copy: all or nothing, results kept, names followed.

#include "reference/ReferenceStore.h"

#include "reference/ReferenceCheck.h"
#include "reference/ReferenceImport.h"
#include "reference/SheetFile.h"
#include "store/Database.h"
#include "store/Error.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::reference;

namespace {

// Gives each test a fresh database copy. Members are initialised in declaration order, so file
// must stay above db, whose constructor calls settings() and reads file.path(), and db must stay
// above store.
class StoreTest : public testing::Test
{
protected:
    StoreTest() : db(settings()), store(db) {}

    ConnectionSettings settings()
    {
        ConnectionSettings s;
        s.database = file.path();
        return s;
    }

    QVariant value(const QString& sql)
    {
        QSqlQuery q(db.connection());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

    // Returns the first row whose cell equals text, or nullptr; a missing column reads as an empty
    // string. The pointer goes stale once t.rows reallocates, for example after a push_back.
    Row* find(Table& t, int column, const QString& text)
    {
        for (Row& r : t.rows) {
            if (r.cells.value(column) == text)
                return &r;
        }
        return nullptr;
    }

    test::TestDatabase file;
    Database db;
    ReferenceStore store;
};

} // namespace

TEST_F(StoreTest, LoadsRowsWithTheirDeliveredValues)
{
    Table cities = store.load(Page::Cities);
    ASSERT_EQ(cities.rows.size(), 34u);
    const Row* moscow = find(cities, city::name, QStringLiteral("Москва"));
    ASSERT_TRUE(moscow);
    EXPECT_EQ(moscow->cells, (QStringList{QStringLiteral("Московская область"), QStringLiteral("Москва"),
                                          QStringLiteral("450"), QStringLiteral("200"), QStringLiteral("0,71"),
                                          QStringLiteral("0,56"), QString(), QString()}));
    // A row loaded without edits must still match its delivered values.
    EXPECT_FALSE(moscow->changedFromDelivered(Page::Cities));

    Table pollutants = store.load(Page::Pollutants);
    EXPECT_EQ(pollutants.rows.front().cells.mid(0, 3),
              (QStringList{QStringLiteral("001"), QStringLiteral("Взвешенные вещества"), QStringLiteral("нет")}));
}

// A failure on the last row leaves the rows before it unwritten; so does a cancel.
TEST_F(StoreTest, ASaveIsAllOrNothing)
{
    const Table cities = store.load(Page::Cities);
    Table working = cities;
    find(working, city::name, QStringLiteral("Москва"))->cells[city::hd] = QStringLiteral("500");
    const Table conc = store.load(Page::Concentrations, 1);
    Table badConc = conc;
    // A copy of an existing concentration row with its id cleared and an unknown pollutant code,
    // so the second diff of the save fails on this last row.
    Row extra = badConc.rows.front();
    extra.id = 0;
    extra.cells[conc::code] = QStringLiteral("нет такого");
    badConc.rows.push_back(extra);

    EXPECT_THROW(store.save({diff(cities, working), diff(conc, badConc)}), Error);
    // Hd is still 450, so the valid cities diff in the same save was rolled back along with the
    // failing one.
    EXPECT_EQ(value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 450.0);

    int calls = 0;
    // The first call gives ++calls == 1, and 1 > 1 is false; the save stops with Cancelled right
    // after that one call, so a false return cancels.
    EXPECT_THROW(store.save({diff(cities, working)}, [&calls](qsizetype, qsizetype) { return ++calls > 1; }),
                 Cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 450.0);

    // The same diff, reused after the failure and the cancel, now goes through.
    store.save({diff(cities, working)});
    EXPECT_EQ(value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 500.0);
    EXPECT_TRUE(find(working = store.load(Page::Cities), city::name, QStringLiteral("Москва"))
                    ->changedFromDelivered(Page::Cities));
}

// Reference columns change; the results of the last calculation in the same rows do not.
TEST_F(StoreTest, ConcentrationEditsKeepTheResultColumns)
{
    // exec returns an empty string on success. It sets the result columns massa and PDS before
    // loading, so the checks below can show that the save left them alone.
    ASSERT_TRUE(
        file.exec(QStringLiteral("update Concentration set massa = 1.25, PDS = 2.5 where obj_id = 1 and subs_id = 1"))
            .isEmpty());
    const Table original = store.load(Page::Concentrations, 1);
    Table working = original;
    Row* first = find(working, conc::code, QStringLiteral("001"));
    ASSERT_TRUE(first);
    first->cells[conc::max] = QStringLiteral("1000");
    first->cells[sourceColumn(Page::Concentrations)] = QStringLiteral("Рекомендации, табл. 3, 2015");
    store.save({diff(original, working)});
    EXPECT_EQ(value(QStringLiteral("select max_conc from Concentration where obj_id = 1 and subs_id = 1")).toDouble(),
              1000.0);
    // massa and PDS keep the values set above, although the saved row was rewritten.
    EXPECT_EQ(value(QStringLiteral("select massa from Concentration where obj_id = 1 and subs_id = 1")).toDouble(),
              1.25);
    EXPECT_EQ(value(QStringLiteral("select PDS from Concentration where obj_id = 1 and subs_id = 1")).toDouble(), 2.5);
    EXPECT_EQ(value(QStringLiteral("select ref_source from Concentration where obj_id = 1 and subs_id = 1")).toString(),
              QStringLiteral("Рекомендации, табл. 3, 2015"));
}

// A pollutant's code and name live in substance and DirWater; both follow an edit, and a new
// pollutant gets its name so that results show it.
TEST_F(StoreTest, PollutantsKeepTheirNamesInTheDirectory)
{
    const Table original = store.load(Page::Pollutants);
    Table working = original;
    Row* oil = find(working, pollutant::code, QStringLiteral("002"));
    ASSERT_TRUE(oil);
    oil->cells[pollutant::code] = QStringLiteral("002А");
    oil->cells[pollutant::name] = QStringLiteral("Нефть и нефтепродукты");
    Row added;
    // The third cell "да" becomes specific = 1 in substance; the loaded pollutant 001 shows "нет"
    // in the same column.
    added.cells = {QStringLiteral("050"), QStringLiteral("Кадмий"), QStringLiteral("да"), QString(), QString()};
    working.rows.push_back(added);
    store.save({diff(original, working)});

    EXPECT_EQ(value(QStringLiteral("select name from DirWater where code1 = '002А'")).toString(),
              QStringLiteral("Нефть и нефтепродукты"));
    // After the rename, no DirWater entry is left under the old code.
    EXPECT_EQ(value(QStringLiteral("select count(*) from DirWater where code1 = '002'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select specific from substance where subs_code = '050'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select name from DirWater where code1 = '050'")).toString(),
              QStringLiteral("Кадмий"));
    // The new pollutant's subs_id lies above every id of the delivered substances.
    EXPECT_GT(value(QStringLiteral("select subs_id from substance where subs_code = '050'")).toInt(),
              value(QStringLiteral("select max(subs_id) from delivered_substance")).toInt());
}

// What a colleague on another connection does between reading an import's file and writing it.
struct MeanwhileCase
{
    const char* what;
    QStringList before;    // on the file before the import reads it
    QStringList meanwhile; // by the colleague after the file is read
    bool begunBefore;      // the colleague's transaction is open while the file is read
    const char* conflict;  // what the refused save names; nullptr: the import is written
};

// Used by googletest to print a parameter; only the case name is printed.
void PrintTo(const MeanwhileCase& c, std::ostream* os)
{
    *os << c.what;
}

class ImportMeanwhile : public StoreTest, public testing::WithParamInterface<MeanwhileCase>
{
};

// The import reads the stored rows, the user looks at the preview, then the rows are written: a row
// the colleague changed, deleted or added in between is named and nothing is written, while the
// results a calculation wrote into the rows change nothing the import compares.
TEST_P(ImportMeanwhile, AColleaguesRowIsNeverOverwritten)
{
    const MeanwhileCase& c = GetParam();
    QHash<int, QString> names;
    // Maps kind id to kind name; toSheet needs it to write the file.
    for (const KindName& k : store.kinds())
        names.insert(k.id, k.name);
    // The first kind's rows, with the maximum of 001 and 003 raised.
    Table file = store.load(Page::Concentrations, 1);
    for (Row& r : file.rows) {
        if (r.cells.value(conc::code) == u"001" || r.cells.value(conc::code) == u"003")
            r.cells[conc::max] = QStringLiteral("4321");
    }
    // this-> is needed because the local Table named file hides the fixture's member.
    const QString path = this->file.dir() + QStringLiteral("/Концентрации.csv");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        writeCsv(toSheet(file, names), &out);
    }
    for (const QString& sql : c.before)
        ASSERT_EQ(this->file.exec(sql), QString()) << qPrintable(sql);

    // A second connection to the same database file plays the colleague.
    Database colleague(settings());
    QSqlDatabase theirs = colleague.connection();
    const auto colleagueDoes = [&theirs, &c] {
        for (const QString& sql : c.meanwhile) {
            QSqlQuery q(theirs);
            ASSERT_TRUE(q.exec(sql)) << qPrintable(sql) << qPrintable(q.lastError().text());
        }
    };
    // When begunBefore is set, the colleague's changes are made but left uncommitted while the
    // import reads, and committed only after it; the save must still catch them.
    if (c.begunBefore) {
        ASSERT_TRUE(theirs.transaction());
        colleagueDoes();
    }
    PreparedImport prepared = prepareImport(Page::Concentrations, path, store, ImportMode::Replace);
    ASSERT_TRUE(prepared.errors.isEmpty()) << qPrintable(prepared.errors.join(u'\n'));
    if (c.begunBefore)
        ASSERT_TRUE(theirs.commit());
    else
        colleagueDoes();

    // Only 001 and 002 are touched by colleagues, so the raised maximum of 003 shows whether
    // anything from the import was written.
    const QString max003 = QStringLiteral("select max_conc from Concentration c join substance s on s.subs_id = "
                                          "c.subs_id where c.obj_id = 1 and s.subs_code = '003'");
    if (!c.conflict) {
        store.save({prepared.diff});
        EXPECT_EQ(value(max003).toDouble(), 4321.0);
        return;
    }
    try {
        store.save({prepared.diff});
        ADD_FAILURE() << "the save went through";
    } catch (const Conflict& conflict) {
        // The case passes if any of the conflict's rows contains the expected text.
        EXPECT_TRUE(conflict.rows.join(u'\n').contains(QString::fromUtf8(c.conflict)))
            << qPrintable(conflict.rows.join(u'\n'));
    }
    // On a conflict the whole import is refused, including the untouched row 003.
    EXPECT_NE(value(max003).toDouble(), 4321.0);
}

// Fills %1 in sql with the condition for kind 1 and one pollutant code; ofKind1("001", "delete
// from Concentration where %1") gives "delete from Concentration where obj_id = 1 and subs_id =
// (select subs_id from substance where subs_code = '001')".
QString ofKind1(const char* code, const char* sql)
{
    return QString::fromUtf8(sql).arg(QStringLiteral("obj_id = 1 and subs_id = (select subs_id from substance where "
                                                     "subs_code = '%1')")
                                          .arg(QString::fromLatin1(code)));
}

// In "added", 002 is deleted before the read, so the file's 002 row looks new to the import until
// the colleague inserts one. Renaming a pollutant code is expected to be named only as a changed
// row. Changes to massa or d_massa must not conflict at all.
const MeanwhileCase meanwhileCases[] = {
    {"nothing", {}, {}, false, nullptr},
    {"value",
     {},
     {ofKind1("001", "update Concentration set max_conc = 777 where %1")},
     false,
     ": 001 — изменена другим пользователем"},
    {"deleted",
     {},
     {ofKind1("001", "delete from Concentration where %1")},
     false,
     ": 001 — удалена другим пользователем"},
    {"added",
     {ofKind1("002", "delete from Concentration where %1")},
     {QStringLiteral("insert into Concentration (obj_id, subs_id, phonov, min_conc, med_conc, max_conc) select 1, "
                     "subs_id, 0, 1, 2, 3 from substance where subs_code = '002'")},
     false,
     ": 002 — добавлена другим пользователем"},
    {"valueBegunBeforeTheRead",
     {},
     {ofKind1("001", "update Concentration set max_conc = 777 where %1")},
     true,
     ": 001 — изменена другим пользователем"},
    {"pollutantCode",
     {},
     {QStringLiteral("update substance set subs_code = '001Б' where subs_code = '001'")},
     false,
     "— изменена другим пользователем"},
    {"resultsOfACalculation",
     {},
     {ofKind1("001", "update Concentration set massa = 2.5, d_massa = 1.5 where %1")},
     false,
     nullptr},
    {"resultsBegunBeforeTheRead", {}, {ofKind1("001", "update Concentration set massa = 2.5 where %1")}, true, nullptr},
};

// Each case's what becomes its test name, so it must stay a valid googletest name: letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Store, ImportMeanwhile, testing::ValuesIn(meanwhileCases),
                         [](const testing::TestParamInfo<MeanwhileCase>& info) { return info.param.what; });

TEST(Rules, KqAndKtAreExactlyTheCalculationTables)
{
    Table t;
    t.page = Page::Cities;
    // The second cell joins kq and kt, so every row has a different city name.
    const auto row = [](const QString& kq, const QString& kt) {
        Row r;
        r.cells = {QStringLiteral("Р"), kq + kt,  QStringLiteral("1"), QStringLiteral("1"), kq, kt,
                   QString(),           QString()};
        return r;
    };
    for (const QString& kq : {QStringLiteral("0,96"), QStringLiteral("0,6"), QStringLiteral("0,71")})
        t.rows.push_back(row(kq, QStringLiteral("0,77")));
    for (const QString& kt : {QStringLiteral("0,47"), QStringLiteral("0,56"), QStringLiteral("0,69")})
        t.rows.push_back(row(QStringLiteral("0,65"), kt));
    // Every allowed kq and kt value passes the check.
    EXPECT_TRUE(check(t, t, {}).empty());

    // Row 0 has kq 0,97, which is outside the kq table; row 1 has kt 0,48, which is outside the kt
    // table. Each row gives one problem.
    t.rows = {row(QStringLiteral("0,97"), QStringLiteral("0,77")), row(QStringLiteral("0,96"), QStringLiteral("0,48"))};
    const auto problems = check(t, t, {});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].column, city::kq);
    EXPECT_TRUE(
        problems[0].message.contains(QStringLiteral("0,96, 0,91, 0,87, 0,82, 0,78, 0,75, 0,71, 0,68, 0,65, 0,6")))
        << problems[0].message.toStdString();
    EXPECT_EQ(problems[1].column, city::kt);
    EXPECT_EQ(problems[1].row, 1);
}
