// drenolit-batch as scripts run it: exit codes and messages, the database file left as it was,
// the outputs, the input read from standard input, the reports named with the labels.

#include "BatchProcess.h"
#include "store/ConnectionSettings.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

using namespace drenolit;

namespace {

// Turns a UTF-8 literal into a QString, so the Cyrillic expectations in this file compare as text
// and not as bytes.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Two cases that both calculate. Row a writes q as 1,2 and row b writes q as 1.2 with S 12.5, so
// both decimal separators are read. Several tests use it as their baseline input.
const QByteArray twoCases = "case;obj_name;subj_name;S;Spall;Sp;mtv;q;Np\n"
                            "a;Машиностроительное предприятие;Новая Ладога;10;5;2;1000;1,2;100\n"
                            "b;Нефтебаза;Москва;12.5;5;2;0;1.2;50\n";

// Each test gets a fresh TestDatabase copy and a QTemporaryDir. The QTemporaryDir is the working
// folder of every run, so relative output names land in it, and it is deleted with its contents
// when the fixture ends.
class BatchRunTest : public testing::Test
{
protected:
    // If the database copy or the work folder could not be made, the test stops before any run.
    void SetUp() override
    {
        ASSERT_TRUE(database.isValid());
        ASSERT_TRUE(work.isValid());
    }

    QString path(const QString& name) const { return work.filePath(name); }

    // Runs on the test's database copy with the input written to in.csv.
    test::BatchRun run(const QByteArray& input, QStringList arguments = {})
    {
        // in.csv is rewritten on every call, so consecutive runs in one test never see an earlier
        // input.
        EXPECT_TRUE(test::writeFile(path(QStringLiteral("in.csv")), input));
        // Prepending in reverse order puts --database <copy> first, the caller's options next and
        // the input name last. For example, {--quiet} becomes --database <copy> --quiet in.csv.
        arguments.prepend(database.path());
        arguments.prepend(QStringLiteral("--database"));
        arguments << QStringLiteral("in.csv");
        return test::runBatch(arguments, work.path());
    }

    test::TestDatabase database;
    QTemporaryDir work;
};

// Every row runs twice, with --jobs 1 and with --jobs 4, and must give the same code and message
// both times. Code 0 means all cases were calculated, 1 means some cases were refused, and 2 means
// the whole run was refused.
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
    // A placeholder for the copy's path. replaceInStrings substitutes it before each run, so the
    // table itself can stay constant.
    const QString db = QStringLiteral("{db}");
    const QStringList usual{QStringLiteral("--database"), db, QStringLiteral("in.csv")};
    // Puts extra options before the usual ones so that the input name stays last. For example,
    // with({--fast}) gives --fast --database {db} in.csv.
    const auto with = [&usual](const QStringList& more) { return QStringList(more) << usual; };
    // Messages are matched as substrings of standard error, so a row may name only the part that
    // identifies the error.
    const Row rows[] = {
        {"every case calculated", twoCases, usual, 0, "Рассчитано строк: 2 из 2."},
        {"an unknown city", "case;obj_name;subj_name\nx;Нефтебаза;Атлантида\n", usual, 1,
         "Строка 2 («x»): Неизвестный город «Атлантида». Такого города нет в базе данных. (столбец subj_name)\n"},
        {"an unknown kind", "obj_name\nЗавод\n", usual, 1, "Строка 2 («2»): Неизвестный тип предприятия «Завод»"},
        {"a line with too few values", "case;obj_name\nx;Нефтебаза\ny\n", usual, 1,
         "Строка 3 («3»): Строка не прочитана: в строке значений: 1, а столбцов в заголовке: 2\n"},
        {"a roof area larger than the territory", "case;obj_name;subj_name;S;Spall;Sp\nx;Нефтебаза;Москва;4,8;6;7\n",
         usual, 1,
         "Строка 2 («x»): Необходимо ввести корректные данные для расчета. Общая площадь водонепроницаемых покрытий "
         "больше общей площади территории. (столбцы Spall, S)\n"},
        {"a wet-cleaned area larger than the territory",
         "case;obj_name;subj_name;S;Spall;Sp\nx;Нефтебаза;Москва;4,8;1;4,81\n", usual, 1,
         "Строка 2 («x»): Необходимо ввести корректные данные для расчета. Площадь покрытий, подвергающихся мокрой "
         "уборке, больше общей площади территории. (столбцы Sp, S)\n"},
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
         "/нет/out.csv» не записан: папка"},
        {"a file saved by Russian Excel as plain CSV (windows-1251)",
         "case;obj_name\nx;\xCD\xE5\xF4\xF2\xE5\xE1\xE0\xE7\xE0\n", usual, 2,
         "не в кодировке UTF-8 (так бывает с файлом в кодировке windows-1251): сохраните его как «CSV UTF-8»."},
        {"a header and no case", "case;obj_name\n;\n", usual, 2, "нет расчетов: только строка заголовка."},
        {"an option given twice", twoCases, with({QStringLiteral("--json=a.json"), QStringLiteral("--json=b.json")}), 2,
         "параметр --json указан дважды"},
        {"a number with a thousands blank", "case;obj_name;subj_name;Spall\nx;Нефтебаза;Москва;1 000,5\n", usual, 1,
         "Строка 2 («x»): «1 000,5» не является числом (столбец Spall)\n"},
        {"a header over 1 MiB", QByteArray(3 << 20, 'c'), usual, 2,
         "не прочитана строка заголовка: строка длиннее 1 МиБ."},
    };
    // Several jobs open the database while the input is read: a wrong input, a database that does
    // not open, are told as by one job, before any output, and leave no copy of the database behind.
    const QString temporary = path(QStringLiteral("tmp"));
    // The folder must exist before the child processes inherit it as TMPDIR. Their database copies
    // then land where this test can count them.
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QByteArray systemTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toLocal8Bit());
    // Restores the caller's TMPDIR when the test ends, or unsets it if it was empty, so later
    // tests use the usual location.
    const auto restore = qScopeGuard([&systemTemporary] {
        if (systemTemporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", systemTemporary);
    });
    // The whole table runs once per job count, so a difference between one and four jobs shows up
    // row by row.
    for (const int jobs : {1, 4})
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", --jobs " << jobs);
            // in.csv is rewritten even for rows that name another input or database, so no row
            // depends on what the row before it wrote.
            ASSERT_TRUE(test::writeFile(path(QStringLiteral("in.csv")), row.input));
            QStringList arguments = row.arguments;
            // Only arguments that contain {db} change; all other arguments stay as they are.
            arguments.replaceInStrings(db, database.path());
            // Prepending --jobs N in reverse order places the pair in front of the row's own
            // options.
            arguments.prepend(QString::number(jobs));
            arguments.prepend(QStringLiteral("--jobs"));
            const test::BatchRun result = test::runBatch(arguments, work.path());
            EXPECT_EQ(result.exitCode, row.exitCode);
            // left(2000) keeps the printed failure readable.
            EXPECT_TRUE(result.err.contains(u(row.message))) << result.err.left(2000).toStdString();
            // Catches input echoed into a message. The 3 MiB header row would far exceed this
            // bound.
            EXPECT_LT(result.err.size(), 2000); // never the input echoed
            // No drenolit-batch-* folder may remain in TMPDIR after any outcome, including
            // whole-run refusals.
            EXPECT_EQ(QDir(temporary).entryList({QStringLiteral("drenolit-batch-*")}, QDir::Dirs), QStringList());
            // A whole-run refusal prints nothing to standard output. Runs that refuse only some
            // cases still print their CSV.
            if (row.exitCode == 2) {
                EXPECT_TRUE(result.out.isEmpty());
            }
        }
}

