// "OK" of the input form end to end: the whole program on a private copy of BASE.FDB, the form
// filled as a user would, the results checked in the main window and in the database.

#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "input/TForm2.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"
#include "widgets/TForm8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace drenolit;

namespace {

// Kind names as the lists show them; pick() matches them exactly and case-sensitively.
const QString industrial = QStringLiteral("Промышленно-урбанизированные");
const QString machineBuilding = QStringLiteral("Машиностроительное предприятие");

// Handles on one started program and on the form controls a test drives, which are found among the
// form's children by object name. It cannot be copied or moved because it holds its fixture by
// value.
class StartedProgram final
{
public:
    // The statements given here reach the fixture; the commit test passes its table, exception and
    // triggers this way.
    explicit StartedProgram(const QStringList& fixture = {}) : m_app(fixture) {}
    Q_DISABLE_COPY_MOVE(StartedProgram)

    void restart() { m_app.restart(); }
    const test::TestDatabase& database() const { return m_app.database(); }

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return m_app.program().inputForm(); }
    TForm8& messageBox() const { return m_app.program().messageBox(); }
    ResultsView& results() const { return main().results(); }
    QTableView* table() const { return results().grid().table(); }

    QLineEdit* edit(const QString& name) const { return form().findChild<QLineEdit*>(name); }
    QComboBox* list(const QString& name) const { return form().findChild<QComboBox*>(name); }
    QCheckBox* check(const QString& name) const { return form().findChild<QCheckBox*>(name); }

    // A pick as the user makes it: the select handler runs.
    void pick(const QString& listName, const QString& text) const
    {
        QComboBox* l = list(listName);
        const int row = l->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(row >= 0, qPrintable(text));
        // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction,
        // so the signal is emitted by hand to run the select handler as a user's choice would.
        l->setCurrentIndex(row);
        Q_EMIT l->activated(row);
    }

    void type(const QString& editName, const QString& text) const
    {
        QLineEdit* e = edit(editName);
        QVERIFY2(e, qPrintable(editName));
        e->setText(text);
    }

    // The worked example of the volume step on the machine-building kind, coefficients by hand.
    void fillWorkedExample(const QString& vozvrat = QStringLiteral("0"),
                           const QString& snow = QStringLiteral("1000")) const
    {
        // sEdit5 is the total area of 10, sEdit14 the impervious area of 5, and sEdit7, sEdit9 and
        // sEdit10 are Sp, q and Np. Decimals are typed with a comma, as the form expects them.
        pick(QStringLiteral("sComboBox8"), industrial);
        pick(QStringLiteral("sComboBox9"), machineBuilding);
        check(QStringLiteral("sCheckBox1"))->setChecked(false);
        check(QStringLiteral("sCheckBox5"))->setChecked(false);
        // Quarterly calculation (sCheckBox5) and manual volumes (sCheckBox1) are off, so the
        // volumes are computed from the areas.
        check(QStringLiteral("sCheckBox3"))->setChecked(false);
        type(QStringLiteral("sEdit5"), QStringLiteral("10"));
        type(QStringLiteral("sEdit14"), QStringLiteral("5"));
        type(QStringLiteral("sEdit7"), QStringLiteral("2"));
        type(QStringLiteral("sEdit6"), vozvrat);
        type(QStringLiteral("sEdit11"), snow);
        type(QStringLiteral("sEdit9"), QStringLiteral("1,2"));
        type(QStringLiteral("sEdit10"), QStringLiteral("100"));
        type(QStringLiteral("sEdit3"), QStringLiteral("0,82"));
        type(QStringLiteral("sEdit4"), QStringLiteral("0,56"));
        type(QStringLiteral("sEdit1"), QStringLiteral("400"));
        type(QStringLiteral("sEdit2"), QStringLiteral("150"));
    }

    void pressOk() const
    {
        // open() comes before the click, since the button is clicked only once the form is
        // visible.
        form().open();
        QTRY_VERIFY(form().isVisible());
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    }

    QStringList column(const QString& field) const
    {
        // Column indexes come from ResultsGrid's field map, so the order of the columns does not
        // matter here.
        const int c = ResultsGrid::columnOf(field);
        QStringList cells;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            cells << table()->model()->index(r, c).data().toString();
        return cells;
    }

