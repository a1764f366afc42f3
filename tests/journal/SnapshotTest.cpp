// Journal entries on a real database file: an entry reads back as written, whatever its texts
// hold; the list, the label and deleting.

#include "journal/Snapshot.h"

#include "journal/EntryOutputs.h"
#include "journal/List.h"
#include "store/Database.h"
#include "store/Error.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

class Journal : public ::testing::Test
{
protected:
    Journal() : m_db(settings()) {}

    ConnectionSettings settings() const
    {
        ConnectionSettings s;
        s.database = m_file.path();
        return s;
    }

    QSqlDatabase connection() { return m_db.connection(); }

    int count(const QString& table)
    {
        QSqlQuery q(connection());
        EXPECT_TRUE(q.exec(QStringLiteral("select count(*) from ") + table));
        return q.next() ? q.value(0).toInt() : -1;
    }

    test::TestDatabase m_file;
    Database m_db;
};

journal::Snapshot sample(const QString& text)
{
    journal::Snapshot s;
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
    s.volumes = {QStringLiteral("1,5"), QString(), QStringLiteral("0"), QStringLiteral("1,5")};
    s.inputs = {{QStringLiteral("S"), QStringLiteral("12,5")},
                {QStringLiteral("Vd"), QString()},
                {QStringLiteral("city"), text},
                {QStringLiteral("zone"), QStringLiteral("a\tb\\n\\\nc\\")}};
    s.coefficients = {{QStringLiteral("Kq"), QStringLiteral("0,71")}};
    s.record = {{QStringLiteral("obj_name"), s.kind}, {QStringLiteral("Quarterly"), QStringLiteral("1")}};
    QStringList row;
    for (int i = 0; i < reports::resultFields().size(); ++i)
        row << (i == 1 ? text : QStringLiteral("%1,25").arg(i));
    s.results = {row, QStringList(reports::resultFields().size(), QString())};
    return s;
}

} // namespace

TEST_F(Journal, EntryReadsBackAsWritten)
{
    for (const QString& text : {QStringLiteral("ООО «Север»; площадка 2 — \"склад\""), QString(),
                                QString(125, QChar(u'ж')), QStringLiteral("'; drop table journal; --")}) {
        SCOPED_TRACE(text.toStdString());
        QSqlDatabase c = connection();
        journal::Snapshot s = sample(text);
        journal::write(c, s);
        ASSERT_GT(s.id, 0);
        EXPECT_FALSE(s.dbUser.isEmpty());
        const auto back = journal::read(c, s.id);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, s);
    }
    QSqlDatabase c = connection();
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
    EXPECT_EQ(list[0].id, quarter.id);
    const QStringList expected{QStringLiteral("04.03.2026 05:06:07"),
                               QStringLiteral("второй"),
                               QStringLiteral("Промышленно-урбанизированные"),
                               QStringLiteral("Машиностроительное предприятие"),
                               QStringLiteral("Московская область, Москва"),
                               QStringLiteral("2 кв. 2024 г."),
                               QStringLiteral("1,5"),
                               QStringLiteral("2")};
    for (int column = 0; column < journal::columnCount; ++column)
        EXPECT_EQ(journal::cellText(list[0], static_cast<journal::Column>(column)), expected[column]) << column;
    EXPECT_EQ(list[1].period, QStringLiteral("год"));
    EXPECT_EQ(journal::placeText(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("ручной ввод"));
}

TEST_F(Journal, LabelIsSetClearedAndBounded)
{
    QSqlDatabase c = connection();
    journal::Snapshot s = sample(QString());
    journal::write(c, s);

    journal::setLabel(c, s.id, QStringLiteral("  площадка 2  "));
    EXPECT_EQ(journal::read(c, s.id)->label, QStringLiteral("площадка 2"));
    journal::setLabel(c, s.id, QString(journal::maxLabelLength, QChar(u'щ')));
    EXPECT_EQ(journal::read(c, s.id)->label.size(), journal::maxLabelLength);
    EXPECT_THROW(journal::setLabel(c, s.id, QString(journal::maxLabelLength + 1, QChar(u'щ'))), Error);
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
    journal::remove(c, {ids[0], ids[2]});
    EXPECT_EQ(count(QStringLiteral("journal")), 1);
    EXPECT_EQ(count(QStringLiteral("journal_result")), 2);
    EXPECT_EQ(count(QStringLiteral("journal_value")), 3);
    EXPECT_TRUE(journal::read(c, ids[1]).has_value());
}

TEST(JournalList, CsvQuotesWhatWouldSplitACell)
{
    journal::Summary s;
    s.when = QStringLiteral("01.02.2026 03:04:05");
    s.label = QStringLiteral("Цех; \"А\"\nвторой");
    s.pollutants = 3;
    const QByteArray csv = journal::listCsv({s});
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(csv.mid(3));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Дата и время;Метка;")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n01.02.2026 03:04:05;\"Цех; \"\"А\"\"\nвторой\";;;;;;3\r\n")));
}

TEST(JournalEntryOutputs, FileNamesCarryTheLabelAsAFileNameCanHoldIt)
{
    journal::Snapshot s;
    s.quarterly = true;
    s.quarter = QStringLiteral("2");
    s.year = QStringLiteral("2024");
    // Without a label the moment of the calculation tells the files apart from today's.
    s.when = QDateTime(QDate(2026, 12, 17), QTime(10, 15, 30));
    EXPECT_EQ(journal::reportFileName(s), QStringLiteral("Отчет дренолит 2кв. 2024г 17.12.2026 10-15-30.rtf"));
    s.label = QStringLiteral(" ООО \"Север\": цех 1/2 ");
    EXPECT_EQ(journal::reportFileName(s), QStringLiteral("Отчет дренолит 2кв. 2024г ООО _Север__ цех 1_2.rtf"));
    s.quarterly = false;
    s.label = QString(journal::maxLabelLength, QChar(u'я'));
    // Cut to the 255 bytes of a name: 117 letters of two bytes beside "Дренолит " and ".xml".
    EXPECT_EQ(journal::xmlFileName(s),
              QStringLiteral("Дренолит ") + QString(117, QChar(u'я')) + QStringLiteral(".xml"));
    // The PDF and the workbook take the label cut for the longest of their names.
    EXPECT_LE((QStringLiteral("Отчет дренолит") + journal::fileSuffix(s) + QStringLiteral(".xlsx")).toUtf8().size(),
              255);
}