TEST_F(BatchRunTest, TheDatabaseFileStaysByteForByte)
{
    // A byte snapshot taken before the run. The run then adds a refused case and asks for every
    // output kind, and the file must still compare equal afterwards.
    const QByteArray before = test::readFile(database.path());
    ASSERT_FALSE(before.isEmpty());
    QByteArray input = twoCases;
    // S 0,0 makes case c refused, which is why exit code 1 is expected and not 0.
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
    // A named connection leaves the default connection alone. The QSqlDatabase and QSqlQuery
    // objects die with the inner block before removeDatabase, as Qt needs no live handles when a
    // connection is removed.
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
            // Values are trimmed so that blank padding of fixed-width columns does not affect the
            // comparison.
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.value(i).toString().trimmed();
            // For example, label a and name X give "a|X".
            rows << fields.join(u'|');
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// With --journal the run writes into the database file itself. Only a and b are calculated, so
// only they may appear in the journal.
TEST_F(BatchRunTest, JournalKeepsExactlyTheCalculatedCases)
{
    QByteArray input = twoCases;
    input += "c;Нефтебаза;Москва;0,0;1;1;0;1;1\n"; // refused: no area
    const test::BatchRun result = run(input, {QStringLiteral("--journal"), QStringLiteral("--quiet")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();

    // Ordering by id checks that the kept entries follow the input order.
    EXPECT_EQ(rowsOf(database.path(), QStringLiteral("select label, obj_name from journal order by id")),
              (QStringList{QStringLiteral("a|Машиностроительное предприятие"), QStringLiteral("b|Нефтебаза")}));
    // The calculation record is the last case kept, as after the form's "OK".
    EXPECT_EQ(rowsOf(database.path(), QStringLiteral("select obj_name, subj_name from temp where id = 1")),
              QStringList{QStringLiteral("Нефтебаза|Москва")});
}

// A file of the first delivered version, which knows nothing of versions: the batch upgrades what
// it calculates on (its copy, or the file itself with --journal) and writes there as the program
// does, the version check of the upgraded file passed.
TEST_F(BatchRunTest, AFileOfTheFirstVersionCalculates)
{
    // fileChanged tells whether the run may write the file. Without --journal the run works on a
    // copy, so the file must stay unchanged byte for byte.
    const struct
    {
        const char* name;
        QStringList arguments;
        bool fileChanged;
    } cases[] = {
        {"on its copy", {QStringLiteral("--quiet")}, false},
        {"on the file itself, with the journal", {QStringLiteral("--journal"), QStringLiteral("--quiet")}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::copy does not overwrite an existing file, so the fixture's copy is removed first.
        ASSERT_TRUE(QFile::remove(database.path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DRENOLIT_PREVIOUS_DATABASE), database.path()));
        // Owner read and write are set explicitly, so the --journal case can open the file for
        // writing whatever permissions the copy received.
        QFile::setPermissions(database.path(), QFile::ReadOwner | QFile::WriteOwner);
        // Compared after the run only in the case where the file must not change.
        const QByteArray before = test::readFile(database.path());
        const test::BatchRun result = run(twoCases, c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        if (c.fileChanged) {
            EXPECT_EQ(rowsOf(database.path(), QStringLiteral("select obj_name, subj_name from temp where id = 1")),
                      QStringList{QStringLiteral("Нефтебаза|Москва")});
            EXPECT_EQ(rowsOf(database.path(), QStringLiteral("select count(*) from journal")),
                      QStringList{QStringLiteral("2")});
        } else {
            EXPECT_TRUE(test::readFile(database.path()) == before);
        }
    }
}

// The first worksheet's XML of a workbook.
QByteArray firstSheet(const QString& workbook)
{
    // Reads a workbook with minizip. A missing file, or a file that is not a zip, gives an empty
    // array, so a comparison against another sheet fails visibly.
    unzFile zip = unzOpen(workbook.toLocal8Bit().constData());
    if (!zip)
        return {};
    QByteArray xml;
    // The third argument 1 asks for a case-sensitive name match. If the part is missing, the
    // result stays empty but the archive is still closed.
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        // Reads in 64 KiB pieces until the call returns 0 at the end or a negative error code.
        // Whatever was read before an error is kept.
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
    // With no output options the CSV goes to standard output. This run is the reference that the
    // file outputs are checked against.
    const test::BatchRun toStdout = run(input);
    ASSERT_EQ(toStdout.exitCode, 1);
    const test::BatchRun toFiles =
        run(input, {QStringLiteral("--csv"), QStringLiteral("out.csv"), QStringLiteral("--json"),
                    QStringLiteral("out.json"), QStringLiteral("--xlsx"), QStringLiteral("out.xlsx")});
    ASSERT_EQ(toFiles.exitCode, 1);
    // When every output goes to a file, nothing is left on standard output.
    EXPECT_TRUE(toFiles.out.isEmpty());
    // A file named .csv starts with the byte-order mark Russian Excel needs; standard output does not.
    EXPECT_EQ(test::readFile(path(QStringLiteral("out.csv"))), "\xEF\xBB\xBF" + toStdout.out);

    // The output ends with '\n', so split leaves an empty last item. That is why the last case
    // line is lines.size() - 2.
    const QList<QByteArray> lines = toStdout.out.split('\n');
    EXPECT_EQ(lines.first(), "case;code;name;massa;PDS;d_massa;t_massa;p_massa;d_conc;t_conc;p_conc;Vd;Vt;Vp;V;status");
    // The first pollutant line of case a. Vd, Vt and Vp add up to V: 9840 + 8400 + 1200 = 19440.
    EXPECT_EQ(lines.at(1), u("a;001;Взвешенные вещества;49,572;22,2132;25,092;21,42;3,06;2550;2550;2550;9840;8400;"
                             "1200;19440;ok")
                               .toUtf8());
    EXPECT_EQ(lines.at(lines.size() - 2),
              u("c;;;;;;;;;;;;;;;строка 4: Общая площадь территории должна быть больше нуля (столбец S)").toUtf8());

    const QJsonArray cases = QJsonDocument::fromJson(test::readFile(path(QStringLiteral("out.json")))).array();
    ASSERT_EQ(cases.size(), 3);
    const QJsonObject first = cases.at(0).toObject();
    EXPECT_EQ(first[QStringLiteral("case")].toString(), u("a"));
    // The JSON inputs carry derived values: the region found for the city, and Kq as text with a
    // decimal comma.
    EXPECT_EQ(first[QStringLiteral("inputs")][QStringLiteral("subj")].toString(), u("Ленинградская область"));
    EXPECT_EQ(first[QStringLiteral("inputs")][QStringLiteral("Kq")].toString(), u("0,82"));
    EXPECT_EQ(first[QStringLiteral("volumes")][QStringLiteral("V")].toString(), u("19440"));
    EXPECT_EQ(first[QStringLiteral("results")][0][QStringLiteral("massa")].toString(), u("49,572"));
    // Case a has one JSON result per CSV line that starts with "a;".
    EXPECT_EQ(first[QStringLiteral("results")].toArray().size(),
              std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("a;"); }));
    // The refusal names the column S and the check code, matching the CSV's "(столбец S)".
    EXPECT_EQ(cases.at(2)[QStringLiteral("refusal")][QStringLiteral("columns")].toArray(), QJsonArray{u("S")});
    EXPECT_EQ(cases.at(2)[QStringLiteral("refusal")][QStringLiteral("code")].toString(), u("form-check"));
    EXPECT_EQ(cases.at(2)[QStringLiteral("status")].toString(), u("refused"));
    EXPECT_EQ(first[QStringLiteral("status")].toString(), u("ok"));

    const QByteArray sheet = firstSheet(path(QStringLiteral("out.xlsx")));
    EXPECT_TRUE(sheet.contains(u("<t>Взвешенные вещества</t>").toUtf8())) << sheet.left(2000).toStdString();
    // The sheet stores the mass as a numeric cell with a decimal point, while the CSV writes
    // 49,572.
    EXPECT_TRUE(sheet.contains("<v>49.572</v>"));
    EXPECT_TRUE(
        sheet.contains(u("<t>строка 4: Общая площадь территории должна быть больше нуля (столбец S)</t>").toUtf8()));
    // lines holds one extra empty item from the trailing newline, so lines.size() - 1 counts the
    // header plus every case line, one sheet row each.
    EXPECT_EQ(sheet.count("<row "), lines.size() - 1); // the header and every line but the last break
}

// 764,015175 m3 is a little below the half as a double; in double precision it rounds up, as the
// form's boxes show it.
TEST_F(BatchRunTest, VolumesAtADecimalHalfRoundAsTheFormRoundsThem)
{
    const test::BatchRun result = run("case;obj_name;subj_name;S;Spall;Sp;mtv;q;Np\n"
                                      "h;Нефтебаза;Москва;1;1;0,48741;0;1,9;165\n");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // trimmed drops the final newline, so no empty item is split off.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_GT(lines.size(), 1);
    // Column 13, counting from 0, is Vp in the header. Every pollutant line repeats the case's
    // volumes, so each line is checked.
    for (const QByteArray& line : lines.mid(1))
        EXPECT_EQ(line.split(';').at(13), "764,01518") << line.toStdString();
}

TEST_F(BatchRunTest, StandardInputWithByteOrderMarkCrlfAndQuotesReadsAsThePlainFile)
{
    const test::BatchRun plain = run(twoCases);
    ASSERT_EQ(plain.exitCode, 0);
    // The byte-order mark is added in front, every \n becomes \r\n, and label a is quoted, as a
    // spreadsheet export would write them.
    QByteArray spreadsheet = "\xEF\xBB\xBF" + twoCases;
    spreadsheet.replace("\n", "\r\n");
    spreadsheet.replace("a;", "\"a\";");
    const test::BatchRun piped =
        test::runBatch({QStringLiteral("--database"), database.path(), QStringLiteral("-")}, work.path(), spreadsheet);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // The piped spreadsheet form must give exactly the bytes that the plain file gives.
    EXPECT_EQ(piped.out, plain.out);
}

TEST_F(BatchRunTest, ReportsAreNamedWithTheLabels)
{
    // A/1 contains a slash that a file name cannot hold, Б appears twice, В has an unknown city,
    // and the last label is 300 two-byte letters.
    const QByteArray input = "case;obj_name;subj_name\n"
                             "A/1;Нефтебаза;Москва\n"
                             "Б;Нефтебаза;Казань\n"
                             "Б;Нефтебаза;Уфа\n"
                             "В;Нефтебаза;Атлантида\n" +
                             QString(300, u'Д').toUtf8() + ";Нефтебаза;Москва\n";
    // Exit code 1 comes from В's refusal, and no report files for В appear in the expected list.
    ASSERT_EQ(run(input, {QStringLiteral("--reports"), QStringLiteral("Отчеты пакета")}).exitCode, 1);
    QStringList files = QDir(path(QStringLiteral("Отчеты пакета"))).entryList(QDir::Files);
    // Sorted so that the comparison does not depend on the directory's listing order.
    files.sort();
    // A label too long for a file name is cut to what 255 bytes hold beside " (строка N)" and the
    // extension: 112 Cyrillic letters of 2 bytes.
    const QString longName = QString(112, u'Д');
    // A/1 becomes A_1. The second Б gets " (строка 4)", its input line counting the header. Each
    // calculated case gives one .rtf and one .xml.
    EXPECT_EQ(files, QStringList({u("A_1.rtf"), u("A_1.xml"), u("Б (строка 4).rtf"), u("Б (строка 4).xml"), u("Б.rtf"),
                                  u("Б.xml"), longName + u(".rtf"), longName + u(".xml")}));
    // The two Б reports (Казань and Уфа) differ, so the second report did not overwrite the first.
    EXPECT_TRUE(test::readFile(path(u("Отчеты пакета/Б.xml"))) !=
                test::readFile(path(u("Отчеты пакета/Б (строка 4).xml"))));
}

TEST_F(BatchRunTest, HelpAndQuietness)
{
    // --help needs neither a database nor an input, and exits with 0.
    const test::BatchRun help = test::runBatch({QStringLiteral("--help")}, work.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(help.out).contains(
        u("drenolit-batch [--database ФАЙЛ|сервер:путь] [--csv ФАЙЛ] [--xlsx ФАЙЛ] [--json ФАЙЛ]\n"
          "                 [--reports ПАПКА] [--summary ФАЙЛ] [--journal] [--quiet] [--bom] [--partial]\n"
          "                 [--jobs N] ВХОД.csv|ВХОД.json|-")));
    const test::BatchRun version = test::runBatch({QStringLiteral("--version")}, work.path());
    EXPECT_EQ(version.exitCode, 0);
    // Only the major version prefix is fixed, so the test holds across minor versions.
    EXPECT_TRUE(version.out.startsWith("drenolit-batch 1.")) << version.out.toStdString();

    // Not a terminal: no progress line; quiet: not even the total.
    const test::BatchRun loud = run(twoCases);
    // Standard error is a pipe here, so no carriage-return progress line is drawn and only the
    // total is printed.
    EXPECT_FALSE(loud.err.contains(u'\r'));
    EXPECT_EQ(loud.err, u("Рассчитано строк: 2 из 2.\n"));
    // --quiet suppresses even the total, leaving standard error empty on success.
    EXPECT_EQ(run(twoCases, {QStringLiteral("--quiet")}).err, QString());
}

} // namespace

namespace {

// A CSV file as Python's csv module reads it (the byte-order mark taken off as Excel does).
QList<QStringList> csvRows(const QString& file)
{
    // Python's csv reader parses the output independently of the program, and utf-8-sig drops the
    // byte-order mark. If python cannot run, the parsed JSON is empty and so is the result.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                  file});
    // Waits with Qt's default timeout of 30 seconds.
    python.waitForFinished();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

// Cases enough for a run to be stopped in the middle.
QByteArray manyCases(int count)
{
    // Rows are labelled c0, c1 and so on. S cycles from 1 to 50: c0 has 1, c49 has 50, and c50 has
    // 1 again.
    QByteArray text = "case;obj_name;subj_name;S\n";
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("c%1;Нефтебаза;Москва;%2\n").arg(i).arg(1 + i % 50).toUtf8();
    return text;
}

// drenolit-batch started with a temporary folder of its own, to be signalled while it runs.
class Started final
{
public:
    // The child gets the system environment with only TMPDIR replaced, so its database copy lands
    // where copies() looks.
    Started(const QStringList& arguments, const QString& folder, const QString& temporary) : m_temporary(temporary)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(folder);
        m_process.start(QStringLiteral(DRENOLIT_BATCH_EXECUTABLE), arguments);
        // If the process does not start, calculating() finds it not running and reports the
        // failure.
        m_process.waitForStarted();
    }

    // Waits until the run calculates: its reports appear in the folder one case after another.
    bool calculating(const QString& reports)
    {
        // Polls every 20 ms until six report files exist (three cases, one .rtf and one .xml
        // each), the process ends, or 60 s pass.
        QElapsedTimer timer;
        timer.start();
        while (QDir(reports).entryList(QDir::Files).size() < 6 && timer.elapsed() < 60000 &&
               m_process.state() == QProcess::Running)
            QThread::msleep(20);
        // If the process ended before reaching that point, its standard error and exit code are
        // added to the failure.
        const bool running = m_process.state() == QProcess::Running;
        if (!running)
            ADD_FAILURE() << m_process.readAllStandardError().toStdString() << " " << m_process.exitCode();
        return running;
    }

    // The database copies in the temporary folder; the engine's lock folder of the user stays there.
    QStringList copies() const
    {
        // Only folders matching drenolit-batch-* count, so other folders in TMPDIR are ignored.
        return QDir(m_temporary).entryList({QStringLiteral("drenolit-batch-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Used with ::kill to send a signal to the running child.
    qint64 pid() const { return m_process.processId(); }
    QProcess& process() { return m_process; }

private:
    QString m_temporary;
    QProcess m_process;
};

TEST_F(BatchRunTest, StrayQuotesKeepTheCasesApart)
{
    const test::BatchRun result = run("case;obj_name;subj_name\n"
                                      "Труба 5\";Нефтебаза;Москва\n"
                                      "Труба 8\";Нефтебаза;Москва\n"
                                      "\"Труба 10;Нефтебаза;Москва\n"
                                      "Труба 12;Нефтебаза;Москва\n",
                                      {QStringLiteral("--csv"), QStringLiteral("out.csv")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u("Строка 4 («4»): Строка не прочитана: кавычка в начале значения не закрыта\n")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u("Рассчитано строк: 3 из 4.")));
    QStringList labels;
    // mid(1) skips the header. Each case has one line per pollutant, so labels are collected once
    // each, in order.
    for (const QStringList& row : csvRows(path(QStringLiteral("out.csv"))).mid(1)) {
        if (!labels.contains(row.first()))
            labels << row.first();
    }
    EXPECT_EQ(labels, QStringList({u("Труба 5\""), u("Труба 8\""), u("4"), u("Труба 12")}));
}

TEST_F(BatchRunTest, EveryCalculatedCaseHasItsLineAndStatus)
{
    // A non-industrial kind whose grid shows no pollutant still has its volumes.
    const test::BatchRun result = run("case;obj_name;subj_name\n"
                                      "road;Автомобильные дороги и магистрали;Москва\n"
                                      "x;Нефтебаза;Атлантида\n",
                                      {QStringLiteral("--csv"), QStringLiteral("out.csv")});
    EXPECT_EQ(result.exitCode, 1);
    const QList<QStringList> rows = csvRows(path(QStringLiteral("out.csv")));
    // The header, one line for road, and one refusal line for x.
    ASSERT_EQ(rows.size(), 3);
    // The road case has empty pollutant columns and then its volumes: 1757,25 + 1120 + 0 =
    // 2877,25.
    EXPECT_EQ(rows.at(1), QStringList({u("road"),
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       u("1757,25"),
                                       u("1120"),
                                       u("0"),
                                       u("2877,25"),
                                       u("ok")}));
    EXPECT_EQ(rows.at(2).last(),
              u("строка 3: Неизвестный город «Атлантида». Такого города нет в базе данных. (столбец subj_name)"));
}

TEST_F(BatchRunTest, SignalsStopTheRunWithoutCommittingItAsComplete)
{
    // 100000 cases keep the run going long enough to be signalled in the middle.
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("many.csv")), manyCases(100000)));
    const struct
    {
        int signal;
        int exitCode;
        bool partial;
        int jobs;
    } rows[] = {{SIGINT, 130, false, 1}, {SIGTERM, 143, false, 1}, {SIGHUP, 129, false, 1}, {SIGTERM, 143, true, 1},
                {SIGINT, 130, false, 4}, {SIGHUP, 129, false, 4},  {SIGTERM, 143, true, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.signal << " --jobs " << row.jobs);
        // out.csv is seeded with "earlier\n", so a run stopped without --partial can be shown to
        // leave it untouched.
        ASSERT_TRUE(test::writeFile(path(QStringLiteral("out.csv")), "earlier\n"));
        // Each row has its own temporary and report folders, so calculating() and copies() see
        // only this run's files.
        const QString temporary = path(QStringLiteral("tmp-%1-%2").arg(row.signal).arg(row.jobs));
        ASSERT_TRUE(QDir().mkpath(temporary));
        const QString reports = path(QStringLiteral("reports-%1-%2-%3").arg(row.signal).arg(row.partial).arg(row.jobs));
        QStringList arguments{
            QStringLiteral("--database"), database.path(), QStringLiteral("--csv"),  QStringLiteral("out.csv"),
            QStringLiteral("--reports"),  reports,         QStringLiteral("--jobs"), QString::number(row.jobs),
            QStringLiteral("many.csv")};
        if (row.partial)
            arguments.prepend(QStringLiteral("--partial"));
        Started batch(arguments, work.path(), temporary);
        // Waiting until reports appear makes sure the signal arrives while cases are being
        // calculated.
        ASSERT_TRUE(batch.calculating(reports));
        ::kill(static_cast<pid_t>(batch.pid()), row.signal);
        // Promptly: well before the hundred thousand cases could end.
        ASSERT_TRUE(batch.process().waitForFinished(5000));
        // NormalExit shows that the program handles the signal and exits with a code, rather than
        // being killed by it.
        EXPECT_EQ(batch.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(batch.process().exitCode(), row.exitCode);
        EXPECT_EQ(batch.copies(), QStringList());
        const QString err = QString::fromUtf8(batch.process().readAllStandardError());
        // Without --partial the earlier output must stay, and standard error must say that nothing
        // was written.
        if (!row.partial) {
            EXPECT_EQ(test::readFile(path(QStringLiteral("out.csv"))), "earlier\n");
            EXPECT_TRUE(err.contains(u("результаты не записаны"))) << err.toStdString();
            continue;
        }
        // What was finished, whole and from the first line on: every case with its 11 pollutants.
        EXPECT_TRUE(err.contains(u("результаты неполные"))) << err.toStdString();
        const QList<QStringList> rows = csvRows(path(QStringLiteral("out.csv")));
        ASSERT_GT(rows.size(), 11);
        // Every finished case has 11 lines. For example, 34 rows leave 33 lines, which is 3 cases,
        // and the last label is c2.
        EXPECT_EQ((rows.size() - 1) % 11, 0);
        EXPECT_EQ(rows.last().first(), QStringLiteral("c%1").arg((rows.size() - 1) / 11 - 1));
        // Only fully calculated cases are written, so every status is ok.
        EXPECT_TRUE(std::all_of(rows.begin() + 1, rows.end(), [](const QStringList& r) { return r.last() == u"ok"; }));
    }
}

TEST_F(BatchRunTest, AnInterruptedJournalRunKeepsEveryFinishedCaseWhole)
{
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("many.csv")), manyCases(20000)));
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE(jobs);
        // A separate database for each job count, because --journal writes into it and entries
        // must not mix.
        test::TestDatabase journalled;
        ASSERT_TRUE(journalled.isValid());
        const QString temporary = path(QStringLiteral("tmp-%1").arg(jobs));
        const QString reports = path(QStringLiteral("reports-%1").arg(jobs));
        ASSERT_TRUE(QDir().mkpath(temporary));
        Started batch({QStringLiteral("--database"), journalled.path(), QStringLiteral("--journal"),
                       QStringLiteral("--jobs"), QString::number(jobs), QStringLiteral("--csv"),
                       QStringLiteral("out.csv"), QStringLiteral("--reports"), reports, QStringLiteral("many.csv")},
                      work.path(), temporary);
        ASSERT_TRUE(batch.calculating(reports));
        ::kill(static_cast<pid_t>(batch.pid()), SIGTERM);
        ASSERT_TRUE(batch.process().waitForFinished(5000));
        EXPECT_EQ(batch.process().exitCode(), 143);
        // Each journal entry's label with the count of its stored results, for example "c0|11".
        QStringList entries =
            rowsOf(journalled.path(), QStringLiteral("select j.label, (select count(*) from journal_result r where "
                                                     "r.entry_id = j.id) from journal j order by j.id"));
        ASSERT_FALSE(entries.isEmpty());
        // Parallel jobs keep their cases in the order they finish: each case once and whole.
        if (jobs > 1) {
            // Sorts by the number after "c", so c2 comes before c10 as it would not in text order.
            std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
                return a.section(u'|', 0, 0).mid(1).toInt() < b.section(u'|', 0, 0).mid(1).toInt();
            });
            // removeDuplicates returns how many items it removed, so 0 means no case was kept
            // twice.
            EXPECT_EQ(entries.removeDuplicates(), 0);
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // With one job the entries are the first cases in order with no gap: entry i is ci
            // with 11 results.
            if (jobs == 1)
                EXPECT_EQ(entries.at(i), QStringLiteral("c%1|11").arg(i));
            else
                EXPECT_TRUE(entries.at(i).endsWith(u"|11")) << entries.at(i).toStdString();
        }
    }
}