    // A field of the calculation record as the program reads it now.
    QString record(const QString& field) const
    {
        StatementDef def{StatementId::LoadRecord,
                         QStringLiteral("test"),
                         QStringLiteral("record"),
                         true,
                         QStringLiteral("select * from temp where id=1"),
                         {}};
        // Runs on the program's own connection, not the fixture's, so it reads what the program
        // itself would read.
        Statement load(main().database(), def);
        load.open();
        return load.fieldText(field);
    }

    // What a calculation changes on screen and in the database, as texts.
    QStringList visibleAndStored() const
    {
        // A flat list in a fixed order: screen texts, two grid columns, every Concentration row
        // field by field, then the record fields. Two snapshots are equal only if nothing on
        // screen or in these tables changed.
        QStringList all{results().title(),
                        results().territoryLine(),
                        results().volumeText(ResultsView::Volume::Rain),
                        results().volumeText(ResultsView::Volume::Melt),
                        results().volumeText(ResultsView::Volume::Washing),
                        results().volumeText(ResultsView::Volume::Total),
                        results().grid().footerText(QStringLiteral("T_MASSA"))};
        all << column(QStringLiteral("SUBS_CODE")) << column(QStringLiteral("MASSA"));
        StatementDef def{StatementId::KindPollutants,
                         QStringLiteral("test"),
                         QStringLiteral("stored"),
                         true,
                         QStringLiteral("select obj_id, subs_id, massa, PDS, d_massa, t_massa, p_massa, temp_conc_d "
                                        "from Concentration order by obj_id, subs_id"),
                         {}};
        Statement stored(main().database(), def);
        stored.open();
        for (int r = 0; r < stored.rowCount(); ++r) {
            for (int f = 0; f < stored.fieldCount(); ++f)
                all << stored.text(r, f);
        }
        for (const char* field : {"obj_name", "obj_type", "S", "Vd", "V", "vozvrat", "Quarterly", "quarter", "conc"})
            all << record(QString::fromLatin1(field));
        return all;
    }

    // Runs a DDL statement on the program's own connection.
    void execute(const QString& sql) const
    {
        Statement s(
            main().database(),
            StatementDef{StatementId::SaveRecord, QStringLiteral("test"), QStringLiteral("ddl"), false, sql, {}});
        s.execute();
    }

    // Substance groups of the kind's rows, in the order the grid lists them.
    QList<int> groupsOf(const QString& kind, const QList<int>& groups) const
    {
        // Joins the kind's Concentration rows to their substances and DirWater codes, ordered by
        // group and substance, so the result lists the groups in grid order.
        StatementDef def{
            StatementId::KindPollutants,
            QStringLiteral("test"),
            QStringLiteral("groups"),
            true,
            QStringLiteral("select c.phonov from Concentration c join objects o on o.obj_id = c.obj_id "
                           "join substance s on s.subs_id = c.subs_id join DirWater d on d.code1 = s.subs_code "
                           "where o.obj_name = :nam order by c.phonov, c.subs_id"),
            {{QStringLiteral("nam"), ParamType::Text}}};
        Statement s(main().database(), def);
        s.setText(QStringLiteral("nam"), kind);
        s.open();
        QList<int> found;
        for (; !s.eof(); s.next()) {
            const int g = s.fieldInteger(QStringLiteral("phonov"));
            // Rows of groups that were not asked for are skipped, so the length of the result is
            // the number of rows the grid should show.
            if (groups.contains(g))
                found << g;
        }
        return found;
    }

private:
    test::AppFixture m_app;
};

} // namespace

class CalculationRunTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    CalculationRunTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    void computedVolumesReachTheBoxesAndTheRecord_data();
    void computedVolumesReachTheBoxesAndTheRecord();
    void substanceFlagsChooseTheRowsShown_data();
    void substanceFlagsChooseTheRowsShown();
    void withinLimitsShowsThePermitEqualToTheMass();
    void quarterlyCalculationTitle();
    void otherNonIndustrialKindComputesNothingButSaves();
    void failedValidationChangesNothing();
    void refusedValuesAreHighlightedAndChangeNothing_data();
    void refusedValuesAreHighlightedAndChangeNothing();
    void aFailedWriteLeavesDatabaseAndWindowsAsTheyWere_data();
    void aFailedWriteLeavesDatabaseAndWindowsAsTheyWere();
    void aFailedCommitLeavesNoRowsHeld();
    void manualVolumes();
    void nextStartShowsTheNewCalculation();
    void recalculatingTheDeliveredRecordReproducesIt();
};

