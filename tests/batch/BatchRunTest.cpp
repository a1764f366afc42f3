// drenolit-batch as scripts run it: exit codes and messages, the database file left as it was,
// the outputs, the input read from standard input, the reports named with the labels.

#include "BatchProcess.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <minizip/unzip.h>

using namespace drenolit;

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QByteArray twoCases = "case;obj_name;subj_name;S;Spall;Sp;mtv;q;Np\n"
                            "a;Машиностроительное предприятие;Новая Ладога;10;5;2;1000;1,2;100\n"
                            "b;Нефтебаза;Москва;12.5;5;2;0;1.2;50\n";

class BatchRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isValid());
        ASSERT_TRUE(work.isValid());
    }

    QString path(const QString& name) const { return work.filePath(name); }

    // Runs on the test's database copy with the input written to in.csv.
    test::BatchRun run(const QByteArray& input, QStringList arguments = {})
    {
        EXPECT_TRUE(test::writeFile(path(QStringLiteral("in.csv")), input));
        arguments.prepend(database.path());
        arguments.prepend(QStringLiteral("--database"));
        arguments << QStringLiteral("in.csv");
        return test::runBatch(arguments, work.path());
    }

    test::TestDatabase database;
    QTemporaryDir work;
};

TEST_F(BatchRunTest, ExitCodesAndMessages)
{
    struct Row final
    {
        const char* name;
        QByteArray input;      // written to in.csv
        QStringList arguments; // "{db}" stands for the database copy
        int exitCode;
        const char* message;
    };
    const QString db = QStringLiteral("{db}");
    const QStringList usual{QStringLiteral("--database"), db, QStringLiteral("in.csv")};
    const auto with = [&usual](const QStringList& more) { return QStringList(more) << usual; };
    const Row rows[] = {
        {"every case calculated", twoCases, usual, 0, "Рассчитано строк: 2 из 2."},
        {"an unknown city", "case;obj_name;subj_name\nx;Нефтебаза;Атлантида\n", usual, 1,
         "Строка 2 («x»): Неизвестный город «Атлантида». Такого города нет в базе данных. (столбец subj_name)\n"},
        {"an unknown kind", "obj_name\nЗавод\n", usual, 1, "Строка 2 («2»): Неизвестный тип предприятия «Завод»"},
        {"a line with too few values", "case;obj_name\nx;Нефтебаза\ny\n", usual, 1,
         "Строка 3 («3»): Строка не прочитана: в строке значений: 1, а столбцов в заголовке: 2\n"},
        {"a number with two commas", "case;obj_name;subj_name;S\nx;Нефтебаза;Москва;1,2,3\n", usual, 1,
         "Строка 2 («x»): «1,2,3»"},
        {"an empty file", "", usual, 2, "пуст: в нем нет строки заголовка"},
        {"commas for separators", "case,obj_name\nx,Нефтебаза\n", usual, 2, "столбцы разделены знаком «,»"},
        {"an unknown column", "case;obj_name;площадь\n", usual, 2, "неизвестный столбец «площадь»"},
        {"a missing input file",
         twoCases,
         {QStringLiteral("--database"), db, QStringLiteral("нет-такого.csv")},
         2,
         "Входной файл «нет-такого.csv» не найден."},
        {"a missing database",
         twoCases,
         {QStringLiteral("--database"), QStringLiteral("нет.fdb"), QStringLiteral("in.csv")},
         2,
         "Файл базы данных «нет.fdb» не найден."},
        {"a file that is no database",
         twoCases,
         {QStringLiteral("--database"), QStringLiteral("in.csv"), QStringLiteral("in.csv")},
         2,
         "Файл «in.csv» поврежден или не является базой данных программы."},
        {"an unknown option", twoCases, with({QStringLiteral("--fast")}), 2,
         "drenolit-batch: неизвестный параметр «--fast»\nСправка: drenolit-batch --help"},
        {"no input file", twoCases, {QStringLiteral("--database"), db}, 2, "не указан входной файл"},
        {"an output that cannot be made", twoCases, with({QStringLiteral("--csv"), QStringLiteral("нет/out.csv")}), 2,
         "Не удалось создать файл «нет/out.csv»"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(test::writeFile(path(QStringLiteral("in.csv")), row.input));
        QStringList arguments = row.arguments;
        arguments.replaceInStrings(db, database.path());
        const test::BatchRun result = test::runBatch(arguments, work.path());
        EXPECT_EQ(result.exitCode, row.exitCode);
        EXPECT_TRUE(result.err.contains(u(row.message))) << result.err.toStdString();
        if (row.exitCode == 2) {
            EXPECT_TRUE(result.out.isEmpty());
        }
    }
}

TEST_F(BatchRunTest, TheDatabaseFileStaysByteForByte)
{
    const QByteArray before = test::readFile(database.path());
    ASSERT_FALSE(before.isEmpty());
    QByteArray input = twoCases;
    input += "c;Нефтебаза;Москва;0,0;1;1;0;1;1\n";
    const test::BatchRun result =
        run(input, {QStringLiteral("--json"), QStringLiteral("out.json"), QStringLiteral("--xlsx"),
                    QStringLiteral("out.xlsx"), QStringLiteral("--reports"), QStringLiteral("reports")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(test::readFile(database.path()) == before);
}

// The rows of a query on the copy, each row's fields joined by '|', over a connection of the test's own.
QStringList rowsOf(const QString& databasePath, const QString& sql)
{
    const QString name = QStringLiteral("batch-journal-check");
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(databasePath);
        db.setUserName(QStringLiteral("SYSDBA"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.value(i).toString().trimmed();
            rows << fields.join(u'|');
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

TEST_F(BatchRunTest, JournalKeepsExactlyTheCalculatedCases)
{
    QByteArray input = twoCases;
    input += "c;Нефтебаза;Москва;0,0;1;1;0;1;1\n"; // refused: no area
    const test::BatchRun result = run(input, {QStringLiteral("--journal"), QStringLiteral("--quiet")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();

    EXPECT_EQ(rowsOf(database.path(), QStringLiteral("select label, obj_name from journal order by id")),
              (QStringList{QStringLiteral("a|Машиностроительное предприятие"), QStringLiteral("b|Нефтебаза")}));
    // The calculation record is the last case kept, as after the form's "OK".
    EXPECT_EQ(rowsOf(database.path(), QStringLiteral("select obj_name, subj_name from temp where id = 1")),
              QStringList{QStringLiteral("Нефтебаза|Москва")});
}

// The first worksheet's XML of a workbook.
QByteArray firstSheet(const QString& workbook)
{
    unzFile zip = unzOpen(workbook.toLocal8Bit().constData());
    if (!zip)
        return {};
    QByteArray xml;
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            xml.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return xml;
}

TEST_F(BatchRunTest, TheOutputsCarryTheSameCases)
{
    QByteArray input = twoCases;
    input += "c;Нефтебаза;Москва;0,0;1;1;0;1;1\n";
    const test::BatchRun toStdout = run(input);
    ASSERT_EQ(toStdout.exitCode, 1);
    const test::BatchRun toFiles =
        run(input, {QStringLiteral("--csv"), QStringLiteral("out.csv"), QStringLiteral("--json"),
                    QStringLiteral("out.json"), QStringLiteral("--xlsx"), QStringLiteral("out.xlsx")});
    ASSERT_EQ(toFiles.exitCode, 1);
    EXPECT_TRUE(toFiles.out.isEmpty());
    EXPECT_EQ(test::readFile(path(QStringLiteral("out.csv"))), toStdout.out);

    const QList<QByteArray> lines = toStdout.out.split('\n');
    EXPECT_EQ(lines.first(), "case;code;name;massa;PDS;d_massa;t_massa;p_massa;d_conc;t_conc;p_conc;Vd;Vt;Vp;V");
    EXPECT_EQ(lines.at(1), u("a;001;Взвешенные вещества;49,572;22,2132;25,092;21,42;3,06;2550;2550;2550;9840;8400;"
                             "1200;19440")
                               .toUtf8());
    EXPECT_EQ(lines.at(lines.size() - 2),
              u("c;;строка 4: Общая площадь территории должна быть больше нуля (столбец S);;;;;;;;;;;;").toUtf8());

    const QJsonArray cases = QJsonDocument::fromJson(test::readFile(path(QStringLiteral("out.json")))).array();
    ASSERT_EQ(cases.size(), 3);
    const QJsonObject first = cases.at(0).toObject();
    EXPECT_EQ(first[QStringLiteral("case")].toString(), u("a"));
    EXPECT_EQ(first[QStringLiteral("inputs")][QStringLiteral("subj")].toString(), u("Ленинградская область"));
    EXPECT_EQ(first[QStringLiteral("inputs")][QStringLiteral("Kq")].toString(), u("0,82"));
    EXPECT_EQ(first[QStringLiteral("volumes")][QStringLiteral("V")].toString(), u("19440"));
    EXPECT_EQ(first[QStringLiteral("results")][0][QStringLiteral("massa")].toString(), u("49,572"));
    EXPECT_EQ(first[QStringLiteral("results")].toArray().size(),
              std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("a;"); }));
    EXPECT_EQ(cases.at(2)[QStringLiteral("refusal")][QStringLiteral("columns")].toArray(), QJsonArray{u("S")});

    const QByteArray sheet = firstSheet(path(QStringLiteral("out.xlsx")));
    EXPECT_TRUE(sheet.contains(u("<t>Взвешенные вещества</t>").toUtf8())) << sheet.left(2000).toStdString();
    EXPECT_TRUE(sheet.contains("<v>49.572</v>"));
    EXPECT_TRUE(
        sheet.contains(u("<t>строка 4: Общая площадь территории должна быть больше нуля (столбец S)</t>").toUtf8()));
    EXPECT_EQ(sheet.count("<row "), lines.size() - 1); // the header and every line but the last break
}

TEST_F(BatchRunTest, StandardInputWithByteOrderMarkCrlfAndQuotesReadsAsThePlainFile)
{
    const test::BatchRun plain = run(twoCases);
    ASSERT_EQ(plain.exitCode, 0);
    QByteArray spreadsheet = "\xEF\xBB\xBF" + twoCases;
    spreadsheet.replace("\n", "\r\n");
    spreadsheet.replace("a;", "\"a\";");
    const test::BatchRun piped =
        test::runBatch({QStringLiteral("--database"), database.path(), QStringLiteral("-")}, work.path(), spreadsheet);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, plain.out);
}

TEST_F(BatchRunTest, ReportsAreNamedWithTheLabels)
{
    const QByteArray input = "case;obj_name;subj_name\n"
                             "A/1;Нефтебаза;Москва\n"
                             "Б;Нефтебаза;Казань\n"
                             "Б;Нефтебаза;Уфа\n"
                             "В;Нефтебаза;Атлантида\n" +
                             QString(300, u'Д').toUtf8() + ";Нефтебаза;Москва\n";
    ASSERT_EQ(run(input, {QStringLiteral("--reports"), QStringLiteral("Отчеты пакета")}).exitCode, 1);
    QStringList files = QDir(path(QStringLiteral("Отчеты пакета"))).entryList(QDir::Files);
    files.sort();
    // A label too long for a file name gives its first 100 characters.
    const QString longName = QString(100, u'Д');
    EXPECT_EQ(files, QStringList({u("A_1.rtf"), u("A_1.xml"), u("Б (строка 4).rtf"), u("Б (строка 4).xml"), u("Б.rtf"),
                                  u("Б.xml"), longName + u(".rtf"), longName + u(".xml")}));
    EXPECT_TRUE(test::readFile(path(u("Отчеты пакета/Б.xml"))) !=
                test::readFile(path(u("Отчеты пакета/Б (строка 4).xml"))));
}

TEST_F(BatchRunTest, HelpAndQuietness)
{
    const test::BatchRun help = test::runBatch({QStringLiteral("--help")}, work.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(help.out).contains(
        u("drenolit-batch [--database ФАЙЛ|сервер:путь] [--csv ФАЙЛ] [--xlsx ФАЙЛ] [--json ФАЙЛ]\n"
          "                 [--reports ПАПКА] [--summary ФАЙЛ] [--journal] [--quiet] ВХОД.csv")));

    // Not a terminal: no progress line; quiet: not even the total.
    const test::BatchRun loud = run(twoCases);
    EXPECT_FALSE(loud.err.contains(u'\r'));
    EXPECT_EQ(loud.err, u("Рассчитано строк: 2 из 2.\n"));
    EXPECT_EQ(run(twoCases, {QStringLiteral("--quiet")}).err, QString());
}

} // namespace
