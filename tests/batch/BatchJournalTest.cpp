// --journal on a real database copy, with a journal that keeps its entries in a table of its own:
// every successful case is written as the input form's "OK" writes it, together with its entry,
// and a case whose entry fails leaves nothing behind.

#include "batch/BatchRun.h"
#include "batch/CaseResult.h"
#include "batch/Journal.h"
#include "calc/Calculation.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Statement.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace drenolit;

namespace {

// Expected values are Cyrillic, so literals are built from UTF-8 explicitly.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Writes each kept case into the test's own "kept" table through the Database the run passes in.
// The test later expects no row for the case whose keep throws.
class TableJournal final : public batch::Journal
{
public:
    void keep(Database& db, const batch::CaseResult& result, const calc::Outcome& outcome) override
    {
        Statement insert(db,
                         StatementDef{StatementId::SaveRecord,
                                      QStringLiteral("test"),
                                      QStringLiteral("keep"),
                                      false,
                                      QStringLiteral("insert into kept (label, kind, pollutants) values (:l, :k, :n)"),
                                      {{QStringLiteral("l"), ParamType::Text},
                                       {QStringLiteral("k"), ParamType::Text},
                                       {QStringLiteral("n"), ParamType::Integer}}});
        insert.setText(QStringLiteral("l"), result.label);
        insert.setText(QStringLiteral("k"), outcome.computedKind);
        // The number of results goes into pollutants: 11 for "второй" and 17 for "первый" in the
        // expectations below.
        insert.setInteger(QStringLiteral("n"), static_cast<int>(result.results.size()));
        insert.execute();
        // After its own row: the failure must take that row and the case's writes with it.
        if (result.label == u("отказ журнала"))
            throw Error(QStringLiteral("журнал переполнен"));
    }
};

// Opens a fresh Database on the copy for each call and returns each row as its cells joined by
// '|', so whole rows compare as strings.
QStringList rows(const test::TestDatabase& file, const QString& sql)
{
    ConnectionSettings settings;
    settings.database = file.path();
    Database db(settings);
    Statement s(db,
                StatementDef{StatementId::LoadRecord, QStringLiteral("test"), QStringLiteral("select"), true, sql, {}});
    s.open();
    QStringList out;
    for (int r = 0; r < s.rowCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < s.fieldCount(); ++f)
            cells << s.text(r, f);
        out << cells.join(u'|');
    }
    return out;
}

TEST(BatchJournal, KeepsExactlyTheCalculatedCasesEachWithItsWrites)
{
    test::TestDatabase file;
    ASSERT_TRUE(file.isValid());
    // exec returns an empty string on success; the table must exist before the run keeps anything.
    ASSERT_EQ(
        file.exec(QStringLiteral("create table kept (label varchar(100), kind varchar(250), pollutants integer)")),
        QString());
    const QString poultryResults =
        QStringLiteral("select c.subs_id, c.massa, c.PDS from Concentration c join objects o "
                       "on o.obj_id = c.obj_id where o.obj_name = 'Птицефабрика' order by 1");
    // Snapshot taken before the run, to show that the case whose journal entry fails leaves these
    // results unchanged.
    const QStringList poultryBefore = rows(file, poultryResults);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    QFile csv(input);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("case;obj_name;subj_name;S\n"
              "первый;Машиностроительное предприятие;Москва;3\n"
              "отказ формы;Нефтебаза;Москва;0,0\n"
              "отказ журнала;Птицефабрика;Казань;5\n"
              "второй;Нефтебаза;Уфа;2\n");
    csv.close();

    batch::Options options;
    options.database = file.path();
    options.input = input;
    options.journal = true;
    options.quiet = true;
    QBuffer in;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString messages;
    QTextStream err(&messages);
    // Every Database the run asks about gets a new TableJournal.
    const batch::JournalSource journal{[] { return true; }, [](Database&) { return std::make_unique<TableJournal>(); }};
    // Two of the four cases fail, so the run reports SomeRefused rather than success.
    EXPECT_EQ(batch::run(options, batch::Console{&in, &out, &err, false}, journal), batch::SomeRefused);

    // Ordered by label; only the two calculated cases have rows.
    EXPECT_EQ(rows(file, QStringLiteral("select label, kind, pollutants from kept order by label")),
              QStringList({u("второй|Нефтебаза|11"), u("первый|Машиностроительное предприятие|17")}));
    // Written as the form writes: the last calculated case is the calculation record.
    EXPECT_EQ(rows(file, QStringLiteral("select obj_name, subj_name from temp where id = 1")),
              QStringList({u("Нефтебаза|Уфа")}));
    EXPECT_EQ(rows(file, poultryResults), poultryBefore);

    EXPECT_TRUE(messages.contains(u("Строка 4 («отказ журнала»): Расчет не записан в журнал: журнал переполнен\n")))
        << messages.toStdString();
    // The output row keeps the label, leaves the result fields empty and ends with the problem and
    // its line number; the next check confirms no result values follow the label.
    EXPECT_TRUE(out.data().contains(
        u("отказ журнала;;;;;;;;;;;;;;;строка 4: Расчет не записан в журнал: журнал переполнен\n").toUtf8()));
    EXPECT_FALSE(out.data().contains(u("отказ журнала;0").toUtf8()));
}

} // namespace
