// Every output of the main window prints the one calculation it shows: the RTF report, the XML
// export, the PDF, the workbook (both sheets), the CSV, the charts and the grid's copy. Another
// desk writing the same database, a journal entry deleted, a pollutant renamed and a restart
// change none of them. The whole program on a private copy of BASE.FDB; the files read back by
// independent readers (pdftotext, openpyxl, Python's windows-1251 codec, the RTF reader).

#include "PdfText.h"
#include "RtfReader.h"
#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "batch/InputLine.h"
#include "calc/Calculation.h"
#include "charts/ChartsWindow.h"
#include "input/TForm2.h"
#include "journal/Capture.h"
#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/CalculationExample.h"
#include "support/FirebirdServer.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace drenolit;

namespace {

QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Everything the main window's outputs say, each as its reader reads it.
struct Outputs final
{
    QStringList rtf;  // the RTF report's cell texts
    QString xml;      // the XML export, decoded from windows-1251
    QString pdf;      // the PDF's text as pdftotext reads it
    QString workbook; // both sheets as openpyxl reads them, as JSON
    QString csv;
    QStringList charts; // name and total mass of every pollutant of the charts window
    QString clipboard;  // every row of the grid, copied

    // The outputs that hold the text, by name.
    QStringList holding(const QString& text) const
    {
        QStringList out;
        const auto check = [&](const char* name, bool holds) {
            if (holds)
                out << QString::fromLatin1(name);
        };
        check("rtf", rtf.join(u'\n').contains(text));
        check("xml", xml.contains(text));
        // A name may wrap in its cell: its words are looked for.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList pdfWords = pdf.split(blanks, Qt::SkipEmptyParts);
        const QStringList textWords = text.split(blanks, Qt::SkipEmptyParts);
        check("pdf", std::all_of(textWords.cbegin(), textWords.cend(),
                                 [&](const QString& w) { return pdfWords.contains(w); }));
        check("xlsx", workbook.contains(text));
        check("csv", csv.contains(text));
        check("charts", charts.join(u'\n').contains(text));
        check("clipboard", clipboard.contains(text));
        return out;
    }
};

const QStringList everyOutput{QStringLiteral("rtf"),      QStringLiteral("xml"), QStringLiteral("pdf"),
                              QStringLiteral("xlsx"),     QStringLiteral("csv"), QStringLiteral("charts"),
                              QStringLiteral("clipboard")};

class Desk final
{
public:
    Desk() = default;
    Q_DISABLE_COPY_MOVE(Desk)

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return m_app.program().inputForm(); }
    QString databasePath() const { return m_app.database().path(); }
    void restart(const std::function<void()>& whileClosed = {}) { m_app.restart(whileClosed); }
    QString exec(const QString& sql) const { return m_app.database().exec(sql); }

    // A calculation of the form's restored kind with its restored values.
    void calculate() const
    {
        form().open();
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
        QTRY_VERIFY(!form().isVisible());
    }

    QString kind() const { return form().findChild<QComboBox*>(QStringLiteral("sComboBox9"))->currentText(); }
    QString territory() const { return form().findChild<QComboBox*>(QStringLiteral("sComboBox8"))->currentText(); }

    // The grid's cell of a row and field as it shows it.
    QString cell(int row, const QString& field) const
    {
        const QTableView* table = main().results().grid().table();
        return table->model()->index(row, ResultsGrid::columnOf(field)).data().toString();
    }
    int rows() const { return main().results().grid().table()->model()->rowCount(); }

    QList<QStringList> grid() const
    {
        QList<QStringList> out;
        for (int r = 0; r < rows(); ++r) {
            QStringList row;
            for (const ResultsColumn& c : resultsColumns())
                row << cell(r, c.field);
            out << row;
        }
        return out;
    }

