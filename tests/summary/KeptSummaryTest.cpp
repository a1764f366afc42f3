// Summaries kept on a real database file: kept and reopened with the numbers as computed, listed,
// renamed and deleted; the journal entries they hold.

#include "summary/KeptSummary.h"

#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/Error.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::summary;

namespace {

// Each test gets its own database file in m_file and a Database opened on it, so kept summaries
// and journal entries never cross between tests.
class Kept : public ::testing::Test
{
protected:
    // m_db is built from m_file's path, which works only because m_file is declared before m_db
    // and members are constructed in declaration order; swapping the two declarations would read a
    // member not yet constructed.
    Kept() : m_db(test::settingsFor(m_file.path())) {}

    QSqlDatabase connection() { return m_db.connection(); }

    // A kept calculation of a site with one or two pollutants.
    journal::Snapshot entry(const QString& label, const QString& massa, bool second)
    {
        journal::Snapshot s;
        s.when = QDateTime::currentDateTime();
        s.label = label;
        s.territoryType = QStringLiteral("Промышленно-урбанизированные");
        s.kind = QStringLiteral("Нефтебаза");
        s.computedKind = s.kind;
        s.volumes = {QStringLiteral("10,5"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("12,5")};
        // The row has one text per result field, so every index set below exists; positions left
        // unset stay empty strings.
        QStringList r(static_cast<int>(reports::resultFields().size()));
        r[0] = QStringLiteral("001");
        r[1] = QStringLiteral("Взвешенные вещества");
        r[5] = massa;
        r[6] = massa;
        r[7] = QStringLiteral("0");
        r[8] = QStringLiteral("0");
        r[15] = massa;
        s.results << r;
        // The second row reuses r, so it carries the same masses and only the code and name
        // change; its name holds a semicolon, quote marks, a tab and a newline, which must come
        // back unchanged in the reopened lines.
        if (second) {
            r[0] = QStringLiteral("002");
            r[1] = QStringLiteral("Нефтепродукты; «марка» \t\n");
            s.results << r;
        }
        QSqlDatabase db = m_db.connection();
        // The snapshot is returned after journal::write, and the tests compare its id with what
        // the database reports.
        journal::write(db, s);
        return s;
    }

    test::TestDatabase m_file;
    Database m_db;
};

TEST_F(Kept, ReopensAsComputedListsRenamesAndDeletes)
{
    QSqlDatabase db = connection();
    const journal::Snapshot a = entry(QStringLiteral("Цех 1"), QStringLiteral("0,1"), true);
    // The second entry has an empty label and only the first pollutant.
    const journal::Snapshot b = entry(QString(), QStringLiteral("0,2"), false);
    Table t = compute({entryOf(a), entryOf(b)});
    // keep trims the name on t itself and gives t its id, which is what the two checks below read.
    t.name = QStringLiteral("  Сводка за год  ");
    keep(db, t);
    ASSERT_GT(t.id, 0);
    EXPECT_EQ(t.name, QStringLiteral("Сводка за год"));

    // The journal entries go; the summary keeps its entries' texts and its numbers.
    journal::remove(db, {a.id});
    const std::optional<Table> back = reopen(db, t.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, t.name);
    EXPECT_EQ(back->periodText, t.periodText);
    EXPECT_EQ(back->volumes, t.volumes);
    EXPECT_EQ(back->lines, t.lines);
    ASSERT_EQ(back->entries.size(), 2);
    // Each reopened entry is expected to equal the computed one without its results rows; the
    // summary's numbers come back through lines instead.
    for (int i = 0; i < 2; ++i) {
        Entry kept = t.entries[i];
        kept.results.clear();
        EXPECT_EQ(back->entries[i], kept);
    }
    // The removed journal entry a is still reported, because the kept summary goes on referring to
    // it.
    EXPECT_EQ(entriesInSummaries(db), (QSet<int>{a.id, b.id}));

    Table second = compute({entryOf(b)});
    second.name = QStringLiteral("Только цех 2");
    keep(db, second);
    // The summary kept last is listed first; the earlier one shows its two entries and the annual
    // period text.
    QList<Listed> listed = listKept(db);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].name, QStringLiteral("Только цех 2"));
    EXPECT_EQ(listed[1].entries, 2);
    EXPECT_EQ(listed[1].period, QStringLiteral("год"));

    rename(db, t.id, QStringLiteral("Предприятие"));
    EXPECT_EQ(reopen(db, t.id)->name, QStringLiteral("Предприятие"));
    // A blank name and a name one character over maxNameLength are both refused with Error.
    EXPECT_THROW(rename(db, t.id, QStringLiteral("   ")), Error);
    EXPECT_THROW(rename(db, t.id, QString(maxNameLength + 1, u'я')), Error);

    // Removing the summary makes reopen find nothing, leaves only b referenced (by the second
    // summary), makes a rename of its id fail, and leaves no summary_value rows for it.
    removeKept(db, t.id);
    EXPECT_FALSE(reopen(db, t.id));
    EXPECT_EQ(entriesInSummaries(db), QSet<int>{b.id});
    EXPECT_THROW(rename(db, t.id, QStringLiteral("Нет такой")), Error);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM summary_value WHERE summary_id = %1").arg(t.id)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(Kept, ASummaryThatCannotBeWrittenLeavesNothingBehind)
{
    QSqlDatabase db = connection();
    Table t = compute({entryOf(entry(QStringLiteral("Цех"), QStringLiteral("1"), false))});
    t.name = QStringLiteral("Сводка");
    // The header and the entries are written before the values fail.
    QSqlQuery drop(db);
    // With summary_value gone, keep is expected to fail at the values step and roll back the
    // header and entry rows it already wrote, leaving t.id at 0.
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE summary_value")));
    EXPECT_THROW(keep(db, t), Error);
    EXPECT_TRUE(listKept(db).isEmpty());
    QSqlQuery entries(db);
    ASSERT_TRUE(entries.exec(QStringLiteral("SELECT COUNT(*) FROM summary_entry")));
    ASSERT_TRUE(entries.next());
    EXPECT_EQ(entries.value(0).toInt(), 0);
    EXPECT_EQ(t.id, 0);
}

} // namespace
