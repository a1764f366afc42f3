// Journal entries on a real database file: an entry reads back as written, whatever its texts
// hold; the list read a page at a time with the engine's filters and order, the label, the final
// mark, deleting, and the log of changes.

#include "journal/Snapshot.h"

#include "journal/EntryOutputs.h"
#include "journal/List.h"
#include "journal/Page.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/SchemaUpgrade.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

class Journal : public ::testing::Test
{
protected:
    // m_db is built from settings(), which reads m_file.path(); this works only because m_file is
    // declared before m_db, and members are constructed in declaration order, so swapping the two
    // fields would hand Database the path of an unconstructed file.
    Journal() : m_db(settings()) {}

    ConnectionSettings settings() const
    {
        // Only the database path is set; every other connection setting keeps its default.
        ConnectionSettings s;
        s.database = m_file.path();
        return s;
    }

    QSqlDatabase connection() { return m_db.connection(); }

    // Counts the rows of a table whose name is pasted into the SQL, so it suits only the fixed
    // table names the tests pass. A failed query is reported as a non-fatal expectation, and the
    // test then carries on with -1.
    int count(const QString& table)
    {
        QSqlQuery q(connection());
        EXPECT_TRUE(q.exec(QStringLiteral("select count(*) from ") + table));
        return q.next() ? q.value(0).toInt() : -1;
    }

    test::TestDatabase m_file;
    Database m_db;
};

// The one text lands in four places (label, territory line, the "city" input and cell 1 of the
// first result row), so each of them is checked with the same awkward string. Around it are empty
// strings, a tab, backslashes and a newline in the "zone" input, and a second result row of
// empties, all of which must survive the round trip.
journal::Snapshot sample(const QString& text)
{
    journal::Snapshot s;
    // write replaces this moment with the engine's time, as
    // WhoAndWhenComeFromTheSystemAndTheEngine shows, so this value only has to be valid.
    s.when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    s.osUser = QStringLiteral("инженер");
    s.programVersion = QStringLiteral("1.0.0");
    s.label = text;
    s.territoryType = QStringLiteral("Промышленно-урбанизированные");
    s.kind = QStringLiteral("Машиностроительное предприятие");
    s.computedKind = s.kind;
    s.place = journal::placeText(false, QStringLiteral("Московская область"), QStringLiteral("Москва"));
    s.quarterly = true;
    s.year = QStringLiteral("2024");
    s.quarter = QStringLiteral("2");
    s.title = QStringLiteral("Результаты расчета за 2 квартал 2024 года");
    s.territoryLine = text;
    // Volumes are kept as texts with a decimal comma: one is empty, one is "0", and the first and
    // last are equal.
    s.volumes = {QStringLiteral("1,5"), QString(), QStringLiteral("0"), QStringLiteral("1,5")};
    s.inputs = {{QStringLiteral("S"), QStringLiteral("12,5")},
                {QStringLiteral("Vd"), QString()},
                {QStringLiteral("city"), text},
                {QStringLiteral("zone"), QStringLiteral("a\tb\\n\\\nc\\")}};
    s.coefficients = {{QStringLiteral("Kq"), QStringLiteral("0,71")}};
    s.record = {{QStringLiteral("obj_name"), s.kind}, {QStringLiteral("Quarterly"), QStringLiteral("1")}};
    QStringList row;
    // Each cell gets its own number, with cell 1 taking the text: i = 0 gives "0,25" and i = 3
    // gives "3,25".
    for (int i = 0; i < reports::resultFields().size(); ++i)
        row << (i == 1 ? text : QStringLiteral("%1,25").arg(i));
    // A second row of the same width, every cell empty.
    s.results = {row, QStringList(reports::resultFields().size(), QString())};
    return s;
}

} // namespace