void CalculationRunTest::computedVolumesReachTheBoxesAndTheRecord_data()
{
    QTest::addColumn<QString>("vozvrat");
    QTest::addColumn<QString>("snow");
    // An empty list keeps the example's Sp 2, q 1,2 and Np 100.
    QTest::addColumn<QStringList>("washing"); // Sp, q, Np typed over the example's, when given
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("footer");
    // The totals add up: 9840 + 7400 + 1200 = 18440.
    QTest::newRow("nothing returned") << QStringLiteral("0") << QStringLiteral("1000") << QStringList()
                                      << QStringList{QStringLiteral("9840"), QStringLiteral("7400"),
                                                     QStringLiteral("1200"), QStringLiteral("18440")}
                                      << QString();
    // A 20 % return scales each volume by 0,8: 9840 → 7872, 7400 → 5920, 1200 → 960.
    QTest::newRow("20 % returned") << QStringLiteral("20") << QStringLiteral("1000") << QStringList()
                                   << QStringList{QStringLiteral("7872"), QStringLiteral("5920"), QStringLiteral("960"),
                                                  QStringLiteral("14752")}
                                   << QString();
    // A snow value of 9000 sets melt to 0, so the total is 9840 + 0 + 1200 = 11040, and the footer
    // says why.
    QTest::newRow("snow fully removed") << QStringLiteral("0") << QStringLiteral("9000") << QStringList()
                                        << QStringList{QStringLiteral("9840"), QStringLiteral("0"),
                                                       QStringLiteral("1200"), QStringLiteral("11040")}
                                        << QStringLiteral("Снег полностью вывезен");
    // 764,015175 is a little below the half as a double; in double precision it rounds up.
    QTest::newRow("washing volume at a decimal half")
        << QStringLiteral("0") << QStringLiteral("1000")
        << QStringList{QStringLiteral("0,48741"), QStringLiteral("1,9"), QStringLiteral("165")}
        << QStringList{QStringLiteral("9840"), QStringLiteral("7400"), QStringLiteral("764,01518"),
                       QStringLiteral("18004,01518")}
        << QString();
}

void CalculationRunTest::computedVolumesReachTheBoxesAndTheRecord()
{
    QFETCH(QString, vozvrat);
    QFETCH(QString, snow);
    QFETCH(QStringList, washing);
    QFETCH(QStringList, boxes);
    QFETCH(QString, footer);

    StartedProgram p;
    p.fillWorkedExample(vozvrat, snow);
    if (!washing.isEmpty()) {
        p.type(QStringLiteral("sEdit7"), washing[0]);
        p.type(QStringLiteral("sEdit9"), washing[1]);
        p.type(QStringLiteral("sEdit10"), washing[2]);
    }
    p.pressOk();

    // The form hides only when the calculation went through, so this wait marks its end.
    QTRY_VERIFY(!p.form().isVisible());
    const QStringList shown{
        p.results().volumeText(ResultsView::Volume::Rain), p.results().volumeText(ResultsView::Volume::Melt),
        p.results().volumeText(ResultsView::Volume::Washing), p.results().volumeText(ResultsView::Volume::Total)};
    QCOMPARE(shown, boxes);
    QCOMPARE(p.results().grid().footerText(QStringLiteral("T_MASSA")), footer);
    // The T_MASSA column is 120 wide exactly when a footer text is shown.
    QCOMPARE(p.results().grid().columnWidth(QStringLiteral("T_MASSA")) == 120, !footer.isEmpty());
    // The fresh calculation replaces the stored results that were shown at start.
    QVERIFY(!p.main().storedResultsShown());

    // Vd holds the rain box, Vp the washing box and V the total; the melt box has no record field
    // compared here.
    QCOMPARE(p.record(QStringLiteral("Vd")), boxes[0]);
    QCOMPARE(p.record(QStringLiteral("Vp")), boxes[2]);
    QCOMPARE(p.record(QStringLiteral("V")), boxes[3]);
    QCOMPARE(p.record(QStringLiteral("q20")), QStringLiteral("50"));
    QCOMPARE(p.record(QStringLiteral("obj_name")), machineBuilding);
    QCOMPARE(p.record(QStringLiteral("ruch")), QStringLiteral("0"));
    QCOMPARE(p.results().title(), QStringLiteral("Результаты расчета."));
    QCOMPARE(
        p.results().territoryLine(),
        QStringLiteral("Промышленно-урбанизированные территории. Тип объекта: \"Машиностроительное предприятие\". "));
    QVERIFY(p.table()->model()->rowCount() >= 12);
}

