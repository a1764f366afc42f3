// Every writer of the program and the batch (the summary's too) against the same faults: a disk that fills at the last
// buffer, a read-only disk, devices (/dev/null, /dev/full and a device node where the program
// writes), a named pipe with a reader, symbolic links at a name the program chose and at a path
// the user named, and a name too long for the file system. Each wants: no success when the bytes
// are not there, the earlier file intact, nothing left behind, a message naming the absolute path
// and the reason, the umask's mode on a new file, and devices, pipes and links left what they were.
// The full and read-only disks are small tmpfs mounts (root only, skipped otherwise).

#include "LargeCalculation.h"
#include "SmallDisk.h"
#include "charts/ChartData.h"
#include "charts/ChartsWindow.h"
#include "journal/List.h"
#include "outputs/Outputs.h"
#include "print/ReportSettings.h"
#include "print/SummaryDocument.h"
#include "reference/SheetFile.h"
#include "reports/Report.h"
#include "reports/ReportTemplate.h"
#include "reports/RowSource.h"
#include "reports/XmlExport.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "summary/Summary.h"
#include "summary/SummaryViews.h"
#include "summarywindow/SummaryOutputs.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace drenolit;

namespace {

using Write = std::function<void(const QString& path, files::Name name)>;

struct Writer
{
    QString label;
    Write write;
    QByteArray start; // what the written bytes begin with
    bool chosen;      // whether the program writes it under a name of its own
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t typeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

mode_t permissionsOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The text of the error `write` throws; empty when it throws none.
QString errorOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

const QByteArray earlier = "the earlier file";

} // namespace

class WriterFaultTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fullDisk_data() { writers(false); }
    void fullDisk();
    void readOnlyDisk_data() { writers(false); }
    void readOnlyDisk();
    void devices_data() { writers(false); }
    void devices();
    void deviceNodeAtAChosenName_data() { writers(true); }
    void deviceNodeAtAChosenName();
    void pipeWithAReader_data() { writers(false); }
    void pipeWithAReader();
    void linkAtAChosenName_data() { writers(true); }
    void linkAtAChosenName();
    void linkAtANamedPath_data() { writers(false); }
    void linkAtANamedPath();
    void nameTooLong_data() { writers(false); }
    void nameTooLong();
    void settingsKeepTheirOwnerOnlyMode();

private:
    // The writers as a table; `chosenOnly`: those that write under names of their own.
    void writers(bool chosenOnly);
    Write writerNamed(const QString& label) const;
    QString folder(const QString& name) const { return m_dir.filePath(name); }
    void verifyMessage(const QString& message, const QString& path, const QString& reason) const;

    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<test::OpenedCalculation> m_calculation;
    QList<Writer> m_writers;
    QTemporaryDir m_dir;
    mode_t m_mode = 0644;
};

void WriterFaultTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ::umask(022);
    m_mode = 0666 & ~mode_t(022);
    m_database = std::make_unique<test::TestDatabase>();
    QVERIFY(m_database->isValid());
    m_calculation = std::make_unique<test::OpenedCalculation>(m_database->path());
    const reports::ShownCalculation shown = m_calculation->shown();

    const QString input = folder(QStringLiteral("расчеты.csv"));
    QFile in(input);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write("case;obj_name;subj;subj_name;S;Spall;Sp;mtv;q;Np;conc\n"
             "Цех 1;Машиностроительное предприятие;Ленинградская область;Новая Ладога;10;5;2;1000;1,2;100;max\n");
    in.close();
    const QString database = m_database->path();
    // The batch as a script runs it; its message is the error.
    const auto batch = [input, database](const QString& option) {
        return [input, database, option](const QString& path, files::Name) {
            QProcess p;
            p.start(QStringLiteral(DRENOLIT_BATCH),
                    {QStringLiteral("--database"), database, option, path, QStringLiteral("--quiet"), input});
            if (!p.waitForFinished(120000))
                throw Error(QStringLiteral("drenolit-batch did not finish"));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            if (p.exitCode() != 0)
                throw Error(err);
        };
    };

    reference::Sheet sheet;
    sheet.header = {QStringLiteral("Код"), QStringLiteral("Наименование")};
    sheet.rows = {{QStringLiteral("001"), QStringLiteral("=1+2")}};
    sheet.lines = {2};
    journal::Summary entry;
    entry.when = QStringLiteral("17.12.2026 10:00:00");
    entry.label = QStringLiteral("-метка");

    // A summary of one site with one pollutant.
    summary::Entry site;
    site.label = QStringLiteral("Площадка 1");
    site.kind = QStringLiteral("Нефтебаза");
    site.period = QStringLiteral("год");
    site.volumes = {QStringLiteral("100,5"), QStringLiteral("20"), QStringLiteral("1,5"), QStringLiteral("122")};
    QStringList pollutant(reports::resultFields().size());
    pollutant[int(reports::ResultField::Code)] = QStringLiteral("001");
    pollutant[int(reports::ResultField::Name)] = QStringLiteral("Взвешенные вещества");
    pollutant[int(reports::ResultField::Massa)] = QStringLiteral("1,25");
    site.results = {pollutant};
    const summary::Table table = summary::compute({site});

    const auto chart = [shown](const QString& format) {
        return [shown, format](const QString& path, files::Name) {
            charts::ChartsWindow window(charts::chartData(*shown.results, shown.volumes));
            window.saveChart(path, format);
        };
    };
    m_writers = {
        {QStringLiteral("RTF report"),
         [shown](const QString& path, files::Name name) {
             files::write(path,
                          reports::renderReport(reports::reportTemplate(reports::TemplateKind::Full), *shown.record,
                                                *shown.results, false),
                          name);
         },
         "{\\rtf", true},
        {QStringLiteral("XML export"),
         [shown](const QString& path, files::Name name) {
             files::write(path, reports::exportXml(*shown.results), name);
         },
         "<?xml", true},
        {QStringLiteral("PDF"),
         [shown](const QString& path, files::Name name) { outputs::writePdf(path, shown, name); }, "%PDF", true},
        {QStringLiteral("XLSX"),
         [shown](const QString& path, files::Name name) { outputs::writeXlsx(path, shown, name); }, "PK", true},
        {QStringLiteral("CSV"),
         [shown](const QString& path, files::Name name) { outputs::writeCsv(path, shown, name); }, "\xEF\xBB\xBF",
         true},
        {QStringLiteral("journal list"),
         [entry](const QString& path, files::Name name) { files::write(path, journal::listCsv({entry}), name); },
         "\xEF\xBB\xBF", true},
        {QStringLiteral("reference CSV"),
         [sheet](const QString& path, files::Name name) {
             files::write(
                 path, [&sheet](QIODevice& d) { reference::writeCsv(sheet, &d); }, name);
         },
         "\xEF\xBB\xBF", false},
        {QStringLiteral("reference XLSX"),
         [sheet](const QString& path, files::Name) {
             reference::writeXlsx(sheet, path, QStringLiteral("Загрязняющие вещества"));
         },
         "PK", false},
        {QStringLiteral("chart PNG"), chart(QStringLiteral("png")), "\x89PNG", false},
        {QStringLiteral("chart SVG"), chart(QStringLiteral("svg")), "<?xml", false},
        {QStringLiteral("batch --csv"), batch(QStringLiteral("--csv")), "case;code", false},
        {QStringLiteral("batch --json"), batch(QStringLiteral("--json")), "[", false},
        {QStringLiteral("batch --xlsx"), batch(QStringLiteral("--xlsx")), "PK", false},
        {QStringLiteral("summary PDF"),
         [table](const QString& path, files::Name name) { print::writeSummaryPdf(path, table, {}, name); }, "%PDF",
         true},
        {QStringLiteral("summary XLSX"),
         [table](const QString& path, files::Name name) { writeSummaryXlsx(path, table, name); }, "PK", true},
        {QStringLiteral("summary CSV"),
         [table](const QString& path, files::Name name) { files::write(path, summary::csv(table), name); },
         "\xEF\xBB\xBF", true},
        {QStringLiteral("batch --summary"), batch(QStringLiteral("--summary")), "group;code", false},
    };
}

void WriterFaultTest::writers(bool chosenOnly)
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("extension");
    for (const Writer& w : m_writers) {
        if (chosenOnly && !w.chosen)
            continue;
        QTest::newRow(qPrintable(w.label)) << w.label << w.start << QStringLiteral(".out");
    }
}