TEST_F(Journal, EntryReadsBackAsWritten)
{
    // The four texts are punctuation with quotes and a dash, the empty string, 125 Cyrillic
    // letters, and a string shaped like an SQL statement that has to be stored as plain data.
    for (const QString& text : {QStringLiteral("ООО «Север»; площадка 2 — \"склад\""), QString(),
                                QString(125, QChar(u'ж')), QStringLiteral("'; drop table journal; --")}) {
        SCOPED_TRACE(text.toStdString());
        QSqlDatabase c = connection();
        journal::Snapshot s = sample(text);
        // write fills in s.id, s.dbUser and the moment, so the comparison below is against what
        // was actually stored.
        journal::write(c, s);
        ASSERT_GT(s.id, 0);
        EXPECT_FALSE(s.dbUser.isEmpty());
        const auto back = journal::read(c, s.id);
        ASSERT_TRUE(back.has_value());
        // The whole snapshot is compared at once, including inputs, coefficients, record and both
        // result rows.
        EXPECT_EQ(*back, s);
    }
    QSqlDatabase c = connection();
    // No entry with this id exists in the fresh file, and read answers with an empty optional
    // rather than throwing.
    EXPECT_FALSE(journal::read(c, 100000).has_value());
}

TEST_F(Journal, ListIsNewestFirstWithItsColumns)
{
    QSqlDatabase c = connection();
    journal::Snapshot annual = sample(QStringLiteral("первый"));
    annual.quarterly = false;
    journal::write(c, annual);
    journal::Snapshot quarter = sample(QStringLiteral("второй"));
    journal::write(c, quarter);

    const QList<journal::Summary> list = journal::list(c);
    ASSERT_EQ(list.size(), 2);
    // The quarterly entry was written second and comes first.
    EXPECT_EQ(list[0].id, quarter.id);
    // One text per column, in column order: the moment formatted dd.MM.yyyy HH:mm:ss, the label,
    // the territory type, the kind, the place joined with ", ", the period, a volume, the
    // pollutant count ("2" for the two result rows), and an empty final mark.
    const QStringList expected{quarter.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                               QStringLiteral("второй"),
                               QStringLiteral("Промышленно-урбанизированные"),
                               QStringLiteral("Машиностроительное предприятие"),
                               QStringLiteral("Московская область, Москва"),
                               QStringLiteral("2 кв. 2024 г."),
                               QStringLiteral("1,5"),
                               QStringLiteral("2"),
                               QString()};
    for (int column = 0; column < journal::columnCount; ++column)
        EXPECT_EQ(journal::cellText(list[0], static_cast<journal::Column>(column)), expected[column]) << column;
    // An annual entry carries its year; without a year of four digits it says only "год".
    EXPECT_EQ(list[1].period, QStringLiteral("2024 г."));
    // An empty year and a year that is not four digits ("20x4") both fall back to "год".
    EXPECT_EQ(journal::periodText(false, QString(), QString()), QStringLiteral("год"));
    EXPECT_EQ(journal::periodText(false, QString(), QStringLiteral("20x4")), QStringLiteral("год"));
    // When the place was typed by hand, the region and city given are ignored.
    EXPECT_EQ(journal::placeText(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("ручной ввод"));
}

TEST_F(Journal, LabelIsSetClearedAndBounded)
{
    QSqlDatabase c = connection();
    journal::Snapshot s = sample(QString());
    journal::write(c, s);

    // The label is stored trimmed of the spaces around it.
    journal::setLabel(c, s.id, QStringLiteral("  площадка 2  "));
    EXPECT_EQ(journal::read(c, s.id)->label, QStringLiteral("площадка 2"));
    // A label of exactly maxLabelLength characters is accepted whole.
    journal::setLabel(c, s.id, QString(journal::maxLabelLength, QChar(u'щ')));
    EXPECT_EQ(journal::read(c, s.id)->label.size(), journal::maxLabelLength);
    // One character over the limit is refused with an Error.
    EXPECT_THROW(journal::setLabel(c, s.id, QString(journal::maxLabelLength + 1, QChar(u'щ'))), Error);
    // A label of spaces alone trims to nothing and clears the label.
    journal::setLabel(c, s.id, QStringLiteral("   "));
    EXPECT_EQ(journal::read(c, s.id)->label, QString());
}

TEST_F(Journal, DeleteTakesTheEntriesWholeAndOnlyThem)
{
    QSqlDatabase c = connection();
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        journal::Snapshot s = sample(QString::number(i));
        journal::write(c, s);
        ids << s.id;
    }
    // Removing the first and third entries leaves the second with its child rows: journal_result
    // keeps 2 rows, the two result rows that sample gives.
    journal::remove(c, {ids[0], ids[2]});
    EXPECT_EQ(count(QStringLiteral("journal")), 1);
    EXPECT_EQ(count(QStringLiteral("journal_result")), 2);
    EXPECT_EQ(count(QStringLiteral("journal_value")), 3);
    // The entry left between the two removed ones still reads back.
    EXPECT_TRUE(journal::read(c, ids[1]).has_value());
}

