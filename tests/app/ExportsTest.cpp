// The report and the XML export from the main window's toolbar: which calculation they print,
// the file names, the done dialog, and failures. The whole program on a private copy of BASE.FDB.

#include "RtfReader.h"
#include "app/Application.h"
#include "app/Program.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "input/TForm2.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace drenolit;

namespace {

const QString fullTemplateOnly = QStringLiteral("Общая площадь территории S, га");

class StartedProgram final
{
public:
    explicit StartedProgram(const QStringList& fixture = {}) : m_app(fixture) {}
    Q_DISABLE_COPY_MOVE(StartedProgram)

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return m_app.program().inputForm(); }
    TForm10& done() const { return m_app.program().exported(); }

    void click(const QString& button) const
    {
        QTest::mouseClick(main().findChild<QToolButton*>(button), Qt::LeftButton);
    }

    QString reportPath(const QString& name) const { return QDir::current().filePath(QStringLiteral("Отчеты/") + name); }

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
        form().findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(false);
        form().findChild<QCheckBox*>(QStringLiteral("sCheckBox5"))->setChecked(quarterly);
        if (quarterly) {
            form().findChild<QLineEdit*>(QStringLiteral("sEdit15"))->setText(year);
            form().findChild<QComboBox*>(QStringLiteral("sComboBox4"))->setCurrentText(quarter);
        }
        form().open();
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
        QTRY_VERIFY(!form().isVisible());
        QVERIFY(!main().storedResultsShown());
    }

private:
    test::AppFixture m_app;
};

} // namespace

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
    void failedReportIsNotSuccess_data();
    void failedReportIsNotSuccess();
    void xmlOfStoredAndNewResults();
    void xmlWriteFailureIsShown();
};

void ExportsTest::storedResultsReport_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("periodPrinted");
    QTest::newRow("annual") << QStringList() << QStringLiteral("Отчет дренолит.rtf") << false;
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
    StartedProgram p({QStringLiteral("update temp set ruch=1, Quarterly=1, quarter=1, QYear=2012 where id=1")});
    p.calculate();
    p.click(QStringLiteral("sSpeedButton8"));

    QTRY_VERIFY(p.done().isVisible());
    const QStringList texts = p.reportTexts(QStringLiteral("Отчет дренолит.rtf"));
    QVERIFY(texts.contains(fullTemplateOnly));
    QVERIFY(!texts.contains(QStringLiteral("квартал")));
}

void ExportsTest::failedReportIsNotSuccess_data()
{
    QTest::addColumn<bool>("staleFileThere");
    QTest::newRow("no folder can be made") << false;
    QTest::newRow("an earlier file is in the way") << true;
}

void ExportsTest::failedReportIsNotSuccess()
{
    QFETCH(bool, staleFileThere);

    StartedProgram p;
    if (staleFileThere) {
        // Something of the report's name that cannot be replaced by a file.
        QVERIFY(QDir().mkpath(p.reportPath(QStringLiteral("Отчет дренолит.rtf"))));
    } else {
        QFile blocker(QStringLiteral("Отчеты"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    p.click(QStringLiteral("sSpeedButton8"));

    QCOMPARE(m_recorder.messages, QStringList{QStringLiteral("Не удалось создать файл отчета")});
    QVERIFY(!p.done().isVisible());
}

void ExportsTest::xmlOfStoredAndNewResults()
{
    StartedProgram p;
    const int rows = p.main().results().grid().table()->model()->rowCount();
    p.click(QStringLiteral("sSpeedButton2"));
    QTRY_VERIFY(p.done().isVisible());

    QFile stored(p.reportPath(QStringLiteral("Дренолит.xml")));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll().count("\r\n"), 9 + rows);

    p.done().hide();
    p.calculate(true, QStringLiteral("1"), QStringLiteral("2012"));
    p.click(QStringLiteral("sSpeedButton2"));
    QTRY_VERIFY(p.done().isVisible());
    QVERIFY(QFile::exists(p.reportPath(QStringLiteral("Дренолит 1кв. 2012г.xml"))));
}

void ExportsTest::xmlWriteFailureIsShown()
{
    StartedProgram p;
    QFile blocker(QStringLiteral("Отчеты"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    p.click(QStringLiteral("sSpeedButton2"));

    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY(!p.done().isVisible());
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    style::apply(app);
    ExportsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExportsTest.moc"