    Outputs outputs() const
    {
        Outputs o;
        const QDir reports(QDir::current().filePath(QStringLiteral("Отчеты")));
        for (const QString& f : reports.entryList(QDir::Files))
            QFile::remove(reports.filePath(f));
        TForm10& done = m_app.program().exported();
        const auto press = [&](const QString& button) {
            QTest::mouseClick(main().findChild<QToolButton*>(button), Qt::LeftButton);
            QTRY_VERIFY(done.isVisible());
            done.hide();
        };
        press(QStringLiteral("sSpeedButton8"));
        press(QStringLiteral("sSpeedButton2"));
        for (const char* action : {"actionPdf", "actionXlsx", "actionCsv"})
            main().findChild<QAction*>(QString::fromLatin1(action))->trigger();
        // The one file of each kind the clicks wrote; a calculation of a period carries it in the name.
        const auto path = [&](const QString& extension) {
            const QStringList written = reports.entryList({u'*' + extension}, QDir::Files);
            if (written.size() != 1)
                qWarning("%s: %s", qPrintable(extension), qPrintable(written.join(u',')));
            return written.size() == 1 ? reports.filePath(written.first()) : QString();
        };
        const auto file = [&](const QString& extension) {
            QFile f(path(extension));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        o.rtf = test::readRtf(file(QStringLiteral(".rtf"))).cellTexts();
        o.xml = run(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import sys; sys.stdout.buffer.write(sys.stdin.buffer.read()"
                                                          ".decode('cp1251').encode('utf-8'))")},
                    file(QStringLiteral(".xml")));
        for (const test::PdfPage& page : test::readPdf(path(QStringLiteral(".pdf"))))
            o.pdf += page.text;
        o.workbook = run(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(DRENOLIT_READ_XLSX), path(QStringLiteral(".xlsx"))});
        o.csv = QString::fromUtf8(file(QStringLiteral(".csv")));

        main().findChild<QAction*>(QStringLiteral("actionCharts"))->trigger();
        for (auto* charts : main().findChildren<charts::ChartsWindow*>()) {
            for (const charts::PollutantMasses& p : charts->data().pollutants)
                o.charts << p.name + u' ' + QString::number(p.total, 'g', 17);
            charts->close();
            delete charts;
        }

        ResultsGrid& grid = main().results().grid();
        grid.selectAll();
        grid.copy();
        o.clipboard = QGuiApplication::clipboard()->text();
        return o;
    }

private:
    test::AppFixture m_app;
};

// Another desk: a connection of its own to the same database, calculating as the input form does,
// or as an older version did, without a journal entry.
void calculateElsewhere(const ConnectionSettings& where, const calc::CalculationInput& input, bool kept = true)
{
    Database db(where);
    calc::CalculationStatements statements(db);
    const calc::Computation c = calc::run(db, input, CalcState{}, statements.source(), calc::RunMode::Write,
                                          kept ? journal::keeper(db, input) : calc::BeforeCommit{});
    QVERIFY(std::holds_alternative<calc::Outcome>(c));
}

void calculateElsewhere(const QString& path, const calc::CalculationInput& input, bool kept = true)
{
    calculateElsewhere(test::settingsFor(path), input, kept);
}

// A desk's drenolit.ini in `folder`.
void writeSettings(const QString& folder, const ConnectionSettings& s)
{
    QSettings ini(QDir(folder).filePath(ConnectionSettings::defaultFileName()), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    ini.setValue(QStringLiteral("Database"), s.database);
    ini.setValue(QStringLiteral("User"), s.user);
    ini.setValue(QStringLiteral("Password"), s.password);
}

// One statement on a connection of its own.
QString execOn(const ConnectionSettings& where, const QString& sql)
{
    Database db(where);
    QSqlDatabase connection = db.connection();
    QSqlQuery q(connection);
    return q.exec(sql) ? QString() : q.lastError().text();
}

// drenolit-batch on the database, one case a line, labelled as given.
void calculateInBatch(const ConnectionSettings& where, const QList<std::pair<calc::CalculationInput, QString>>& cases,
                      bool journal)
{
    QTemporaryDir dir;
    writeSettings(dir.path(), where);
    QFile input(dir.filePath(QStringLiteral("расчет.csv")));
    QVERIFY(input.open(QIODevice::WriteOnly));
    for (const auto& [in, label] : cases) {
        QString lines = batch::inputLines(in, label);
        if (input.size() > 0)
            lines = lines.mid(lines.indexOf(u'\n') + 1); // the header once
        input.write(lines.toUtf8());
    }
    input.close();
    QStringList arguments{QStringLiteral("--quiet")};
    if (journal)
        arguments << QStringLiteral("--journal");
    QProcess batch;
    batch.setWorkingDirectory(dir.path());
    batch.start(QStringLiteral(DRENOLIT_BATCH_EXECUTABLE), arguments << input.fileName());
    QVERIFY(batch.waitForFinished(60000));
    QVERIFY2(batch.exitCode() == 0, batch.readAllStandardError().constData());
}

void calculateInBatch(const QString& path, const QList<std::pair<calc::CalculationInput, QString>>& cases, bool journal)
{
    calculateInBatch(test::settingsFor(path), cases, journal);
}

void sameOutputs(const Outputs& after, const Outputs& before)
{
    QCOMPARE(after.rtf, before.rtf);
    QCOMPARE(after.xml, before.xml);
    QCOMPARE(after.pdf, before.pdf);
    QCOMPARE(after.workbook, before.workbook);
    QCOMPARE(after.csv, before.csv);
    QCOMPARE(after.charts, before.charts);
    QCOMPARE(after.clipboard, before.clipboard);
}

} // namespace

class CalculationShownTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    CalculationShownTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    void anotherDeskChangesNothing_data();
    void anotherDeskChangesNothing();
    void theEntryShownIsPrinted_data();
    void theEntryShownIsPrinted();
    void namesAsCalculatedAfterARename();
    void aRestartPrintsTheSame();
    void theStartTakesTheStoredCalculation_data();
    void theStartTakesTheStoredCalculation();
    void twoDesksOnAServer();
};

// Desk B calculates the same kind of enterprise with other inputs on the same database: desk A's
// grid and every output stay A's, whether A shows the stored calculation or one of its own.
void CalculationShownTest::anotherDeskChangesNothing_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::newRow("stored calculation shown") << false;
    QTest::newRow("own calculation shown") << true;
}

void CalculationShownTest::anotherDeskChangesNothing()
{
    QFETCH(bool, calculated);
    Desk a;
    if (calculated)
        a.calculate();
    const QList<QStringList> grid = a.grid();
    QVERIFY(!grid.isEmpty());
    const Outputs before = a.outputs();
    QVERIFY(!before.rtf.isEmpty() && !before.xml.isEmpty() && !before.pdf.isEmpty() && !before.workbook.isEmpty());
    QVERIFY(!before.csv.isEmpty() && !before.charts.isEmpty() && !before.clipboard.isEmpty());

    calculateElsewhere(a.databasePath(), test::calculationExample(a.territory(), a.kind(), true));
    // The other desk's calculation is there to be read: other masses, another area.
    {
        Database b(test::settingsFor(a.databasePath()));
        Statement results(b, StatementId::ResultsOfGroup);
        results.setText(QStringLiteral("nam"), a.kind());
        results.setInteger(QStringLiteral("ph"), 0);
        results.open();
        QVERIFY(results.rowCount() > 0);
        QVERIFY(results.text(0, results.fieldIndex(QStringLiteral("massa"))) != a.cell(0, QStringLiteral("MASSA")));
    }

    QCOMPARE(a.grid(), grid);
    sameOutputs(a.outputs(), before);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(a.grid(), grid);
}

// The same inputs twice with the concentrations raised in between, then the newest entry deleted:
// the outputs print the second calculation, the one the grid shows, also after a restart.
void CalculationShownTest::theEntryShownIsPrinted_data()
{
    QTest::addColumn<bool>("restarted");
    QTest::newRow("as calculated") << false;
    QTest::newRow("after a restart") << true;
}

