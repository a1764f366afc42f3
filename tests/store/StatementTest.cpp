/*
 * Tests the Statement wrapper and its catalogue of SQL texts against the test database:
 * transactions, text and number round trips, NULL readings, field lookup, what an open select
 * keeps seeing, the grid model and the catalogue's own shape. A statement is built from a
 * StatementId or a StatementDef, given parameters by name, then run with open() for a select or
 * execute() for a write. Rows are read through field* on the current row, or through value/text by
 * row and field index. Because gtest builds a new fixture for each test, writes made in one test
 * are not seen by another.
 */
#include "store/Statement.h"

#include "store/Database.h"
#include "store/Error.h"
#include "store/StatementCatalogue.h"
#include "store/StatementModel.h"
#include "support/TestDatabase.h"

#include <QMap>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

// A fresh copy of BASE.FDB with the program's connection on it.
class StoreFixture : public testing::Test
{
protected:
    // A failed assertion here ends the test before its body runs. The members are already built by
    // then, so db exists even when the copy is not valid.
    void SetUp() override { ASSERT_TRUE(file.isValid()); }

    test::TestDatabase file;
    // Declared after file so that it is initialised from the copy's path once the copy exists,
    // since members are built in declaration order.
    Database db{test::settingsFor(file.path())};
};

using StatementRoundTrip = StoreFixture;
using InTransaction = StoreFixture;

// The record's kind name as a connection of its own sees it: only what is committed.
QString committedKind(Database& db)
{
    // A new statement on each call, so it reads the database as it is now rather than an earlier
    // open result.
    Statement load(db, StatementId::LoadRecord);
    load.open();
    // Reads the first row of the result.
    return load.fieldText(QStringLiteral("obj_name"));
}

// One statement executed again and again: in one transaction, after its rollback, in the next one
// and on its own; each time the transaction decides what stays.
TEST_F(InTransaction, StatementsFollowTheTransactionTheyRunIn)
{
    // A second connection on the same file. It only sees committed data, which separates what is
    // committed from what is still pending on db.
    Database other(test::settingsFor(file.path()));
    const QString before = committedKind(other);
    Statement save(db, StatementId::SaveRecord);
    // The one statement is run again each time. Only its nam parameter changes, and every other
    // parameter keeps its earlier value.
    const auto saveKind = [&save](const QString& kind) {
        save.setText(QStringLiteral("nam"), kind);
        save.execute();
    };

    {
        Transaction t(db);
        saveKind(QStringLiteral("первый"));
        saveKind(QStringLiteral("второй"));
        EXPECT_EQ(committedKind(db), QStringLiteral("второй")); // its own writes
        EXPECT_EQ(committedKind(other), before);                // nobody else's yet
        EXPECT_TRUE(db.inTransaction());
    } // rolled back
    EXPECT_FALSE(db.inTransaction());
    // Both writes are gone, even for the connection that made them.
    EXPECT_EQ(committedKind(db), before);

    {
        Transaction t(db);
        saveKind(QStringLiteral("третий"));
        // Committed inside the scope; the other connection's read below shows the write stayed.
        t.commit();
    }
    EXPECT_EQ(committedKind(other), QStringLiteral("третий"));

    // Outside any transaction the write is committed at once, so the other connection sees it
    // straight away.
    saveKind(QStringLiteral("четвертый"));
    EXPECT_EQ(committedKind(other), QStringLiteral("четвертый"));

    db.beginTransaction();
    // A transaction cannot be nested: a second begin while one is open throws.
    EXPECT_THROW(db.beginTransaction(), Error);
    db.rollback();
    // With nothing open after the rollback, commit throws.
    EXPECT_THROW(db.commit(), Error);
}