Write WriterFaultTest::writerNamed(const QString& label) const
{
    for (const Writer& w : m_writers) {
        if (w.label == label)
            return w.write;
    }
    return {};
}

void WriterFaultTest::verifyMessage(const QString& message, const QString& path, const QString& reason) const
{
    QVERIFY2(!message.isEmpty(), "a failure reported as success");
    QVERIFY2(message.contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
}

// The disk fills while the last bytes go out: the earlier file stays, nothing else is left.
void WriterFaultTest::fullDisk()
{
    QFETCH(QString, writer);
    QFETCH(QString, extension);
    const QString where = folder(QStringLiteral("полный"));
    const test::SmallDisk disk(where, 256 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.failure()));
    const QString path = QDir(where).filePath(QStringLiteral("Дренолит") + extension);
    files::write(path, earlier);
    disk.fill();

    verifyMessage(errorOf([&] { writerNamed(writer)(path, files::Name::Given); }), path,
                  QStringLiteral("недостаточно места"));
    QCOMPARE(contents(path), earlier);
    QCOMPARE(entries(where), (QStringList{QStringLiteral("filler"), QStringLiteral("Дренолит") + extension}));
}

void WriterFaultTest::readOnlyDisk()
{
    QFETCH(QString, writer);
    QFETCH(QString, extension);
    const QString where = folder(QStringLiteral("только чтение"));
    const test::SmallDisk disk(where, 256 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.failure()));
    const QString path = QDir(where).filePath(QStringLiteral("Дренолит") + extension);
    files::write(path, earlier);
    QVERIFY(disk.makeReadOnly());

    verifyMessage(errorOf([&] { writerNamed(writer)(path, files::Name::Given); }), path,
                  QStringLiteral("только для чтения"));
    QCOMPARE(contents(path), earlier);
    QCOMPARE(entries(where), QStringList{QStringLiteral("Дренолит") + extension});
}