void CalculationRunTest::substanceFlagsChooseTheRowsShown_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("specific");
    QTest::addColumn<QList<int>>("groups");
    // Group 0 is always listed; sCheckBox6 adds group 1 and sCheckBox2 adds group 2.
    QTest::newRow("ordinary only") << false << false << QList<int>{0};
    QTest::newRow("with background") << true << false << QList<int>{0, 1};
    QTest::newRow("with specific") << false << true << QList<int>{0, 2};
    QTest::newRow("all three groups") << true << true << QList<int>{0, 1, 2};
}

void CalculationRunTest::substanceFlagsChooseTheRowsShown()
{
    QFETCH(bool, background);
    QFETCH(bool, specific);
    QFETCH(QList<int>, groups);

    StartedProgram p;
    p.fillWorkedExample();
    p.check(QStringLiteral("sCheckBox6"))->setChecked(background);
    p.check(QStringLiteral("sCheckBox2"))->setChecked(specific);
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());

    const QList<int> expected = p.groupsOf(machineBuilding, groups);
    QVERIFY(!expected.isEmpty());
    // The grid must list exactly the kind's rows of the chosen groups, as counted in the database.
    QCOMPARE(p.table()->model()->rowCount(), expected.size());
    QCOMPARE(p.record(QStringLiteral("phonov_uchet")), background ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(p.record(QStringLiteral("spec_uchet")), specific ? QStringLiteral("1") : QStringLiteral("0"));
}

void CalculationRunTest::withinLimitsShowsThePermitEqualToTheMass()
{
    StartedProgram p;
    p.fillWorkedExample();
    p.check(QStringLiteral("sCheckBox4"))->setChecked(true);
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());
    QVERIFY(p.table()->model()->rowCount() > 0);
    // With sCheckBox4 on, each PDS cell equals the MASSA cell of its row.
    QCOMPARE(p.column(QStringLiteral("PDS")), p.column(QStringLiteral("MASSA")));
}

void CalculationRunTest::quarterlyCalculationTitle()
{
    StartedProgram p;
    p.fillWorkedExample();
    p.check(QStringLiteral("sCheckBox5"))->setChecked(true);
    p.type(QStringLiteral("sEdit15"), QStringLiteral("2011"));
    // On a non-editable combo box setCurrentText selects the matching item; unlike pick(), no
    // activated signal is sent.
    p.list(QStringLiteral("sComboBox4"))->setCurrentText(QStringLiteral("2"));
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());

    QCOMPARE(p.results().title(), QStringLiteral("Результаты расчета за 2 квартал 2011 года"));
    QCOMPARE(p.record(QStringLiteral("Quarterly")), QStringLiteral("1"));
    QCOMPARE(p.record(QStringLiteral("quarter")), QStringLiteral("2"));
    // Volumes are annual whatever the period.
    QCOMPARE(p.results().volumeText(ResultsView::Volume::Total), QStringLiteral("18440"));
}

void CalculationRunTest::otherNonIndustrialKindComputesNothingButSaves()
{
    StartedProgram p;
    p.fillWorkedExample();
    p.pick(QStringLiteral("sComboBox8"), QStringLiteral("Непромышленные"));
    p.pick(QStringLiteral("sComboBox9"), QStringLiteral("Парки и скверы"));
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());

    QCOMPARE(p.table()->model()->rowCount(), 0);
    QCOMPARE(p.results().territoryLine(),
             QStringLiteral("Непромышленные территории. Тип объекта: \"Парки и скверы\". "));
    QCOMPARE(p.record(QStringLiteral("obj_name")), QStringLiteral("Парки и скверы"));
}

