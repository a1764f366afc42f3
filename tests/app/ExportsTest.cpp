// The report and the XML export from the main window's toolbar: which calculation they print,
// the file names, the done dialog, and failures (with their reasons, also on a full disk). The
// whole program on a private copy of BASE.FDB.

#include "RtfReader.h"
#include "SmallDisk.h"
#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "input/TForm2.h"
#include "journal/Snapshot.h"
#include "store/Database.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

using namespace drenolit;

namespace {

// Cell text the tests take as the sign that the full template was printed; the template tests
// expect it even when a hand-typed record came before or a control was changed after the
// calculation.
const QString fullTemplateOnly = QStringLiteral("Общая площадь территории S, га");

// Runs the whole program through test::AppFixture and reads back what the toolbar wrote. The
// fixture statements, such as the table updates of the data rows below, go to the AppFixture
// unchanged.
class StartedProgram final
{
public:
    explicit StartedProgram(const QStringList& fixture = {}) : m_app(fixture) {}
    // The fixture owns the running program and every helper returns references into it, so the
    // wrapper is neither copied nor moved.
    Q_DISABLE_COPY_MOVE(StartedProgram)

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return m_app.program().inputForm(); }
    // The dialog shown after a finished export; the tests wait for it to become visible as the
    // sign of success and check that it stays hidden on failure.
    TForm10& done() const { return m_app.program().exported(); }

    // Buttons are found by object name on the main window: sSpeedButton8 writes the report and
    // sSpeedButton2 the XML, as printed() pairs them with their files.
    void click(const QString& button) const
    {
        QTest::mouseClick(main().findChild<QToolButton*>(button), Qt::LeftButton);
    }

    // With an empty name this gives the folder path with a trailing slash, which is why callers
    // chop one character to name the folder itself.
    QString reportPath(const QString& name) const { return QDir::current().filePath(QStringLiteral("Отчеты/") + name); }
    static QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

    // Files only, in name order, so every "Дренолит…" XML name sorts before the matching "Отчет…"
    // report name in the expected lists.
    QStringList reportFiles() const { return QDir(reportPath({})).entryList(QDir::Files, QDir::Name); }