TEST(JournalList, CsvQuotesWhatWouldSplitACell)
{
    // Fields left unset give empty cells; the pollutant count and the final mark are the only ones
    // filled besides the moment and the label.
    journal::Summary s;
    s.when = QStringLiteral("01.02.2026 03:04:05");
    s.label = QStringLiteral("Цех; \"А\"\nвторой");
    s.pollutants = 3;
    s.finalMark = true;
    const QByteArray csv = journal::listCsv({s});
    // The file starts with the UTF-8 byte order mark, which is dropped before the text is decoded.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(csv.mid(3));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Дата и время;Метка;")));
    // Cells are separated by ';' and lines end in CRLF. The label holds ';', quotes and a newline,
    // so it is wrapped in quotes, its quotes are doubled, and the newline stays inside them. The
    // count prints as 3, and the mark as "окончательный".
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("\r\n01.02.2026 03:04:05;\"Цех; \"\"А\"\"\nвторой\";;;;;;3;окончательный\r\n")));
}

TEST(JournalEntryOutputs, FileNamesCarryTheLabelAsAFileNameCanHoldIt)
{
    journal::Snapshot s;
    s.quarterly = true;
    s.quarter = QStringLiteral("2");
    s.year = QStringLiteral("2024");
    // Without a label the moment of the calculation tells the files apart from today's.
    s.when = QDateTime(QDate(2026, 12, 17), QTime(10, 15, 30));
    // A quarterly name carries "2кв. 2024г". Without a label it ends with the moment, with '-' in
    // place of ':'.
    EXPECT_EQ(journal::reportFileName(s), QStringLiteral("Отчет дренолит 2кв. 2024г 17.12.2026 10-15-30.rtf"));
    s.label = QStringLiteral(" ООО \"Север\": цех 1/2 ");
    // The label is trimmed, and each '"', ':' and '/' becomes '_': `"Север":` turns into
    // `_Север__` and `1/2` into `1_2`.
    EXPECT_EQ(journal::reportFileName(s), QStringLiteral("Отчет дренолит 2кв. 2024г ООО _Север__ цех 1_2.rtf"));
    // An annual entry's xml name has no period part.
    s.quarterly = false;
    // Cyrillic letters take two bytes in UTF-8, so "Дренолит " is 17 bytes and ".xml" is 4; 255 −
    // 21 = 234 bytes leaves room for 117 letters.
    s.label = QString(journal::maxLabelLength, QChar(u'я'));
    // Cut to the 255 bytes of a name: 117 letters of two bytes beside "Дренолит " and ".xml".
    EXPECT_EQ(journal::xmlFileName(s),
              QStringLiteral("Дренолит ") + QString(117, QChar(u'я')) + QStringLiteral(".xml"));
    // The PDF and the workbook take the label cut for the longest of their names.
    EXPECT_LE((QStringLiteral("Отчет дренолит") + journal::fileSuffix(s) + QStringLiteral(".xlsx")).toUtf8().size(),
              255);
}