void CalculationRunTest::failedValidationChangesNothing()
{
    StartedProgram p;
    // Snapshots of the stored calculation as shown at start, taken before anything is typed.
    const QString title = p.results().title();
    const int rows = p.table()->model()->rowCount();
    const QString recordBefore = p.record(QStringLiteral("obj_name"));

    p.fillWorkedExample();
    // 2004 is just below the 2005–2050 range; with quarterly off the year is still checked.
    p.type(QStringLiteral("sEdit15"), QStringLiteral("2004"));
    p.pressOk();

    QTRY_VERIFY(p.messageBox().isVisible());
    QCOMPARE(p.messageBox().headline(), QStringLiteral("Необходимо ввести корректные данные для расчета."));
    QCOMPARE(p.messageBox().detail(), QStringLiteral("Диапазон значение от 2005 г. до 2050 г."));
    // The refused edit is highlighted and the form stays open for a correction.
    QCOMPARE(p.form().editColour(QStringLiteral("sEdit15")), TForm2::highlightColour());
    QVERIFY(p.form().isVisible());
    QVERIFY(p.main().storedResultsShown());
    QCOMPARE(p.results().title(), title);
    QCOMPARE(p.table()->model()->rowCount(), rows);
    QCOMPARE(p.record(QStringLiteral("obj_name")), recordBefore);
}

void CalculationRunTest::refusedValuesAreHighlightedAndChangeNothing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("highlighted");
    const QString correct = QStringLiteral("Необходимо ввести корректные данные для расчета");
    const QString total = QStringLiteral("sEdit5");
    // An area typed as 0,0 is zero, so it gets its own message rather than the general one.
    QTest::newRow("total area 0,0") << total << QStringLiteral("0,0")
                                    << QStringLiteral("Общая площадь территории должна быть больше нуля") << QString()
                                    << QStringList{total};
    QTest::newRow("pasted negative area")
        << total << QStringLiteral("-5") << correct << QString() << QStringList{total};
    // 1E306 parses as a finite area, but the volumes computed from it overflow to infinity.
    QTest::newRow("area giving infinite volumes")
        << total << QStringLiteral("1E306") << correct << QString() << QStringList{total};
    QTest::newRow("share above 100") << QStringLiteral("sEdit6") << QStringLiteral("150")
                                     << QStringLiteral("Необходимо ввести корректные данные для расчета.")
                                     << QStringLiteral("Диапазон значений от 0 до 100 %.")
                                     << QStringList{QStringLiteral("sEdit6")};
    // The example's territory is 10 ha.
    QTest::newRow("impervious area larger than the territory")
        << QStringLiteral("sEdit14") << QStringLiteral("10,5")
        << QStringLiteral("Необходимо ввести корректные данные для расчета.")
        << QStringLiteral("Общая площадь водонепроницаемых покрытий больше общей площади территории.")
        << QStringList{QStringLiteral("sEdit14"), total};
    QTest::newRow("wet-cleaned area larger than the territory")
        << QStringLiteral("sEdit7") << QStringLiteral("11")
        << QStringLiteral("Необходимо ввести корректные данные для расчета.")
        << QStringLiteral("Площадь покрытий, подвергающихся мокрой уборке, больше общей площади территории.")
        << QStringList{QStringLiteral("sEdit7"), total};
    // An empty edit name selects the quarterly branch of the test, where the quarter list is
    // cleared.
    QTest::newRow("quarterly without a quarter")
        << QString() << QString() << QStringLiteral("Не выбран квартал для квартального расчета") << QString()
        << QStringList();
}