    // An empty array stands both for a file that could not be opened and for an empty file.
    QByteArray fileBytes(const QString& name) const
    {
        QFile f(reportPath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // An unreadable file gives an empty list, which the callers treat as a report that was not
    // written.
    QStringList reportTexts(const QString& name) const
    {
        QFile f(reportPath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return test::readRtf(f.readAll()).cellTexts();
    }

    // A computed calculation of the machine-building kind with the form's restored values.
    void calculate(bool quarterly = false, const QString& quarter = {}, const QString& year = {}) const
    {
        // Unticking sCheckBox1 (manual volumes) makes this a computed calculation; quarterly is
        // ticked or cleared as asked.
        form().findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(false);
        form().findChild<QCheckBox*>(QStringLiteral("sCheckBox5"))->setChecked(quarterly);
        // Year and quarter are set only for a quarterly calculation, so an annual one keeps the
        // form's restored values.
        if (quarterly) {
            form().findChild<QLineEdit*>(QStringLiteral("sEdit15"))->setText(year);
            form().findChild<QComboBox*>(QStringLiteral("sComboBox4"))->setCurrentText(quarter);
        }
        form().open();
        // sBitBtn1 runs the calculation; the form hides when it is done, and the main window then
        // shows the new results instead of the stored ones.
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
        QTRY_VERIFY(!form().isVisible());
        QVERIFY(!main().storedResultsShown());
    }

    void restart() { m_app.restart(); }

    // Empties the calculation journal, as in a database calculated by an earlier version.
    void forgetJournal() const
    {
        QSqlDatabase db = main().database().connection();
        QList<int> ids;
        // Collects the id of every journal entry first, then removes them all in one call.
        for (const journal::Summary& e : journal::list(db))
            ids << e.id;
        journal::remove(db, ids);
    }

    // The report and the export of the calculation shown, as the buttons write them.
    QByteArray printed()
    {
        QByteArray bytes;
        for (const auto& [button, file] : {std::pair{QStringLiteral("sSpeedButton8"), reportFile},
                                           std::pair{QStringLiteral("sSpeedButton2"), xmlFile}}) {
            // The earlier file is removed first so that a file left by a previous click cannot
            // pass for this one's output.
            QFile::remove(reportPath(file));
            click(button);
            // A dialog that never shows ends the run with an empty result, which the caller's
            // check against an empty result catches.
            if (!QTest::qWaitFor([this] { return done().isVisible(); }))
                return {};
            // Hidden again so that the wait for the next button sees a fresh showing, not the one
            // already on screen.
            done().hide();
            // The report's bytes come first and the XML's follow, so two runs compare equal only
            // if both files match.
            bytes += fileBytes(file);
        }
        return bytes;
    }

    // Names used when no valid period applies, as onlyAValidPeriodNamesTheFiles expects.
    static inline const QString reportFile = QStringLiteral("Отчет дренолит.rtf");
    static inline const QString xmlFile = QStringLiteral("Дренолит.xml");

private:
    test::AppFixture m_app;
};

} // namespace

// Errors go to m_recorder.errors when shown by the error display and to m_recorder.messages when
// shown as a message, and the tests tell the two paths apart.
class ExportsTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    ExportsTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void storedResultsReport_data();
    void storedResultsReport();
    void reportOfANewCalculation();
    void templateFollowsThePrintedCalculation();
    void exportsFollowTheShownCalculation_data();
    void exportsFollowTheShownCalculation();
    void onlyAValidPeriodNamesTheFiles_data();
    void onlyAValidPeriodNamesTheFiles();
    void failedReportIsNotSuccess_data();
    void failedReportIsNotSuccess();
    void xmlOfStoredAndNewResults();
    void xmlWriteFailureIsShown();
    void fullDiskIsNoSuccess_data();
    void fullDiskIsNoSuccess();
    void xmlOfAnyNameIsWellFormed();
    void keptCalculationPrintsAsTheTablesDo_data();
    void keptCalculationPrintsAsTheTablesDo();
};

void ExportsTest::storedResultsReport_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("periodPrinted");
    QTest::newRow("annual") << QStringList() << QStringLiteral("Отчет дренолит.rtf") << false;
    // Quarter 2 of 2011 in the stored record names the file "Отчет дренолит 2кв. 2011г.rtf" and
    // prints the word "квартал".
    QTest::newRow("second quarter of 2011")
        << QStringList{QStringLiteral("update temp set Quarterly=1, quarter=2, QYear=2011 where id=1")}
        << QStringLiteral("Отчет дренолит 2кв. 2011г.rtf") << true;
}

void ExportsTest::storedResultsReport()
{
    QFETCH(QStringList, fixture);
    QFETCH(QString, file);
    QFETCH(bool, periodPrinted);

    StartedProgram p(fixture);
    p.click(QStringLiteral("sSpeedButton8"));

    QTRY_VERIFY(p.done().isVisible());
    const QStringList texts = p.reportTexts(file);
    QVERIFY2(!texts.isEmpty(), qPrintable(file));
    QVERIFY(texts.contains(fullTemplateOnly));
    QVERIFY(texts.contains(QStringLiteral("Машиностроительное предприятие")));
    QCOMPARE(texts.contains(QStringLiteral("квартал")), periodPrinted);
    QVERIFY(m_recorder.messages.isEmpty());
}

void ExportsTest::reportOfANewCalculation()
{
    StartedProgram p;
    // Quarter 3 of 2012 makes the expected file name "Отчет дренолит 3кв. 2012г.rtf".
    p.calculate(true, QStringLiteral("3"), QStringLiteral("2012"));
    p.click(QStringLiteral("sSpeedButton8"));

    QTRY_VERIFY(p.done().isVisible());
    const QStringList texts = p.reportTexts(QStringLiteral("Отчет дренолит 3кв. 2012г.rtf"));
    QVERIFY(texts.contains(QStringLiteral("квартал")));
    QVERIFY(texts.contains(QStringLiteral("2012")));
}