// Several jobs give the outputs of one, byte for byte: refusals of every sort, quarters, kinds
// with and without pollutants, labels repeated (report names), enough lines for every job.
TEST_F(BatchRunTest, ParallelJobsGiveTheOutputsOfOneJob)
{
    QByteArray input = "case;obj_name;subj_name;S;Quarterly;quarter\n";
    // Each pass adds seven lines: an industrial case, a quarterly case with quarter 1 to 4, the
    // road labelled дорога, S 0, an unknown city, quarter 5, and a quoted character inside S.
    for (int i = 0; i < 30; ++i) {
        const QByteArray n = QByteArray::number(i);
        input +=
            "m" + n + u(";Машиностроительное предприятие;Москва;").toUtf8() + QByteArray::number(1 + i % 7) + ";0;\n";
        input += "q" + n + u(";Нефтебаза;Казань;3;1;").toUtf8() + QByteArray::number(1 + i % 4) + "\n";
        input += u("дорога;Автомобильные дороги и магистрали;Уфа;5;0;\n").toUtf8();
        input += "s" + n + u(";Нефтебаза;Москва;0;0;\n").toUtf8();
        input += "c" + n + u(";Нефтебаза;Атлантида;1;0;\n").toUtf8();
        input += "k" + n + u(";Нефтебаза;Москва;2;1;5\n").toUtf8();
        input += "t" + n + u(";Нефтебаза;Москва;1\"0;0;\n").toUtf8();
    }
    // A final line with an unclosed opening quote adds the read-error refusal.
    input += u("\"открыта;Нефтебаза;Москва;1;0;\n").toUtf8();
    struct Outputs final
    {
        test::BatchRun run;
        QByteArray csv, json, sheet;
        QMap<QString, QByteArray> reports;
    };
    // Each job count writes into its own folder, so the two runs' files can be compared side by
    // side.
    const auto outputs = [&](int jobs) {
        const QString folder = QStringLiteral("jobs-%1").arg(jobs);
        EXPECT_TRUE(QDir(work.path()).mkpath(folder));
        Outputs o;
        o.run = run(input, {QStringLiteral("--jobs"), QString::number(jobs), QStringLiteral("--csv"),
                            folder + QStringLiteral("/out.csv"), QStringLiteral("--json"),
                            folder + QStringLiteral("/out.json"), QStringLiteral("--xlsx"),
                            folder + QStringLiteral("/out.xlsx"), QStringLiteral("--reports"),
                            folder + QStringLiteral("/reports")});
        o.csv = test::readFile(path(folder + QStringLiteral("/out.csv")));
        o.json = test::readFile(path(folder + QStringLiteral("/out.json")));
        o.sheet = firstSheet(path(folder + QStringLiteral("/out.xlsx")));
        const QDir reports(path(folder + QStringLiteral("/reports")));
        for (const QString& file : reports.entryList(QDir::Files))
            o.reports[file] = test::readFile(reports.filePath(file));
        return o;
    };
    const Outputs one = outputs(1);
    ASSERT_EQ(one.run.exitCode, 1) << one.run.err.toStdString();
    // The fixture shows what it is meant to: calculated cases, refusals of each kind, reports.
    for (const char* expected : {";ok", "(столбец S)", "Атлантида", "(столбец quarter)", "не является числом",
                                 "кавычка в начале значения не закрыта"})
        EXPECT_TRUE(one.csv.contains(expected)) << expected;
    EXPECT_TRUE(one.reports.contains(u("дорога (строка 11).rtf")));
    const Outputs four = outputs(4);
    EXPECT_EQ(four.run.exitCode, one.run.exitCode);
    // Standard error must match too, so messages come out in input order even with four jobs.
    EXPECT_EQ(four.run.err, one.run.err);
    EXPECT_EQ(four.csv, one.csv);
    EXPECT_EQ(four.json, one.json);
    EXPECT_EQ(four.sheet, one.sheet);
    EXPECT_EQ(four.reports.keys(), one.reports.keys());
    // Compares the contents of every report, not only their names.
    EXPECT_TRUE(four.reports == one.reports);
}