// Comparing the UTF-8 bytes rather than the QStrings fails on any change to a character, including
// the guillemets and both forms of ё.
TEST_F(StatementRoundTrip, CyrillicTextsComeBackByteForByte)
{
    const QString kind = QStringLiteral("Застроенные участки с высоким уровнем благоустройства");
    const QString type = QStringLiteral("Сельскохозяйственные производственного назначения");
    const QString city = QStringLiteral("Нижний Новгород «ёЁ»");

    Statement save(db, StatementId::SaveRecord);
    save.setText(QStringLiteral("nam"), kind);
    save.setText(QStringLiteral("typ"), type);
    save.setText(QStringLiteral("snam"), city);
    save.execute();

    Statement load(db, StatementId::LoadRecord);
    load.open();
    ASSERT_FALSE(load.eof());
    EXPECT_EQ(load.fieldText(QStringLiteral("obj_name")).toUtf8(), kind.toUtf8());
    EXPECT_EQ(load.fieldText(QStringLiteral("obj_type")).toUtf8(), type.toUtf8());
    EXPECT_EQ(load.fieldText(QStringLiteral("subj_name")).toUtf8(), city.toUtf8());

    // Stored as the same bytes, so that a lookup by equality in SQL finds the row again.
    Statement key(db, StatementId::KindKey);
    // A lookup by equality on the stored name only finds the row if the name was stored exactly as
    // it was given.
    key.setText(QStringLiteral("onam"), kind);
    key.open();
    EXPECT_FALSE(key.eof());
    // The key found must be a positive id.
    EXPECT_GT(key.fieldInteger(QStringLiteral("obj_id")), 0);
}

TEST_F(StatementRoundTrip, NullColumnsReadAsEmptyZeroAndZero)
{
    // Every parameter still NULL: the record's columns become NULL.
    Statement save(db, StatementId::SaveRecord);
    // Executed without any setter call.
    save.execute();

    Statement load(db, StatementId::LoadRecord);
    load.open();
    ASSERT_FALSE(load.eof());
    EXPECT_EQ(load.fieldText(QStringLiteral("obj_name")), QString());
    EXPECT_EQ(load.fieldText(QStringLiteral("Hd")), QString());
    // An integer read of a NULL column gives 0.
    EXPECT_EQ(load.fieldInteger(QStringLiteral("ruch")), 0);
    // Reading a NULL text column as an integer also gives 0, so the result depends on the NULL and
    // not on the column's type.
    EXPECT_EQ(load.fieldInteger(QStringLiteral("obj_name")), 0);
    EXPECT_EQ(load.fieldFloat(QStringLiteral("S")), 0.0);
}

// With no row at all, eof is true and each reader returns its null value instead of throwing.
TEST_F(StatementRoundTrip, EmptyResultGivesNullReadings)
{
    Statement kq(db, StatementId::CityKq);
    kq.setText(QStringLiteral("nam"), QStringLiteral("Нет такого города"));
    kq.open();
    EXPECT_TRUE(kq.eof());
    EXPECT_EQ(kq.fieldText(QStringLiteral("Kq")), QString());
    EXPECT_EQ(kq.fieldFloat(QStringLiteral("Kq")), 0.0);
    EXPECT_EQ(kq.fieldInteger(QStringLiteral("Kq")), 0);
}

// Cities is opened with its parameter never set. A NULL comparison in SQL matches nothing, so the
// result has no rows.
TEST_F(StatementRoundTrip, NullParameterMatchesNoRow)
{
    Statement cities(db, StatementId::Cities);
    cities.open();
    EXPECT_TRUE(cities.eof());
    EXPECT_EQ(cities.rowCount(), 0);
}

// Text given for a numeric parameter is read with a decimal comma, so "12,34568" is stored as
// 12.34568. Numbers read back as text use the comma too, so setFloat(123.5) reads back as "123,5".
TEST_F(StatementRoundTrip, TextForNumericParameterUsesDecimalComma)
{
    Statement save(db, StatementId::SaveRecord);
    save.setText(QStringLiteral("vd"), QStringLiteral("12,34568"));
    // Whole-number text for a numeric parameter.
    save.setText(QStringLiteral("y"), QStringLiteral("2011"));
    save.setText(QStringLiteral("qu"), QStringLiteral("")); // no quarter picked: stored as NULL
    save.setFloat(QStringLiteral("hd"), 123.5);
    save.setInteger(QStringLiteral("np"), 150);
    save.execute();

    Statement load(db, StatementId::LoadRecord);
    load.open();
    EXPECT_EQ(load.fieldFloat(QStringLiteral("Vd")), 12.34568);
    EXPECT_EQ(load.fieldText(QStringLiteral("Vd")), QStringLiteral("12,34568"));
    EXPECT_EQ(load.fieldText(QStringLiteral("Hd")), QStringLiteral("123,5"));
    EXPECT_EQ(load.fieldText(QStringLiteral("QYear")), QStringLiteral("2011"));
    EXPECT_EQ(load.fieldText(QStringLiteral("quarter")), QString());
    EXPECT_EQ(load.fieldInteger(QStringLiteral("Np")), 150);
}