void CalculationShownTest::theEntryShownIsPrinted()
{
    QFETCH(bool, restarted);
    Desk d;
    d.calculate();
    const QString first = d.cell(0, QStringLiteral("MASSA"));
    QCOMPARE(d.exec(QStringLiteral("UPDATE Concentration SET min_conc = min_conc * 6, max_conc = max_conc * 6, "
                                   "med_conc = med_conc * 6")),
             QString());
    d.calculate();
    const QString second = d.cell(0, QStringLiteral("MASSA"));
    QVERIFY(second != first);
    {
        QSqlDatabase db = d.main().database().connection();
        const std::optional<journal::Snapshot> newest = journal::newest(db);
        QVERIFY(newest);
        journal::remove(db, {newest->id});
    }
    if (restarted)
        d.restart();
    QCOMPARE(d.cell(0, QStringLiteral("MASSA")), second);

    const Outputs o = d.outputs();
    QCOMPARE(o.holding(QStringLiteral("massa=\"%1\"").arg(second)), QStringList{QStringLiteral("xml")});
    QCOMPARE(o.holding(QStringLiteral("massa=\"%1\"").arg(first)), QStringList());
    QVERIFY2(o.rtf.contains(second), qPrintable(second));
    QVERIFY2(!o.rtf.contains(first), qPrintable(first));
    QCOMPARE(o.holding(second).contains(QStringLiteral("pdf")), true);
    QCOMPARE(o.holding(first).contains(QStringLiteral("pdf")), false);
    QVERIFY(o.clipboard.contains(u'\t' + second + u'\t'));
    QVERIFY(!o.clipboard.contains(u'\t' + first + u'\t'));
    QVERIFY(o.csv.contains(u';' + second + u';'));
    QVERIFY(!o.csv.contains(u';' + first + u';'));
}

// A pollutant renamed in the reference data after the calculation, and the program started
// again: every output names it as calculated, as its journal entry does.
void CalculationShownTest::namesAsCalculatedAfterARename()
{
    Desk d;
    d.calculate();
    const QString code = d.cell(0, QStringLiteral("SUBS_CODE"));
    const QString name = d.cell(0, QStringLiteral("NAME"));
    const QString renamed = QStringLiteral("Переименованное вещество");
    QCOMPARE(d.exec(QStringLiteral("UPDATE DirWater SET name = '%1' WHERE code1 = '%2'").arg(renamed, code)),
             QString());
    d.restart();
    QCOMPARE(d.cell(0, QStringLiteral("NAME")), renamed); // the stored results as the tables give them

    QSqlDatabase db = d.main().database().connection();
    const std::optional<journal::Snapshot> entry = journal::newest(db);
    QVERIFY(entry);
    QCOMPARE(entry->results.first().at(1), name);

    const Outputs o = d.outputs();
    QCOMPARE(o.holding(name), everyOutput);
    QCOMPARE(o.holding(renamed), QStringList());
}

// The calculation as the run kept it and as the next start finds it in the journal print alike.
void CalculationShownTest::aRestartPrintsTheSame()
{
    Desk d;
    d.calculate();
    const Outputs calculated = d.outputs();
    d.restart();
    sameOutputs(d.outputs(), calculated);
}

// What wrote the stored calculation after the desk's first one, and which name the outputs print
// after a restart: a pollutant is renamed before that write (N1) and again before the restart
// (N2), so the name tells the source: N0 the desk's first entry, N1 the entry of the last write,
// N2 the database's tables (a calculation stored without an entry, or its entry deleted).
enum class Write
{
    FormAgain,
    FormAgainEntryDeleted,
    DeskWithEntry,
    DeskWithoutEntry,
    BatchWithJournal,
    BatchWithoutJournal,
};

void CalculationShownTest::theStartTakesTheStoredCalculation_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<int>("shown");
    QTest::newRow("the form again") << Write::FormAgain << 1;
    QTest::newRow("the form again, its entry deleted") << Write::FormAgainEntryDeleted << 2;
    QTest::newRow("another desk") << Write::DeskWithEntry << 1;
    QTest::newRow("another desk without an entry") << Write::DeskWithoutEntry << 2;
    QTest::newRow("batch with --journal, the program closed") << Write::BatchWithJournal << 1;
    QTest::newRow("batch without --journal writes nothing") << Write::BatchWithoutJournal << 0;
}