// SIGKILL cannot be handled, so the killed run leaves its copy behind. The next run, given the
// same TMPDIR, must remove it.
TEST_F(BatchRunTest, ACopyLeftByAKilledRunIsRemovedByTheNextRun)
{
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("many.csv")), manyCases(100000)));
    const QString temporary = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    {
        Started killed({QStringLiteral("--database"), database.path(), QStringLiteral("--reports"),
                        QStringLiteral("reports"), QStringLiteral("many.csv")},
                       work.path(), temporary);
        ASSERT_TRUE(killed.calculating(path(QStringLiteral("reports"))));
        ::kill(static_cast<pid_t>(killed.pid()), SIGKILL);
        ASSERT_TRUE(killed.process().waitForFinished(5000));
        // Exactly one copy is left by the killed run.
        EXPECT_EQ(killed.copies().size(), 1);
    }
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("in.csv")), twoCases));
    // The next run calculates twoCases normally and leaves no copy folder, neither its own nor the
    // old one.
    Started next({QStringLiteral("--database"), database.path(), QStringLiteral("in.csv")}, work.path(), temporary);
    ASSERT_TRUE(next.process().waitForFinished(60000));
    EXPECT_EQ(next.process().exitCode(), 0);
    EXPECT_EQ(next.copies(), QStringList());
}