void CalculationRunTest::refusedValuesAreHighlightedAndChangeNothing()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, headline);
    QFETCH(QString, detail);
    QFETCH(QStringList, highlighted);

    StartedProgram p;
    // Taken before the form is filled, so any change made by a refused run would show up in the
    // final comparison.
    const QStringList before = p.visibleAndStored();
    p.fillWorkedExample();
    p.pick(QStringLiteral("sComboBox9"), QStringLiteral("Нефтебаза"));
    if (edit.isEmpty()) {
        p.check(QStringLiteral("sCheckBox5"))->setChecked(true);
        p.type(QStringLiteral("sEdit15"), QStringLiteral("2011"));
        // Index -1 leaves no quarter chosen while quarterly is on.
        p.list(QStringLiteral("sComboBox4"))->setCurrentIndex(-1);
    } else {
        p.type(edit, text);
    }
    p.pressOk();

    QTRY_VERIFY(p.messageBox().isVisible());
    QCOMPARE(p.messageBox().headline(), headline);
    QCOMPARE(p.messageBox().detail(), detail);
    for (const QString& name : highlighted)
        QCOMPARE(p.form().editColour(name), TForm2::highlightColour());
    QVERIFY(p.form().isVisible());
    QVERIFY(p.main().storedResultsShown());
    QCOMPARE(p.visibleAndStored(), before);
}

// The record is written last: a refusal there comes after every result row has been written. A
// commit refused comes after the grid's rows and the report's record have been read in the
// calculation's transaction: what they read is not shown.
void CalculationRunTest::aFailedWriteLeavesDatabaseAndWindowsAsTheyWere_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("cure");
    // BEFORE UPDATE on temp fires when the record is written, which comes after the result rows.
    QTest::newRow("record refused")
        << QStringLiteral("CREATE TRIGGER refuse_record FOR temp BEFORE UPDATE AS BEGIN EXCEPTION record_refused; END")
        << QStringLiteral("DROP TRIGGER refuse_record");
    // The trigger refuses a commit only while temp holds Нефтебаза, which only the calculation
    // writes, so the DDL commits made before it still go through.
    QTest::newRow("commit refused")
        << QStringLiteral(
               "CREATE TRIGGER refuse_commit ON TRANSACTION COMMIT AS BEGIN "
               "IF (EXISTS (SELECT 1 FROM temp WHERE obj_name = 'Нефтебаза')) THEN EXCEPTION record_refused; END")
        << QStringLiteral("DROP TRIGGER refuse_commit");
}