// A device named by the user is written in place and stays a device: /dev/null takes anything,
// /dev/full refuses as a full disk does.
void WriterFaultTest::devices()
{
    QFETCH(QString, writer);
    const Write write = writerNamed(writer);
    QCOMPARE(errorOf([&] { write(QStringLiteral("/dev/null"), files::Name::Given); }), QString());
    QCOMPARE(typeOf(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
    verifyMessage(errorOf([&] { write(QStringLiteral("/dev/full"), files::Name::Given); }), QStringLiteral("/dev/full"),
                  QStringLiteral("недостаточно места"));
    QCOMPARE(typeOf(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
}

// A device node where the program writes a file of its own is written, not replaced.
void WriterFaultTest::deviceNodeAtAChosenName()
{
    QFETCH(QString, writer);
    const QString where = folder(QStringLiteral("устройство"));
    QDir(where).removeRecursively();
    QVERIFY(QDir().mkpath(where));
    const QString path = QDir(where).filePath(QStringLiteral("Дренолит.out"));
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("no device node made here (needs root)");
    QCOMPARE(errorOf([&] { writerNamed(writer)(path, files::Name::Chosen); }), QString());
    QCOMPARE(typeOf(path), mode_t(S_IFCHR));
    QCOMPARE(entries(where), QStringList{QStringLiteral("Дренолит.out")});
}

// A named pipe with a reader gets the whole output and stays a pipe.
void WriterFaultTest::pipeWithAReader()
{
    QFETCH(QString, writer);
    QFETCH(QByteArray, start);
    const QString where = folder(QStringLiteral("канал"));
    QDir(where).removeRecursively();
    QVERIFY(QDir().mkpath(where));
    const QString path = QDir(where).filePath(QStringLiteral("канал"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {path});
    QVERIFY(reader.waitForStarted());

    QCOMPARE(errorOf([&] { writerNamed(writer)(path, files::Name::Given); }), QString());
    QVERIFY(reader.waitForFinished(60000));
    const QByteArray read = reader.readAllStandardOutput();
    QVERIFY2(read.startsWith(start), read.left(40).constData());
    QCOMPARE(typeOf(path), mode_t(S_IFIFO));
    QCOMPARE(entries(where), QStringList{QStringLiteral("канал")});
}

// A link found where the program writes a file of its own is replaced by the file; what it pointed
// at stays untouched.
void WriterFaultTest::linkAtAChosenName()
{
    QFETCH(QString, writer);
    QFETCH(QByteArray, start);
    const QString where = folder(QStringLiteral("ссылка своя"));
    QDir(where).removeRecursively();
    QVERIFY(QDir().mkpath(where));
    const QString elsewhere = folder(QStringLiteral("чужой файл"));
    QFile::remove(elsewhere);
    files::write(elsewhere, earlier);
    const QString path = QDir(where).filePath(QStringLiteral("Дренолит.out"));
    QVERIFY(QFile::link(elsewhere, path));

    QCOMPARE(errorOf([&] { writerNamed(writer)(path, files::Name::Chosen); }), QString());
    QCOMPARE(typeOf(path), mode_t(S_IFREG));
    QVERIFY(contents(path).startsWith(start));
    QCOMPARE(permissionsOf(path), m_mode);
    QCOMPARE(contents(elsewhere), earlier);
    QCOMPARE(entries(where), QStringList{QStringLiteral("Дренолит.out")});
}

// A path the user names is written through its link, as a shell redirection writes: the link
// stays, the file it points at is replaced whole, and a link to a file not there yet makes it.
void WriterFaultTest::linkAtANamedPath()
{
    QFETCH(QString, writer);
    QFETCH(QByteArray, start);
    QFETCH(QString, extension);
    const QString where = folder(QStringLiteral("ссылка пользователя"));
    QDir(where).removeRecursively();
    QVERIFY(QDir().mkpath(where));
    const QString target = QDir(where).filePath(QStringLiteral("файл") + extension);
    files::write(target, earlier);
    const QString path = QDir(where).filePath(QStringLiteral("ссылка") + extension);
    QVERIFY(QFile::link(QStringLiteral("файл") + extension, path));
    const QString dangling = QDir(where).filePath(QStringLiteral("новая ссылка") + extension);
    QVERIFY(QFile::link(QStringLiteral("новый файл") + extension, dangling));

    for (const QString& link : {path, dangling}) {
        QCOMPARE(errorOf([&] { writerNamed(writer)(link, files::Name::Given); }), QString());
        QCOMPARE(typeOf(link), mode_t(S_IFLNK));
    }
    QVERIFY(contents(target).startsWith(start));
    QVERIFY(contents(QDir(where).filePath(QStringLiteral("новый файл") + extension)).startsWith(start));
    QCOMPARE(permissionsOf(QDir(where).filePath(QStringLiteral("новый файл") + extension)), m_mode);
    QCOMPARE(entries(where).size(), 4);
}

void WriterFaultTest::nameTooLong()
{
    QFETCH(QString, writer);
    QFETCH(QString, extension);
    const QString where = folder(QStringLiteral("длинное имя"));
    QDir(where).removeRecursively();
    QVERIFY(QDir().mkpath(where));
    // 130 Cyrillic letters: 260 bytes, over the 255 a name may have.
    const QString path = QDir(where).filePath(QString(130, QChar(u'д')) + extension);
    verifyMessage(errorOf([&] { writerNamed(writer)(path, files::Name::Given); }), path,
                  QStringLiteral("имя файла слишком длинное"));
    QCOMPARE(entries(where), QStringList());
}

// drenolit.ini holds the database password: saving the report settings into it keeps its mode.
void WriterFaultTest::settingsKeepTheirOwnerOnlyMode()
{
    const QString ini = folder(QStringLiteral("drenolit.ini"));
    files::write(ini, "[Database]\nPassword=secret\n");
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
    print::ReportSettings settings;
    settings.executor = QStringLiteral("Иванов И. И.");
    settings.save(ini);
    QCOMPARE(permissionsOf(ini), mode_t(0600));
    QVERIFY(contents(ini).contains("Password=secret"));
    QVERIFY(contents(ini).contains(QStringLiteral("Иванов И. И.").toUtf8()));
}

QTEST_MAIN(WriterFaultTest)
#include "WriterFaultTest.moc"