TEST_F(BatchRunTest, OutputsToStandardOutputPipesAndDevices)
{
    const QByteArray expected = run(twoCases).out;
    ASSERT_FALSE(expected.isEmpty());

    // "-" is the standard output, not a file named "-".
    EXPECT_EQ(run(twoCases, {QStringLiteral("--csv"), QStringLiteral("-")}).out, expected);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("-"))));

    // /dev/stdout, a pipe here, written in place.
    const test::BatchRun json = run(twoCases, {QStringLiteral("--json"), QStringLiteral("/dev/stdout"),
                                               QStringLiteral("--csv"), QStringLiteral("out.csv")});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array().size(), 2);

    // A named pipe stays a pipe, and its reader gets the CSV.
    const QString fifo = path(QStringLiteral("results.fifo"));
    // Mode 0600 lets only the owner use the pipe. The call must return 0 for the rest of the test
    // to mean anything.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("in.csv")), twoCases));
    // The writer is started before the pipe is opened for reading, because opening a FIFO for
    // reading blocks until a writer opens it.
    QProcess batch;
    batch.setWorkingDirectory(work.path());
    batch.start(QStringLiteral(DRENOLIT_BATCH_EXECUTABLE), {QStringLiteral("--database"), database.path(),
                                                            QStringLiteral("--csv"), fifo, QStringLiteral("in.csv")});
    QFile reader(fifo);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // readAll returns once the writer closes the pipe, and what it read must equal the plain CSV.
    EXPECT_EQ(reader.readAll(), expected);
    ASSERT_TRUE(batch.waitForFinished(60000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    struct stat info
    {
    };
    // A stat after the run shows the path is still a FIFO and was not replaced by a regular file.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(BatchRunTest, AReportThatCannotBeWrittenIsThatCasesRefusalOnly)
{
    // Labels whose names are over the file system's 255 bytes: cut by bytes, never inside a
    // character (four-byte emoji are two UTF-16 units each).
    const QString cjk = QString(90, QChar(0x6F22));
    // 100 four-byte characters is 400 bytes. The expected cut is 56 characters, which is 224
    // bytes, or 112 UTF-16 units, hence left(2 * 56).
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100);
    // A directory named B.rtf occupies the path of B's report, so only that case's report fails to
    // write.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("reports/B.rtf"))));
    const QByteArray input = "case;obj_name;subj_name\nA;Нефтебаза;Москва\nB;Нефтебаза;Москва\n" + cjk.toUtf8() +
                             ";Нефтебаза;Москва\n" + emoji.toUtf8() + ";Нефтебаза;Москва\n";
    const test::BatchRun result =
        run(input, {QStringLiteral("--reports"), QStringLiteral("reports"), QStringLiteral("--csv"),
                    QStringLiteral("out.csv"), QStringLiteral("--json"), QStringLiteral("out.json")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u("Строка 3 («B»): отчет не записан: "))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u("B.rtf"))) << result.err.toStdString();
    // B counts as not calculated, leaving 3 of 4.
    EXPECT_TRUE(result.err.contains(u("Рассчитано строк: 3 из 4.")));

    QStringList files = QDir(path(QStringLiteral("reports"))).entryList(QDir::Files);
    files.sort();
    QStringList expected{u("A.rtf"),
                         u("A.xml"),
                         cjk.left(75) + u(".rtf"),
                         cjk.left(75) + u(".xml"),
                         emoji.left(2 * 56) + u(".rtf"),
                         emoji.left(2 * 56) + u(".xml")};
    expected.sort();
    EXPECT_EQ(files, expected);

    const QList<QStringList> rows = csvRows(path(QStringLiteral("out.csv")));
    // Every line of case B carries the report error in its status, and every other line has ok.
    for (const QStringList& row : rows.mid(1)) {
        if (row.first() == u"B")
            EXPECT_TRUE(row.last().startsWith(u("отчет не записан: "))) << row.last().toStdString();
        else
            EXPECT_EQ(row.last(), u("ok"));
    }
    const QJsonArray cases = QJsonDocument::fromJson(test::readFile(path(QStringLiteral("out.json")))).array();
    ASSERT_EQ(cases.size(), 4);
    // Index 1 is case B, the second input line.
    EXPECT_EQ(cases.at(1)[QStringLiteral("status")].toString(), u("report-failed"));
    EXPECT_EQ(cases.at(1)[QStringLiteral("reportError")][QStringLiteral("code")].toString(), u("report-file"));
}