// "1,2,3" is not a number. execute throws, and the stored record keeps its old value.
TEST_F(StatementRoundTrip, MalformedNumberTextIsAnErrorAndWritesNothing)
{
    Statement load(db, StatementId::LoadRecord);
    load.open();
    const QString before = load.fieldText(QStringLiteral("Vd"));

    Statement save(db, StatementId::SaveRecord);
    save.setText(QStringLiteral("vd"), QStringLiteral("1,2,3"));
    EXPECT_THROW(save.execute(), Error);

    // Reopened so that the check reads the record as it is now and not the snapshot taken above.
    load.open();
    EXPECT_EQ(load.fieldText(QStringLiteral("Vd")), before);
}

// Field names are matched without regard to case. A name that is not among the fields throws
// rather than returning an empty value.
TEST_F(StatementRoundTrip, FieldLookupIgnoresCase)
{
    Statement load(db, StatementId::LoadRecord);
    load.open();
    const QString name = load.fieldText(QStringLiteral("obj_name"));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(load.fieldText(QStringLiteral("OBJ_NAME")), name);
    EXPECT_EQ(load.fieldText(QStringLiteral("Obj_Name")), name);
    EXPECT_THROW(load.fieldText(QStringLiteral("no_such_field")), Error);
}

// The select lists table-qualified columns, yet each is found by its bare name. A non-negative
// index means the field was found.
TEST_F(StatementRoundTrip, FieldNameDropsTheTablePrefix)
{
    Statement results(db, StatementId::ResultsExceptGroup);
    results.open();
    EXPECT_GE(results.fieldIndex(QStringLiteral("name")), 0);
    EXPECT_GE(results.fieldIndex(QStringLiteral("PDS")), 0);
    EXPECT_GE(results.fieldIndex(QStringLiteral("subs_code")), 0);
}

// Setting a name that is not one of the statement's parameters throws; it is not silently ignored.
TEST_F(StatementRoundTrip, UnknownParameterIsAnError)
{
    Statement cities(db, StatementId::Cities);
    EXPECT_THROW(cities.setText(QStringLiteral("region"), QStringLiteral("x")), Error);
}

using Snapshots = StoreFixture;

// An open select keeps the rows it read. A later write only shows after close and open.
TEST_F(Snapshots, OpenSelectKeepsItsRowsReopenedOneSeesNewOnes)
{
    Statement load(db, StatementId::LoadRecord);
    load.open();
    const QString before = load.fieldText(QStringLiteral("obj_name"));

    Statement save(db, StatementId::SaveRecord);
    save.setText(QStringLiteral("nam"), QStringLiteral("Нефтебаза-тест"));
    save.execute();

    // Still the value read before the write.
    EXPECT_EQ(load.fieldText(QStringLiteral("obj_name")), before);
    load.close();
    load.open();
    EXPECT_EQ(load.fieldText(QStringLiteral("obj_name")), QStringLiteral("Нефтебаза-тест"));
}

// Both statements share one SQL text, but each holds its own rows. Reopening one leaves the
// other's snapshot as it was.
TEST_F(Snapshots, TheTwoRecordStatementsForTheReportAreSeparate)
{
    Statement mainRecord(db, StatementId::MainRecordForReport);
    Statement inputRecord(db, StatementId::InputRecordForReport);
    EXPECT_EQ(mainRecord.definition().sql, inputRecord.definition().sql);
    mainRecord.open();
    inputRecord.open();
    const QString atStart = mainRecord.fieldText(QStringLiteral("obj_name"));

    Statement save(db, StatementId::SaveRecord);
    save.setText(QStringLiteral("nam"), QStringLiteral("Птицефабрика-тест"));
    save.execute();
    inputRecord.close();
    inputRecord.open();

    EXPECT_EQ(inputRecord.fieldText(QStringLiteral("obj_name")), QStringLiteral("Птицефабрика-тест"));
    EXPECT_EQ(mainRecord.fieldText(QStringLiteral("obj_name")), atStart);
}