void CalculationRunTest::aFailedWriteLeavesDatabaseAndWindowsAsTheyWere()
{
    QFETCH(QString, refusal);
    QFETCH(QString, cure);
    StartedProgram p;
    // The exception is created first, since both triggers raise it by name.
    p.execute(QStringLiteral("CREATE EXCEPTION record_refused 'Запись расчета отклонена'"));
    p.execute(refusal);
    const QStringList before = p.visibleAndStored();

    // Snow 9000 is used here too, so that after the cure the footer reads «Снег полностью
    // вывезен».
    p.fillWorkedExample(QStringLiteral("0"), QStringLiteral("9000"));
    p.pick(QStringLiteral("sComboBox9"), QStringLiteral("Нефтебаза"));
    p.pressOk();

    QTRY_VERIFY(!m_recorder.errors.isEmpty());
    QVERIFY2(m_recorder.errors.join(u'\n').contains(QStringLiteral("Запись расчета отклонена")),
             qPrintable(m_recorder.errors.join(u'\n')));
    // The matched error is cleared, so only unexpected errors stay recorded.
    m_recorder.errors.clear();
    QVERIFY(p.form().isVisible());
    QVERIFY(p.main().storedResultsShown());
    QCOMPARE(p.visibleAndStored(), before);

    // Once the fault is gone the same form calculates.
    p.execute(cure);
    // The form is still open, so the button is clicked directly; pressOk would open the form again
    // first.
    QTest::mouseClick(p.form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    QTRY_VERIFY(!p.form().isVisible());
    QCOMPARE(p.record(QStringLiteral("obj_name")), QStringLiteral("Нефтебаза"));
    QCOMPARE(p.results().grid().footerText(QStringLiteral("T_MASSA")), QStringLiteral("Снег полностью вывезен"));
}

// The commit itself fails, every statement before it having gone through: Qt's driver forgets
// the transaction while the engine keeps it with its row locks. The program must end it, so that
// the next "OK" neither waits for those rows nor finds them taken. The fault is a commit trigger
// of this copy that refuses a transaction which wrote the record while `commit_fault` has a row;
// its text is the engine's for a full disk, the case users met.
void CalculationRunTest::aFailedCommitLeavesNoRowsHeld()
{
    // record_written marks the transaction through a context variable when temp is updated.
    // refuse_commit raises commit_refused only when that mark is set and commit_fault has a row,
    // so DDL and reads commit as usual.
    StartedProgram p(
        {QStringLiteral("CREATE TABLE commit_fault (reason VARCHAR(40))"),
         QStringLiteral("INSERT INTO commit_fault (reason) VALUES ('disk full')"),
         QStringLiteral("CREATE EXCEPTION commit_refused 'I/O error during \"write\" operation for file "
                        "\"BASE.FDB\" - Error while trying to write to file - No space left on device'"),
         QStringLiteral("CREATE TRIGGER record_written FOR temp AFTER UPDATE AS DECLARE done INTEGER; BEGIN "
                        "done = rdb$set_context('USER_TRANSACTION', 'RECORD_WRITTEN', '1'); END"),
         QStringLiteral("CREATE TRIGGER refuse_commit ON TRANSACTION COMMIT AS BEGIN "
                        "IF (rdb$get_context('USER_TRANSACTION', 'RECORD_WRITTEN') = '1' AND "
                        "EXISTS (SELECT 1 FROM commit_fault)) THEN EXCEPTION commit_refused; END")});
    const QStringList before = p.visibleAndStored();
    // The journal's row count and the kind of its newest row: a successful calculation adds
    // exactly one row, of its kind.
    const auto entries = [&p] {
        Statement count(
            p.main().database(),
            StatementDef{StatementId::KindPollutants,
                         QStringLiteral("test"),
                         QStringLiteral("entries"),
                         true,
                         QStringLiteral("select count(*) as n, (select obj_name from journal where id = (select "
                                        "max(id) from journal)) as kind from journal"),
                         {}});
        count.open();
        return QStringList{count.fieldText(QStringLiteral("n")), count.fieldText(QStringLiteral("kind"))};
    };
    const QStringList entriesBefore = entries();

    p.fillWorkedExample(QStringLiteral("0"), QStringLiteral("9000"));
    p.pick(QStringLiteral("sComboBox9"), QStringLiteral("Нефтебаза"));
    p.pressOk();
    QTRY_VERIFY(!m_recorder.errors.isEmpty());
    const QString shown = m_recorder.errors.join(u'\n');
    m_recorder.errors.clear();
    // The engine's full-disk text reaches the user as the program's own sentence, with the check
    // only on its start.
    QVERIFY2(shown.startsWith(QStringLiteral("На диске с базой данных закончилось место.")), qPrintable(shown));
    QVERIFY(p.form().isVisible());
    QCOMPARE(p.visibleAndStored(), before);
    QCOMPARE(entries(), entriesBefore);

    // Room again, made by someone else: the same form, the same "OK".
    QCOMPARE(p.database().exec(QStringLiteral("DELETE FROM commit_fault")), QString());
    QTest::mouseClick(p.form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    // Up to 30 s, not QTRY's default of 5 s, and the wait also ends on an error. A calculation
    // stuck on held rows fails here with its error text instead of timing out unexplained.
    QTRY_VERIFY_WITH_TIMEOUT(!p.form().isVisible() || !m_recorder.errors.isEmpty(), 30000);
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(p.record(QStringLiteral("obj_name")), QStringLiteral("Нефтебаза"));
    QCOMPARE(p.results().grid().footerText(QStringLiteral("T_MASSA")), QStringLiteral("Снег полностью вывезен"));
    // One more journal row, and the newest row is the kind just calculated.
    QCOMPARE(entries(),
             (QStringList{QString::number(entriesBefore.value(0).toInt() + 1), QStringLiteral("Нефтебаза")}));
    // Shown and stored exactly as the same calculation on a copy that never failed.
    const QStringList after = p.visibleAndStored();
    // A second program on its own fresh copy, run through the same steps with no fault, as the
    // reference.
    StartedProgram clean;
    clean.fillWorkedExample(QStringLiteral("0"), QStringLiteral("9000"));
    clean.pick(QStringLiteral("sComboBox9"), QStringLiteral("Нефтебаза"));
    clean.pressOk();
    QTRY_VERIFY(!clean.form().isVisible());
    QCOMPARE(after, clean.visibleAndStored());
}

void CalculationRunTest::manualVolumes()
{
    StartedProgram p;
    p.pick(QStringLiteral("sComboBox8"), industrial);
    p.pick(QStringLiteral("sComboBox9"), machineBuilding);
    // sCheckBox1 switches to volumes typed by hand; the record's ruch becomes 1.
    p.check(QStringLiteral("sCheckBox1"))->setChecked(true);
    p.check(QStringLiteral("sCheckBox3"))->setChecked(false);
    p.type(QStringLiteral("sEdit3"), QStringLiteral("0,82"));
    p.type(QStringLiteral("sEdit4"), QStringLiteral("0,56"));
    p.type(QStringLiteral("sEdit1"), QStringLiteral("400"));
    p.type(QStringLiteral("sEdit2"), QStringLiteral("150"));
    p.type(QStringLiteral("sEdit8"), QStringLiteral("100"));
    // The empty sEdit12 counts as nothing: sEdit8 100 + sEdit13 2,5 = 102,5, the total, and 2,5 is
    // stored as Vp.
    p.type(QStringLiteral("sEdit12"), QString());
    p.type(QStringLiteral("sEdit13"), QStringLiteral("2,5"));
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());

    QCOMPARE(p.results().volumeText(ResultsView::Volume::Total), QStringLiteral("102,5"));
    QCOMPARE(p.record(QStringLiteral("ruch")), QStringLiteral("1"));
    QCOMPARE(p.record(QStringLiteral("Vp")), QStringLiteral("2,5"));
    // The areas were never computed since the program started.
    QCOMPARE(p.record(QStringLiteral("S")), QStringLiteral("0"));
}

void CalculationRunTest::nextStartShowsTheNewCalculation()
{
    StartedProgram p;
    p.fillWorkedExample();
    p.pick(QStringLiteral("sComboBox9"), QStringLiteral("Нефтебаза"));
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());
    const QStringList codes = p.column(QStringLiteral("SUBS_CODE"));
    const QStringList masses = p.column(QStringLiteral("MASSA"));

    // After the restart the results are those stored by the calculation, not a calculation made in
    // this session.
    p.restart();
    QVERIFY(p.main().storedResultsShown());
    QCOMPARE(p.results().title(), QStringLiteral("Результаты расчета."));
    QCOMPARE(p.results().territoryLine(),
             QStringLiteral("Промышленно-урбанизированные территории. Тип объекта: \"Нефтебаза\". "));
    QCOMPARE(p.column(QStringLiteral("SUBS_CODE")), codes);
    QCOMPARE(p.column(QStringLiteral("MASSA")), masses);
    // 18440 as for the machine-building example: the same inputs give the same volumes for this
    // kind.
    QCOMPARE(p.results().volumeText(ResultsView::Volume::Total), QStringLiteral("18440"));
}