TEST_F(BatchRunTest, WhatScriptsBuildTheirInputFrom)
{
    // The template's row calculates as it stands.
    const test::BatchRun templ = test::runBatch({QStringLiteral("--template")}, work.path());
    EXPECT_EQ(templ.exitCode, 0);
    const test::BatchRun fromTemplate = run(templ.out);
    EXPECT_EQ(fromTemplate.exitCode, 0) << fromTemplate.err.toStdString();
    EXPECT_EQ(fromTemplate.err, u("Рассчитано строк: 1 из 1.\n"));

    const struct
    {
        const char* list;
        const char* header;
        const char* row;
    } lists[] = {
        {"cities", "subj;subj_name", "Московская область;Москва"},
        {"regions", "subj", "Оренбургская область"},
        {"kinds", "obj_type;obj_name", "Промышленно-урбанизированные;Нефтебаза"},
    };
    for (const auto& l : lists) {
        // Each list prints a header line followed by rows separated by ";", and one known row must
        // be present.
        const test::BatchRun listed = test::runBatch(
            {QStringLiteral("--database"), database.path(), QStringLiteral("--list"), u(l.list)}, work.path());
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        const QStringList lines = QString::fromUtf8(listed.out).split(u'\n');
        EXPECT_EQ(lines.first(), u(l.header));
        EXPECT_TRUE(lines.contains(u(l.row))) << l.list;
    }

    // The same cases as a JSON array give the same results.
    const QByteArray json = R"([
        {"case": "a", "obj_name": "Машиностроительное предприятие", "subj_name": "Новая Ладога", "S": 10,
         "Spall": 5, "Sp": 2, "mtv": 1000, "q": "1,2", "Np": 100},
        {"case": "b", "obj_name": "Нефтебаза", "subj_name": "Москва", "S": 12.5, "Spall": "5", "Sp": 2, "mtv": 0,
         "q": 1.2, "Np": 50}
    ])";
    const test::BatchRun fromJson = run(json);
    EXPECT_EQ(fromJson.exitCode, 0) << fromJson.err.toStdString();
    // The JSON input must give the same CSV bytes as the equivalent CSV input.
    EXPECT_EQ(fromJson.out, run(twoCases).out);
}