// A start-up record of a quarterly hand-typed calculation does not leak into the report of a
// computed annual calculation made since.
void ExportsTest::templateFollowsThePrintedCalculation()
{
    // The start-up record is hand-typed (ruch=1) and quarterly; the annual computed calculation
    // that follows must fix both the file name and the template.
    StartedProgram p({QStringLiteral("update temp set ruch=1, Quarterly=1, quarter=1, QYear=2012 where id=1")});
    p.calculate();
    p.click(QStringLiteral("sSpeedButton8"));

    QTRY_VERIFY(p.done().isVisible());
    const QStringList texts = p.reportTexts(QStringLiteral("Отчет дренолит.rtf"));
    QVERIFY(texts.contains(fullTemplateOnly));
    QVERIFY(!texts.contains(QStringLiteral("квартал")));
}

// After a calculation the form's controls may change without a new one ("Закрыть" instead of
// OK): the files still carry the period and template of the calculation shown.
void ExportsTest::exportsFollowTheShownCalculation_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::newRow("another quarter") << QStringLiteral("sComboBox4") << QStringLiteral("1");
    QTest::newRow("another year") << QStringLiteral("sEdit15") << QStringLiteral("2013");
    // Check boxes are toggled whatever their value column holds, so it stays empty for them.
    QTest::newRow("quarterly unticked") << QStringLiteral("sCheckBox5") << QString();
    QTest::newRow("manual volumes ticked") << QStringLiteral("sCheckBox1") << QString();
}

void ExportsTest::exportsFollowTheShownCalculation()
{
    QFETCH(QString, control);
    QFETCH(QString, value);

    StartedProgram p;
    p.calculate(true, QStringLiteral("3"), QStringLiteral("2012"));
    p.form().open();
    // The control's type decides how it is changed: a check box is toggled, a combo box set to the
    // value, a line edit given the text.
    if (auto* box = p.form().findChild<QCheckBox*>(control))
        box->toggle();
    else if (auto* list = p.form().findChild<QComboBox*>(control))
        list->setCurrentText(value);
    else
        p.form().findChild<QLineEdit*>(control)->setText(value);
    // sButton2 closes the form without calculating, leaving the third quarter of 2012 as the
    // calculation shown.
    QTest::mouseClick(p.form().findChild<QPushButton*>(QStringLiteral("sButton2")), Qt::LeftButton);
    QTRY_VERIFY(!p.form().isVisible());

    p.click(QStringLiteral("sSpeedButton8"));
    p.click(QStringLiteral("sSpeedButton2"));

    QTRY_VERIFY(p.done().isVisible());
    // Both names still carry "3кв. 2012г." whatever was changed on the form.
    QCOMPARE(p.reportFiles(),
             (QStringList{QStringLiteral("Дренолит 3кв. 2012г.xml"), QStringLiteral("Отчет дренолит 3кв. 2012г.rtf")}));
    const QStringList texts = p.reportTexts(QStringLiteral("Отчет дренолит 3кв. 2012г.rtf"));
    QVERIFY(texts.contains(fullTemplateOnly));
    QVERIFY(texts.contains(QStringLiteral("квартал")));
    QVERIFY(m_recorder.messages.isEmpty());
}

// A stored record with a quarter or year that is none does not name files after it.
void ExportsTest::onlyAValidPeriodNamesTheFiles_data()
{
    QTest::addColumn<QString>("period");
    // Each row breaks the period once: a quarter outside one to four, a missing quarter or year,
    // or a year that is not four digits.
    QTest::newRow("quarter 7") << QStringLiteral("quarter=7, QYear=2011");
    QTest::newRow("no quarter") << QStringLiteral("quarter=null, QYear=2011");
    QTest::newRow("no year") << QStringLiteral("quarter=2, QYear=null");
    QTest::newRow("five-digit year") << QStringLiteral("quarter=2, QYear=20111");
    QTest::newRow("negative year") << QStringLiteral("quarter=2, QYear=-201");
}

void ExportsTest::onlyAValidPeriodNamesTheFiles()
{
    QFETCH(QString, period);

    StartedProgram p({QStringLiteral("update temp set Quarterly=1, %1 where id=1").arg(period)});
    p.click(QStringLiteral("sSpeedButton8"));
    p.click(QStringLiteral("sSpeedButton2"));

    QTRY_VERIFY(p.done().isVisible());
    // With no valid period both files get the plain names.
    QCOMPARE(p.reportFiles(), (QStringList{QStringLiteral("Дренолит.xml"), QStringLiteral("Отчет дренолит.rtf")}));
}