// Walking with next() until eof.
TEST_F(Snapshots, WalkEndsOnTheLastRow)
{
    Statement kinds(db, StatementId::EnterpriseKinds);
    kinds.setText(QStringLiteral("nam"), QStringLiteral("Непромышленные"));
    kinds.open();
    QStringList names;
    while (!kinds.eof()) {
        names << kinds.fieldText(QStringLiteral("obj_name"));
        kinds.next();
    }
    ASSERT_GE(names.size(), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("Застроенные участки с высоким уровнем благоустройства")));
    // Once past the end, the current row stays on the last row and does not become empty.
    EXPECT_EQ(kinds.fieldText(QStringLiteral("obj_name")), names.last());

    // Parameters keep their values across runs.
    kinds.close();
    kinds.open();
    // After the reopen, nam still holds its value, so the same rows come back.
    EXPECT_EQ(kinds.rowCount(), names.size());
}

TEST_F(Snapshots, GridModelFollowsItsStatement)
{
    Statement kinds(db, StatementId::EnterpriseKinds);
    kinds.setText(QStringLiteral("nam"), QStringLiteral("Непромышленные"));
    // Columns are named without regard to case. A name with no matching field gives empty cells,
    // not an error.
    StatementModel model({QStringLiteral("OBJ_NAME"), QStringLiteral("missing")});
    model.bind(&kinds);
    // Until the statement is opened, the model has no rows.
    EXPECT_EQ(model.rowCount(), 0);

    kinds.open();
    ASSERT_GT(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), kinds.fieldText(QStringLiteral("obj_name")));
    EXPECT_EQ(model.index(0, 1).data().toString(), QString());

    kinds.close();
    // Closing the statement empties the model.
    EXPECT_EQ(model.rowCount(), 0);
    model.bind(nullptr);
    kinds.open();
    // Once unbound, the model no longer follows the statement.
    EXPECT_EQ(model.rowCount(), 0);
}

// The parameter is an index into the catalogue.
class EveryStatement : public StoreFixture, public testing::WithParamInterface<int>
{
};