TEST_F(BatchRunTest, AWorkbookTheInputCannotFitIsRefusedBeforeTheRun)
{
    QByteArray input = "case;obj_name\n";
    // 1048576 cases plus the header row exceed Excel's 1048576 rows. The run is refused with code
    // 2 before any output, so out.csv is never created.
    input += QByteArray("a;x\n").repeated(1048576);
    const test::BatchRun result = run(input, {QStringLiteral("--xlsx"), QStringLiteral("out.xlsx"),
                                              QStringLiteral("--csv"), QStringLiteral("out.csv")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(u("не меньше 1048576 расчетов, а в листе Excel не больше 1048576 строк")))
        << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.csv"))));
}

} // namespace

namespace {

TEST_F(BatchRunTest, ALostConnectionEndsTheRunInsteadOfRefusingEveryCase)
{
    // Held by pointer so that reset() can stop the server in the middle of the run.
    auto server = std::make_unique<test::FirebirdServer>();
    if (!server->isRunning())
        GTEST_SKIP() << "сервер Firebird не запускается: " << server->failure().toStdString();
    // The run is given no --database option; the server's connection is written into drenolit.ini
    // in the working folder.
    const ConnectionSettings settings = server->settings(database.path());
    {
        // The inner block destroys the QSettings object, which writes the file to disk before the
        // process starts.
        QSettings ini(path(QStringLiteral("drenolit.ini")), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        ini.setValue(QStringLiteral("Database"), settings.database);
        ini.setValue(QStringLiteral("User"), settings.user);
        ini.setValue(QStringLiteral("Password"), settings.password);
        ini.setValue(QStringLiteral("Charset"), settings.charset);
        ini.setValue(QStringLiteral("Client"), settings.client);
    }
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("many.csv")), manyCases(100000)));
    Started batch({QStringLiteral("--reports"), QStringLiteral("reports"), QStringLiteral("--csv"),
                   QStringLiteral("out.csv"), QStringLiteral("many.csv")},
                  work.path(), path(QStringLiteral(".")));
    ASSERT_TRUE(batch.calculating(path(QStringLiteral("reports"))));
    // Stopping the server breaks the connection while cases are still being calculated.
    server.reset();
    ASSERT_TRUE(batch.process().waitForFinished(60000));
    const QString err = QString::fromUtf8(batch.process().readAllStandardError());
    EXPECT_EQ(batch.process().exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains(u("Соединение с базой данных"))) << err.toStdString();
    // Fewer than five lines: the run stops once instead of printing a refusal for each remaining
    // case.
    EXPECT_LT(err.count(u'\n'), 5) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.csv"))));
}

} // namespace