void ExportsTest::failedReportIsNotSuccess_data()
{
    QTest::addColumn<bool>("staleFileThere");
    QTest::addColumn<QString>("detail");
    QTest::newRow("no folder can be made")
        << false
        << QStringLiteral("Папка отчетов «%1» не создана: на ее месте находится файл с тем же именем. Переименуйте "
                          "или удалите его и повторите.");
    QTest::newRow("an earlier file is in the way")
        << true
        << QStringLiteral("Файл «%1» не записан: на его месте находится папка с тем же именем. Переименуйте или "
                          "удалите ее и повторите.");
}

// The message of the failure leads, the file or folder and the reason follow.
void ExportsTest::failedReportIsNotSuccess()
{
    QFETCH(bool, staleFileThere);
    QFETCH(QString, detail);

    StartedProgram p;
    // The folder path without its trailing slash; in the second case it is replaced by the report
    // file's path, so the expected message names whichever was in the way.
    QString path = p.reportPath({}).chopped(1);
    if (staleFileThere) {
        // Something of the report's name that cannot be replaced by a file.
        path = p.reportPath(QStringLiteral("Отчет дренолит.rtf"));
        // A directory at the report file's own path, which the report cannot overwrite with a
        // file.
        QVERIFY(QDir().mkpath(path));
    } else {
        // Opening for writing creates an empty file named like the reports folder in the current
        // directory, so the folder cannot be made.
        QFile blocker(QStringLiteral("Отчеты"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    p.click(QStringLiteral("sSpeedButton8"));

    // Exactly one message: the headline, a line break, then the reason with the native path.
    QCOMPARE(m_recorder.messages,
             QStringList{QStringLiteral("Не удалось создать файл отчета\n") + detail.arg(p.nativePath(path))});
    // A failed report is told by a message, not by the error display.
    QVERIFY(m_recorder.errors.isEmpty());
    QVERIFY(!p.done().isVisible());
}

void ExportsTest::xmlOfStoredAndNewResults()
{
    StartedProgram p;
    // Rows are counted from the results grid before exporting, for the line check below.
    const int rows = p.main().results().grid().table()->model()->rowCount();
    p.click(QStringLiteral("sSpeedButton2"));
    QTRY_VERIFY(p.done().isVisible());

    QFile stored(p.reportPath(QStringLiteral("Дренолит.xml")));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The XML is expected to end nine more lines with CRLF than the grid has rows.
    QCOMPARE(stored.readAll().count("\r\n"), 9 + rows);

    p.done().hide();
    p.calculate(true, QStringLiteral("1"), QStringLiteral("2012"));
    p.click(QStringLiteral("sSpeedButton2"));
    QTRY_VERIFY(p.done().isVisible());
    // After a first-quarter 2012 calculation the XML takes the period into its name.
    QVERIFY(QFile::exists(p.reportPath(QStringLiteral("Дренолит 1кв. 2012г.xml"))));
}

// A reports folder that cannot be made is told as such, not as a missing file.
void ExportsTest::xmlWriteFailureIsShown()
{
    StartedProgram p;
    QFile blocker(QStringLiteral("Отчеты"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    p.click(QStringLiteral("sSpeedButton2"));

    // A failed XML export is shown by the error display, unlike the report, with the folder named
    // without its trailing slash.
    QCOMPARE(m_recorder.errors,
             QStringList{QStringLiteral("Папка отчетов «%1» не создана: на ее месте находится файл с тем же именем. "
                                        "Переименуйте или удалите его и повторите.")
                             .arg(p.nativePath(p.reportPath({}).chopped(1)))});
    QVERIFY(!p.done().isVisible());
}

void ExportsTest::fullDiskIsNoSuccess_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("headline"); // of the message; empty: shown by the error display
    QTest::newRow("report") << QStringLiteral("sSpeedButton8") << QStringLiteral("Отчет дренолит.rtf")
                            << QStringLiteral("Не удалось создать файл отчета\n");
    QTest::newRow("xml") << QStringLiteral("sSpeedButton2") << QStringLiteral("Дренолит.xml") << QString();
}

// On a full disk the earlier file stays as it was and no success is claimed.
void ExportsTest::fullDiskIsNoSuccess()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QString, headline);

    StartedProgram p;
    // A 512 KiB disk mounted at the reports folder; where it cannot be mounted the test is skipped
    // with the reason.
    const test::SmallDisk disk(p.reportPath({}), 512 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.failure()));
    p.click(button);
    QTRY_VERIFY(p.done().isVisible());
    p.done().hide();
    // The file written while space was left, kept to prove the failed write leaves it untouched.
    const QByteArray earlier = p.fileBytes(file);
    QVERIFY(!earlier.isEmpty());

    disk.fill();
    p.click(button);

    const QString failure =
        QStringLiteral("Файл «%1» не записан: на диске недостаточно места. Освободите место и повторите.")
            .arg(p.nativePath(p.reportPath(file)));
    // An empty headline means the failure is expected among the errors; otherwise among the
    // messages, led by the headline.
    QCOMPARE(headline.isEmpty() ? m_recorder.errors : m_recorder.messages, QStringList{headline + failure});
    QVERIFY(!p.done().isVisible());
    QCOMPARE(p.fileBytes(file), earlier);
}

// Control characters and a line break in a name keep the file well-formed, one element a line.
void ExportsTest::xmlOfAnyNameIsWellFormed()
{
    // The name of the substance with code 001 gets a control character and a line feed in the
    // middle.
    StartedProgram p({QStringLiteral("update DirWater set name = 'Взвешенные' || ascii_char(1) || ascii_char(10) || "
                                     "'вещества' where code1 = '001'")});
    const int rows = p.main().results().grid().table()->model()->rowCount();
    p.click(QStringLiteral("sSpeedButton2"));
    QTRY_VERIFY(p.done().isVisible());

    const QByteArray bytes = p.fileBytes(QStringLiteral("Дренолит.xml"));
    QCOMPARE(bytes.count("\r\n"), 9 + rows);
    // Equal counts mean every line feed is part of a CRLF, so the line feed inside the name is not
    // written raw.
    QCOMPARE(bytes.count('\n'), 9 + rows);
    QXmlStreamReader reader(bytes);
    QStringList names;
    // Reads up to the end or the first error, collecting every name attribute.
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement() && reader.attributes().hasAttribute(QStringLiteral("name")))
            names.append(reader.attributes().value(QStringLiteral("name")).toString());
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // The control character comes back as U+FFFD and the line feed as itself, which a raw line
    // feed in an attribute would not.
    QVERIFY2(names.contains(QStringLiteral("Взвешенные\uFFFD\nвещества")), qPrintable(names.join(u'|')));

    QProcess xmllint;
    // A second, independent check of well-formedness; the tool must be installed or the test fails
    // with the package to install.
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), p.reportPath(QStringLiteral("Дренолит.xml"))});
    QVERIFY2(xmllint.waitForStarted(), "xmllint (Debian package libxml2-utils) is needed");
    QVERIFY(xmllint.waitForFinished());
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
}