TEST_P(EveryStatement, RunsAgainstTheSchema)
{
    // Each entry is run with every parameter left NULL. A select must open and must name each of
    // its parameters as :name in its SQL; a write must execute.
    const StatementDef& def = statementCatalogue().at(GetParam());
    Statement s(db, def);
    if (def.select) {
        EXPECT_NO_THROW(s.open()) << def.component.toStdString();
        for (const ParamDef& p : def.params)
            EXPECT_TRUE(def.sql.contains(u':' + p.name)) << p.name.toStdString();
    } else {
        EXPECT_NO_THROW(s.execute()) << def.component.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, EveryStatement, testing::Range(0, static_cast<int>(statementCatalogue().size())),
    [](const testing::TestParamInfo<int>& info) {
        const StatementDef& def = statementCatalogue().at(info.param);
        // Each instance is named by the entry's number, owner and component, so a failure points
        // at one catalogue entry.
        return QStringLiteral("%1_%2_%3").arg(def.number()).arg(def.owner, def.component).toStdString();
    });

// A calculation's results read each pollutant's name after the sort, by the key of the name's row:
// the rows, their order and their names stay those of the plain join, a code that two names share
// included (each name its own row).
TEST_F(StoreFixture, ResultsSelectionsListThePlainJoin)
{
    const QString kind = QStringLiteral("Машиностроительное предприятие");
    // Adds a second DirWater name under the code of the kind's first substance. exec gives an
    // empty string on success.
    ASSERT_EQ(
        file.exec(
            QStringLiteral(
                "INSERT INTO DirWater (code1, name) SELECT FIRST 1 s.subs_code, 'Второе имя того же кода' "
                "FROM substance s JOIN Concentration c ON c.subs_id = s.subs_id JOIN objects o ON o.obj_id = c.obj_id "
                "WHERE o.obj_name = '%1' ORDER BY s.subs_id")
                .arg(kind)),
        QString());

    // The plain join used as the reference. %1 is the comparison on phonov, and the ? marks are
    // bound in order: kind, then ph.
    const QString plain = QStringLiteral(
        "SELECT substance.subs_code, DirWater.name, Concentration.min_conc, Concentration.massa, Concentration.PDS "
        "FROM (substance INNER JOIN (objects INNER JOIN Concentration ON objects.obj_id = Concentration.obj_id) ON "
        "substance.subs_id = Concentration.subs_id) INNER JOIN DirWater ON substance.subs_code = DirWater.code1 "
        "WHERE objects.obj_name = ? AND Concentration.phonov %1 ? "
        "ORDER BY Concentration.phonov, substance.subs_id, DirWater.name");
    // The group's results use "=" with ph 0. The results outside the group use "<>" with ph 1, 2
    // and 3.
    const struct
    {
        StatementId id;
        const char* comparison;
        int ph;
    } cases[] = {{StatementId::ResultsOfGroup, "=", 0},
                 {StatementId::ResultsExceptGroup, "<>", 1},
                 {StatementId::ResultsExceptGroup, "<>", 2},
                 {StatementId::ResultsExceptGroup, "<>", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ph);
        QSqlQuery q(db.connection());
        ASSERT_TRUE(q.prepare(plain.arg(QLatin1String(c.comparison))));
        q.addBindValue(kind);
        q.addBindValue(c.ph);
        ASSERT_TRUE(q.exec());
        QStringList expected;
        while (q.next()) {
            // Each row is flattened into its five values joined by '|', so that rows compare as
            // strings.
            expected << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString(), q.value(4).toString()}
                            .join(u'|');
        }

        Statement results(db, c.id);
        results.setText(QStringLiteral("nam"), kind);
        results.setInteger(QStringLiteral("ph"), c.ph);
        results.open();
        QStringList listed;
        for (int row = 0; row < results.rowCount(); ++row) {
            QStringList cells;
            for (const char* field : {"subs_code", "name", "min_conc", "massa", "PDS"})
                cells << results.value(row, results.fieldIndex(QLatin1String(field))).toString();
            listed << cells.join(u'|');
        }
        // In the plain order; the rows of one shared code may come either way round.
        const auto codes = [](const QStringList& rows) {
            QStringList out;
            for (const QString& row : rows)
                out << row.section(u'|', 0, 0);
            return out;
        };
        // The order of codes must match the plain join's order.
        EXPECT_EQ(codes(listed), codes(expected));
        QStringList sortedListed = listed;
        QStringList sortedExpected = expected;
        sortedListed.sort();
        sortedExpected.sort();
        // Sorted, the full rows must match as a multiset, which checks every name without
        // depending on the order inside a shared code.
        EXPECT_EQ(sortedListed, sortedExpected);
        EXPECT_GT(listed.size(), 0);
        // The second field is the name column, in any case.
        EXPECT_EQ(results.fieldNames().at(1).toUpper(), QStringLiteral("NAME"));
    }
    // The shared code is listed twice, once with each name.
    Statement all(db, StatementId::ResultsExceptGroup);
    all.setText(QStringLiteral("nam"), kind);
    all.setInteger(QStringLiteral("ph"), 3);
    all.open();
    int second = 0;
    for (int row = 0; row < all.rowCount(); ++row)
        second += all.text(row, all.fieldIndex(QStringLiteral("name"))) == QStringLiteral("Второе имя того же кода");
    // The added name appears exactly once, on its own row.
    EXPECT_EQ(second, 1);
}

TEST(Catalogue, OwnersAndParameters)
{
    QMap<QString, int> owners;
    for (const StatementDef& def : statementCatalogue()) {
        // Counts the catalogue entries for each owner.
        ++owners[def.owner];
        QStringList named;
        for (const ParamDef& p : def.params)
            named << p.name;
        // removeDuplicates returns how many entries it removed, so 0 means no parameter name
        // appears twice in one statement.
        EXPECT_EQ(named.removeDuplicates(), 0) << def.number();
    }
    // Every SQL text of the program is here: the windows' own (with the start's read of the stored
    // entry), the calculation's one-row write-back and its stored entry, the batch's look-ups and lists,
    // and the connection's announcement of its version.
    const QMap<QString, int> expected{{QStringLiteral("TForm1"), 4},
                                      {QStringLiteral("TForm2"), 22},
                                      {QStringLiteral("calc"), 2},
                                      {QStringLiteral("batch"), 5},
                                      {QStringLiteral("store"), 1}};
    EXPECT_EQ(owners, expected);
    // SaveRecord takes 31 parameters.
    EXPECT_EQ(statementDef(StatementId::SaveRecord).params.size(), 31);
}

} // namespace