void CalculationShownTest::theStartTakesTheStoredCalculation()
{
    QFETCH(Write, write);
    QFETCH(int, shown);
    Desk d;
    d.calculate();
    const QString code = d.cell(0, QStringLiteral("SUBS_CODE"));
    const QStringList names{d.cell(0, QStringLiteral("NAME")), QStringLiteral("Вещество после первого расчета"),
                            QStringLiteral("Вещество перед запуском")};
    const auto rename = [&](const QString& name) {
        QCOMPARE(d.exec(QStringLiteral("UPDATE DirWater SET name = '%1' WHERE code1 = '%2'").arg(name, code)),
                 QString());
    };
    rename(names[1]);
    const calc::CalculationInput other = test::calculationExample(d.territory(), d.kind(), true);
    // Two cases in the batch: the start shows the one written last.
    const QList<std::pair<calc::CalculationInput, QString>> cases{
        {other, QStringLiteral("первый")},
        {test::calculationExample(d.territory(), d.kind()), QStringLiteral("последний")}};
    switch (write) {
    case Write::FormAgain:
    case Write::FormAgainEntryDeleted:
        d.calculate();
        if (write == Write::FormAgainEntryDeleted) {
            QSqlDatabase db = d.main().database().connection();
            const std::optional<journal::Snapshot> newest = journal::newest(db);
            QVERIFY(newest);
            journal::remove(db, {newest->id});
        }
        break;
    case Write::DeskWithEntry:
    case Write::DeskWithoutEntry:
        calculateElsewhere(d.databasePath(), other, write == Write::DeskWithEntry);
        break;
    case Write::BatchWithJournal:
        break; // below, while the program is closed: writing the journal opens the file itself
    case Write::BatchWithoutJournal:
        // Calculates on a copy of the file, the program open meanwhile.
        calculateInBatch(d.databasePath(), cases, false);
        break;
    }
    d.restart([&] {
        if (write == Write::BatchWithJournal)
            calculateInBatch(d.databasePath(), cases, true);
        rename(names[2]);
    });
    QCOMPARE(d.cell(0, QStringLiteral("NAME")), names[2]); // the stored results as the tables give them
    if (write == Write::BatchWithJournal)
        QCOMPARE(d.main().calculationShown().label, QStringLiteral("последний"));

    const Outputs o = d.outputs();
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(o.holding(names[i]), i == shown ? everyOutput : QStringList());
}

// Two desks on one database of a Firebird server: desk A is the program, desk B the batch with
// --journal and then a connection calculating as the input form does. A's grid and outputs stay
// A's while B writes, until A calculates again; A's next start shows the last calculation in the
// database, B's.
void CalculationShownTest::twoDesksOnAServer()
{
    test::FirebirdServer server;
    if (!server.isRunning())
        QSKIP(qPrintable(QStringLiteral("сервер Firebird не запускается: ") + server.failure()));
    Desk a;
    const ConnectionSettings shared = server.settings(a.databasePath());
    a.restart([&] { writeSettings(QFileInfo(a.databasePath()).absolutePath(), shared); });
    QCOMPARE(a.main().database().settings().database, shared.database);

    a.calculate();
    const QString code = a.cell(0, QStringLiteral("SUBS_CODE"));
    const QList<QStringList> grid = a.grid();
    const Outputs before = a.outputs();
    const QString renamed = QStringLiteral("Вещество после расчета стола А");
    QCOMPARE(execOn(shared, QStringLiteral("UPDATE DirWater SET name = '%1' WHERE code1 = '%2'").arg(renamed, code)),
             QString());
    const calc::CalculationInput other = test::calculationExample(a.territory(), a.kind(), true);
    calculateInBatch(shared, {{other, QStringLiteral("стол Б")}}, true);
    QCOMPARE(a.grid(), grid);
    sameOutputs(a.outputs(), before);
    if (QTest::currentTestFailed())
        return;

    // A calculates again: its own new calculation, with the name as it is now.
    a.calculate();
    const int own = a.main().calculationShown().id;
    QVERIFY(own != 0);
    QCOMPARE(a.cell(0, QStringLiteral("NAME")), renamed);
    QCOMPARE(a.outputs().holding(renamed), everyOutput);
    const QList<QStringList> ownGrid = a.grid();

    calculateElsewhere(shared, other);
    QCOMPARE(a.main().calculationShown().id, own);
    QCOMPARE(a.grid(), ownGrid);

    a.restart();
    std::optional<journal::Snapshot> newest;
    {
        Database b(shared);
        QSqlDatabase connection = b.connection();
        newest = journal::newest(connection);
    }
    QVERIFY(newest && newest->id != own);
    QCOMPARE(a.main().calculationShown().id, newest->id);
    QVERIFY(a.grid() != ownGrid);
    QCOMPARE(a.cell(0, QStringLiteral("MASSA")),
             newest->results.first().at(static_cast<int>(reports::ResultField::Massa)));
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    style::apply(app);
    CalculationShownTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CalculationShownTest.moc"