// The calculation shown is printed from its journal entry; with nothing edited since, that is
// byte for byte what the tables give at the next start (the path of a database with no entry).
void ExportsTest::keptCalculationPrintsAsTheTablesDo_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("after the calculation") << false << false;
    QTest::newRow("after the calculation, background substances") << true << false;
    QTest::newRow("stored results after a restart") << false << true;
    QTest::newRow("stored results after a restart, background substances") << true << true;
}

void ExportsTest::keptCalculationPrintsAsTheTablesDo()
{
    QFETCH(bool, background);
    QFETCH(bool, restarted);

    StartedProgram p;
    // sCheckBox6 chooses whether background substances take part in the calculation.
    p.form().findChild<QCheckBox*>(QStringLiteral("sCheckBox6"))->setChecked(background);
    p.calculate();
    if (restarted) {
        p.restart();
        // After the restart the main window shows the kept calculation as stored results.
        QVERIFY(p.main().storedResultsShown());
    }
    // Printed from the journal entry of the calculation shown.
    const QByteArray kept = p.printed();
    QVERIFY(!kept.isEmpty());
    // Started again without the entry, the calculation is built from the tables once.
    p.forgetJournal();
    // With the journal emptied, the restart builds the calculation from the tables.
    p.restart();
    QCOMPARE(p.printed(), kept);
    QVERIFY(m_recorder.messages.isEmpty());
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // The program's style is applied, as the program applies it, before any window is made.
    style::apply(app);
    ExportsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExportsTest.moc"