// The delivered database holds a finished calculation: pressing "OK" on the restored form must
// give back the same volumes and, row by row, the same results.
void CalculationRunTest::recalculatingTheDeliveredRecordReproducesIt()
{
    StartedProgram p;
    // Every result column the grid shows for a row, snapshotted before the recalculation.
    const QStringList fields{QStringLiteral("SUBS_CODE"),  QStringLiteral("MASSA"),   QStringLiteral("PDS"),
                             QStringLiteral("D_MASSA"),    QStringLiteral("T_MASSA"), QStringLiteral("P_MASSA"),
                             QStringLiteral("TEMP_CONC_D")};
    QList<QStringList> before;
    for (const QString& f : fields)
        before << p.column(f);
    const QString total = p.results().volumeText(ResultsView::Volume::Total);
    QVERIFY(p.table()->model()->rowCount() >= 12);

    // The form is not filled: it opens with the values restored from the delivered record.
    p.pressOk();
    QTRY_VERIFY(!p.form().isVisible());

    QCOMPARE(p.results().volumeText(ResultsView::Volume::Total), total);
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(p.column(fields[i]), before[i]);
}

// qExec runs the private slots in declaration order, each _data slot supplying the rows of its
// test.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    // The style is applied before any window is built, so that the tests see the program as it is
    // shown to users.
    style::apply(app);
    CalculationRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CalculationRunTest.moc"