namespace {

// Ids in list order, so cases compare both membership and order.
QList<int> idsOf(const QList<journal::Summary>& list)
{
    QList<int> ids;
    for (const journal::Summary& s : list)
        ids << s.id;
    return ids;
}

// What `id -un` says: the system's user database, asked by another program.
QString userName()
{
    // Waits with QProcess's default timeout and decodes the output with the local 8-bit codec; the
    // trimming drops the newline. It returns an empty string if nothing was printed.
    QProcess p;
    p.start(QStringLiteral("id"), {QStringLiteral("-un")});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Asks the engine for its clock, at whole seconds, so it is comparable with a stored moment; it
// returns an invalid QDateTime if no row comes back.
QDateTime engineTime(QSqlDatabase& c)
{
    QSqlQuery q(c);
    EXPECT_TRUE(q.exec(QStringLiteral("select current_timestamp(0) from rdb$database")));
    return q.next() ? q.value(0).toDateTime() : QDateTime();
}

} // namespace

// Six entries of two kinds, years and periods; each query of the window is the engine's, and a
// page is the same slice of the whole list.
TEST_F(Journal, ListPagesFiltersAndOrdersInTheEngine)
{
    QSqlDatabase c = connection();
    struct Made
    {
        const char16_t* label;
        const char16_t* kind;
        bool quarterly;
        const char16_t* quarter;
        const char16_t* year;
        const char16_t* pollutant; // code and name of its one row
    };
    // Entries in write order, referred to below as ids[0] to ids[5]; the labels test case folding,
    // a literal '%' and a literal '_'.
    const Made made[] = {
        {u"Цех Б", u"Нефтебаза", false, u"", u"2023", u"002 Нефтепродукты"},
        {u"цех а", u"Машиностроительное предприятие", true, u"1", u"2023", u"001 Взвешенные вещества"},
        {u"Склад 100%", u"Нефтебаза", true, u"2", u"2024", u"017 Фенол"},
        {u"Склад_1", u"Автобаза", true, u"2", u"2023", u"001 Взвешенные вещества"},
        {u"", u"Автобаза", false, u"", u"2024", u"034 Железо"},
        {u"Окончательный", u"Нефтебаза", true, u"4", u"2024", u"002 Нефтепродукты"},
    };
    QList<int> ids;
    for (const Made& m : made) {
        // sample's label and texts are kept; the kind, period and year are replaced, and the two
        // result rows give way to one.
        journal::Snapshot s = sample(QString::fromUtf16(m.label));
        s.kind = QString::fromUtf16(m.kind);
        s.quarterly = m.quarterly;
        s.quarter = QString::fromUtf16(m.quarter);
        s.year = QString::fromUtf16(m.year);
        // "001 Взвешенные вещества" splits into code "001" and the rest, "Взвешенные вещества",
        // joined back with spaces as the name.
        const QStringList pollutant = QString::fromUtf16(m.pollutant).split(u' ');
        QStringList row(reports::resultFields().size(), QString());
        row[0] = pollutant[0];
        row[1] = pollutant.mid(1).join(u' ');
        s.results = {row};
        journal::write(c, s);
        ids << s.id;
    }
    // The unfiltered list is newest first, which here is the reverse of write order.
    const QList<int> newestFirst(ids.rbegin(), ids.rend());

    struct Case
    {
        const char* name;
        journal::ListQuery query;
        QList<int> expected;
    };
    // Period -1 leaves the period free, 0 keeps annual entries only, and 2 keeps the second
    // quarter, as the cases below bear out.
    const auto q = [](QString text, QString year, int period) {
        journal::ListQuery query;
        query.text = std::move(text);
        query.year = std::move(year);
        query.period = period;
        return query;
    };
    // "ЦЕХ" finds "Цех Б" and "цех а" whatever their case. "100%" finds only "Склад 100%", and
    // "склад_" finds only "Склад_1", so '%' and '_' match only themselves. "2024 г." with period 0
    // finds the annual 2024 entry, ids[4], but not the annual 2023 one.
    const Case cases[] = {
        {"everything", q({}, {}, -1), newestFirst},
        {"text, case folded", q(QStringLiteral("ЦЕХ"), {}, -1), {ids[1], ids[0]}},
        {"kind", q(QStringLiteral("автобаза"), {}, -1), {ids[4], ids[3]}},
        {"pollutant by name", q(QStringLiteral("взвешенные"), {}, -1), {ids[3], ids[1]}},
        {"pollutant by code", q(QStringLiteral("017"), {}, -1), {ids[2]}},
        {"wildcards stand for themselves", q(QStringLiteral("100%"), {}, -1), {ids[2]}},
        {"underscore too", q(QStringLiteral("склад_"), {}, -1), {ids[3]}},
        {"year", q({}, QStringLiteral("2023"), -1), {ids[3], ids[1], ids[0]}},
        {"annual entries carry their year", q(QStringLiteral("2024 г."), {}, 0), {ids[4]}},
        {"annual only", q({}, {}, 0), {ids[4], ids[0]}},
        {"a quarter of a year", q({}, QStringLiteral("2023"), 2), {ids[3]}},
        {"nothing", q(QStringLiteral("нет такого"), {}, -1), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // An offset of 0 and a size of 100 take in all six entries.
        EXPECT_EQ(idsOf(journal::page(c, k.query, 0, 100)), k.expected);
    }

    journal::ListQuery byLabel;
    byLabel.order = journal::Column::Label;
    byLabel.descending = false;
    const QList<journal::Summary> sorted = journal::page(c, byLabel, 0, 100);
    ASSERT_EQ(sorted.size(), 6);
    // The entry with the empty label sorts ahead of all the others when ascending.
    EXPECT_EQ(sorted.front().label, QString()); // no label sorts first
    // Offsets 0 and 4 give a full page of four and a last page of two; each has to match the same
    // slice of the whole sorted list.
    for (int offset = 0; offset < 6; offset += 4)
        EXPECT_EQ(idsOf(journal::page(c, byLabel, offset, 4)), idsOf(sorted.mid(offset, 4))) << offset;

    // What was written after the list was read, as the window adds it after «OK».
    journal::Snapshot later = sample(QStringLiteral("цех в"));
    journal::write(c, later);
    // Only entries after ids.back() that match the query come back: "цех" matches the new "цех в",
    // and "склад" matches nothing new.
    EXPECT_EQ(idsOf(journal::newer(c, q(QStringLiteral("цех"), {}, -1), ids.back())), QList<int>{later.id});
    EXPECT_TRUE(journal::newer(c, q(QStringLiteral("склад"), {}, -1), ids.back()).isEmpty());
    // The file holds entries, so it is not empty.
    EXPECT_FALSE(journal::empty(c));
}

TEST_F(Journal, WhoAndWhenComeFromTheSystemAndTheEngine)
{
    QSqlDatabase c = connection();
    // USER is set to a wrong name, so a systemUser that read it would not match what `id -un`
    // prints.
    qputenv("USER", "не-тот-пользователь");
    journal::Snapshot s = sample(QString());
    // An old moment is given on purpose; the stored one must fall between two readings of the
    // engine's clock.
    s.when = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    const QDateTime before = engineTime(c);
    journal::write(c, s);
    const QDateTime after = engineTime(c);
    const journal::Snapshot back = *journal::read(c, s.id);
    EXPECT_GE(back.when, before);
    EXPECT_LE(back.when, after);
    // The database user is the connection's, SYSDBA, whatever the snapshot held before write.
    EXPECT_EQ(back.dbUser, QStringLiteral("SYSDBA"));
    EXPECT_EQ(journal::systemUser(), userName());
    qunsetenv("USER");
}

// A final entry can neither be deleted nor relabelled until it is unmarked; every change is
// logged with who and when, and a refused delete deletes none of the entries asked for.
TEST_F(Journal, FinalEntriesAndTheChangeLog)
{
    QSqlDatabase c = connection();
    journal::Snapshot a = sample(QStringLiteral("первый"));
    journal::Snapshot b = sample(QStringLiteral("второй"));
    journal::write(c, a);
    journal::write(c, b);

    journal::setFinal(c, b.id, true);
    EXPECT_TRUE(journal::read(c, b.id)->finalMark);
    // b is the newest entry, so it heads the list, with its mark.
    EXPECT_TRUE(journal::list(c).front().finalMark);
    EXPECT_THROW(journal::setLabel(c, b.id, QStringLiteral("другая")), Error);
    // The refused relabel leaves the old label in place.
    EXPECT_EQ(journal::read(c, b.id)->label, QStringLiteral("второй"));
    // a is not final, yet the delete of both is refused as a whole, and both entries remain.
    EXPECT_THROW(journal::remove(c, {a.id, b.id}), Error);
    EXPECT_EQ(count(QStringLiteral("journal")), 2);

    journal::setFinal(c, b.id, false);
    journal::setLabel(c, b.id, QStringLiteral("третий"));
    // The search follows the label.
    journal::ListQuery found;
    found.text = QStringLiteral("ТРЕТИЙ");
    // The search is case-folded and finds the new label.
    EXPECT_EQ(idsOf(journal::page(c, found, 0, 10)), QList<int>{b.id});
    journal::remove(c, {a.id, b.id});
    EXPECT_EQ(count(QStringLiteral("journal")), 0);
    // Marking an entry that no longer exists throws.
    EXPECT_THROW(journal::setFinal(c, a.id, true), Error);

    // The refused relabel and delete left nothing in the log, so it holds exactly five actions,
    // newest first.
    const QList<journal::LogEntry> log = journal::changeLog(c);
    QStringList actions;
    for (const journal::LogEntry& e : log) {
        actions << e.action;
        EXPECT_EQ(e.osUser, userName());
        EXPECT_EQ(e.dbUser, QStringLiteral("SYSDBA"));
        EXPECT_TRUE(e.happened.isValid());
        // Each log row keeps the kind in its entry text, even for entries already deleted.
        EXPECT_TRUE(e.entryText.contains(QStringLiteral("Машиностроительное предприятие")));
    }
    EXPECT_EQ(actions, (QStringList{QStringLiteral("удален"), QStringLiteral("удален"), QStringLiteral("метка"),
                                    QStringLiteral("отметка снята"), QStringLiteral("отмечен окончательным")}));
    // log[2] is the relabel, which keeps the old and the new label.
    EXPECT_EQ(log[2].oldValue, QStringLiteral("второй"));
    EXPECT_EQ(log[2].newValue, QStringLiteral("третий"));
    // Newest first, log[0] is b's delete and log[1] is a's, so a was removed first.
    EXPECT_EQ(log[1].entryId, a.id);
}

// Entries kept before the list was searched by the engine: the upgrade gives them their search
// text, Cyrillic folded, and their year.
TEST(JournalUpgrade, OlderEntriesAreFoundAfterTheUpgrade)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BASE.FDB"));
    // DRENOLIT_PREVIOUS_DATABASE is a file path supplied at build time; the copy lands in a
    // temporary folder, so the original is left untouched.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRENOLIT_PREVIOUS_DATABASE), path));
    // The copy is made writable by its owner so the connection can write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ConnectionSettings settings;
    settings.database = path;
    {
        // A named connection keeps it apart from the default one; the block ensures raw and q are
        // destroyed before removeDatabase, which Qt expects to run with no handles left open.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("older"));
        raw.setDatabaseName(path);
        raw.setUserName(QStringLiteral("SYSDBA"));
        ASSERT_TRUE(raw.open()) << raw.lastError().text().toStdString();
        QList<schema::UpgradeStep> older;
        for (const schema::UpgradeStep& step : schema::upgradeSteps()) {
            // Only steps before version 25 run, so the file takes the older schema that these raw
            // inserts are written for.
            if (step.version < 25)
                older << step;
        }
        schema::upgrade(raw, older);
        QSqlQuery q(raw);
        // The entry is inserted the way the older schema holds it, and its one result row is tied
        // to max(id), the entry just added.
        for (const QString& sql :
             {QStringLiteral("insert into journal (id, created, label, territory_type, obj_name, place, quarterly, "
                             "qyear, quarter, period, pollutants) values (next value for journal_seq, "
                             "'2025-02-03 10:11:12', 'Цех Ёлка', 'Промышленно-урбанизированные', 'Нефтебаза', "
                             "'Московская область, Москва', 0, '2025', '', 'год', 1)"),
              QStringLiteral("insert into journal_result (entry_id, pos, subs_code, name) select max(id), 0, '017', "
                             "'Фенол' from journal")})
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        // The query's result is released before the connection closes.
        q.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    // The same file is now opened through Database and read with the current code.
    Database db(settings);
    QSqlDatabase c = db.connection();
    const QList<journal::Summary> all = journal::list(c);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].period, QStringLiteral("2025 г."));
    EXPECT_FALSE(all[0].finalMark);
    // The terms are a lowercase 'ё' against the stored 'Ё', an uppercase label word, the kind, the
    // pollutant name, the pollutant code, and the creation date in dd.MM.yyyy form.
    for (const QString& text : {QStringLiteral("ёлка"), QStringLiteral("ЦЕХ"), QStringLiteral("нефтебаза"),
                                QStringLiteral("фенол"), QStringLiteral("017"), QStringLiteral("03.02.2025")}) {
        journal::ListQuery query;
        query.text = text;
        EXPECT_EQ(journal::page(c, query, 0, 10).size(), 1) << text.toStdString();
    }
    // Annual entries of 2025: period 0 together with the year.
    journal::ListQuery annual;
    annual.year = QStringLiteral("2025");
    annual.period = 0;
    EXPECT_EQ(journal::page(c, annual, 0, 10).size(), 1);
}
