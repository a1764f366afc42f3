// The reference data window on a private copy of BASE.FDB: editing and saving, the rules before
// saving, reset to the delivered values, import and export, and the question on close.

#include "referencewindow/ReferenceWindow.h"

#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "calc/Calculation.h"
#include "input/TForm2.h"
#include "reference/ReferenceData.h"
#include "referencewindow/ReferenceModel.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace drenolit;
using reference::Page;

namespace {

// The program on a private copy, and the reference window opened through its action.
class OpenWindow final
{
public:
    // fixture is a list of SQL statements handed to AppFixture. Tests that pass any expect to find
    // their effects in the database the window then opens on. The merge test, for one, finds the
    // source its statement stored.
    explicit OpenWindow(const QStringList& fixture = {}) : m_app(fixture)
    {
        // The main window's own action, as the toolbar button and Ctrl+R trigger it.
        m_app.main().findChild<QAction*>(QStringLiteral("actionReference"))->trigger();
        // The window is found by object name among the main window's children, so the action must
        // create it as such a child. The main window, as its parent, owns it.
        m_window = m_app.main().findChild<ReferenceWindow*>(QStringLiteral("ReferenceWindow"));
    }
    // Neither copyable nor movable: m_window points into widgets that m_app owns.
    Q_DISABLE_COPY_MOVE(OpenWindow)

    TForm1& main() const { return m_app.main(); }
    const test::AppFixture& app() const { return m_app; }
    Program& program() const { return m_app.program(); }
    ReferenceWindow& window() const { return *m_window; }

    // These helpers look a child up by object name inside the reference window and return null
    // when no child has that name.
    QTableView* view(const char* name) const { return m_window->findChild<QTableView*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(QLatin1String(name)); }
    QTabWidget* tabs() const { return m_window->findChild<QTabWidget*>(QStringLiteral("referenceTabs")); }

    // One value of the database, read over the program's connection.
    QVariant value(const QString& sql) const
    {
        // The query runs on the main window's own connection, so it reads what the program itself
        // sees after the window's save. A failed statement, or one with no result row, yields an
        // empty QVariant. The tests run inserts and deletes through here and expect that null.
        QSqlQuery q(main().database().connection());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

private:
    test::AppFixture m_app;
    ReferenceWindow* m_window = nullptr;
};

// The shown index of the row whose column holds the text.
QModelIndex cellOf(QTableView* view, int keyColumn, const QString& key, int column)
{
    // Scans the model the view shows, already sorted and filtered, and returns the first row whose
    // key column matches. The match uses EditRole, so on the concentrations page the key is the
    // bare code '001', not the shown '001 — Взвешенные вещества'. With no match the index is
    // invalid.
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, keyColumn).data(Qt::EditRole).toString() == key)
            return m->index(r, column);
    }
    return {};
}

// Types a value into a cell as a user would: select, start editing, type, Return.
void type(QTableView* view, const QModelIndex& cell, const QString& text)
{
    // A key that matched no row ends the helper here with a failure.
    QVERIFY(cell.isValid());
    view->setCurrentIndex(cell);
    // Scrolls the cell into the viewport, where the editor opens.
    view->scrollTo(cell);
    // edit() opens the delegate's editor as a child of the viewport, which the lambda below
    // searches.
    view->edit(cell);
    // An editor closed before waits for deletion, hidden: the one to type into is the visible one.
    const auto openEditor = [view]() -> QLineEdit* {
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    };
    QLineEdit* editor = nullptr;
    // QTRY_VERIFY keeps the event loop running until the editor shows or the default timeout
    // passes.
    QTRY_VERIFY((editor = openEditor()) != nullptr);
    // With the old text selected, the typed text replaces it instead of joining it.
    editor->selectAll();
    // QTest types only ASCII keys; other letters go in as the input method would put them.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    // An empty value is entered by deleting the selected old text, which is how the 'empty city'
    // case clears a name.
    if (ascii && !text.isEmpty())
        QTest::keyClicks(editor, text);
    else if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        editor->insert(text);
    // Return commits the text to the model. Waiting for the editor to close ensures the model
    // holds the value before the test reads it or opens the next cell.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(openEditor() == nullptr);
}

// Picks an item from a list as a user does: open it, move to the item, Return.
void userPick(QComboBox* list, const QString& text)
{
    // The item must match exactly and with its case, so 'Москва' never picks 'Москва (ВДНХ)'.
    const int row = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(text));
    // Going through the popup and Return makes the combo box signal a user's choice, as when
    // someone picks. Setting the index in code does not emit that activation.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // Waits for the popup to close, so the form has handled the pick before the test reads its
    // fields.
    QTRY_VERIFY(!view->isVisible());
}

void click(QPushButton* button)
{
    // A disabled button ignores a click without a word; this check turns that into a failure at
    // the click.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A calculation from the form as it stands, volumes computed.
void calculate(TForm2& form)
{
    // sCheckBox1 is cleared before the form opens. sBitBtn1 runs the calculation, and the wait for
    // the form to hide marks its end.
    form.findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(false);
    form.open();
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    QTRY_VERIFY(!form.isVisible());
}

QByteArray fileBytes(const QString& name)
{
    // Reports are read from the 'Отчеты' folder under the working directory. An absent or
    // unreadable file gives empty bytes, which no real printout equals.
    QFile f(QStringLiteral("Отчеты/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The report and the XML export of the main window's calculation, as written by its buttons.
QByteArray printed(const OpenWindow& w)
{
    QByteArray bytes;
    for (const auto& [button, file] :
         {std::pair{"sSpeedButton8", "Отчет дренолит.rtf"}, std::pair{"sSpeedButton2", "Дренолит.xml"}}) {
        // The old file is removed first, so the bytes read afterwards come only from this click.
        QFile::remove(QStringLiteral("Отчеты/") + QString::fromUtf8(file));
        QTest::mouseClick(w.main().findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
        // The form that exported() returns. Each wait ends when that form becomes visible, and it
        // is hidden again before the next button.
        TForm10& done = w.program().exported();
        // qWaitFor gives up after its default timeout. The function then returns empty bytes,
        // which fail any comparison with a real printout.
        if (!QTest::qWaitFor([&done] { return done.isVisible(); }))
            return {};
        done.hide();
        // Both files are joined, the report first, so one comparison covers the report and the XML
        // export together.
        bytes += fileBytes(QString::fromUtf8(file));
    }
    return bytes;
}

QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

} // namespace

class ReferenceWindowTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    // The tests read the error boxes, questions and messages the window showed from m_recorder,
    // from the base class. They also load it with the answers and file names the window's
    // questions and file dialogs will get.
    ReferenceWindowTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void opensWithFourPagesInOrder();
    void editedPrecipitationReachesTheCalculation();
    void addedRowsAreSavedTogether();
    // QtTest calls each *_data slot first, then runs the test of the same name once for each row
    // the slot adds.
    void invalidEditsAreRefusedAtTheirCell_data();
    void invalidEditsAreRefusedAtTheirCell();
    void usedKindsAndPollutantsCannotBeDeleted();
    void changedRowsAreMarkedAndFiltered();
    void resetRestoresTheDeliveredRow();
    void resetPageRestoresDeletedRows();
    void exportThenImportGivesTheSameData_data();
    void exportThenImportGivesTheSameData();
    void importShowsAPreviewBeforeWriting();
    void importWithErrorsWritesNothing();
    void unsavedEditsAskOnClose();
    void currentReportKeepsItsNamesUntilTheNextCalculation();
    void inputListsShowSavedNamesWhenShownAgain();
    void aCityIsItsRegionAndItsName();
    void aColleaguesSaveIsNeverOverwritten();
    void idsAreNeverGivenTwice();
    void aClickOnAHeaderSortsByValue();
    void mergeImportKeepsTheRowsNotInTheFile();
    void spreadsheetFilesAsUsersHaveThem();
    void ctrlZTakesBackAndCtrlVPastesABlock();
    void importCanBeCancelledAtEveryStep_data();
    void importCanBeCancelledAtEveryStep();
};

void ReferenceWindowTest::opensWithFourPagesInOrder()
{
    OpenWindow w;
    QVERIFY(w.window().isVisible());
    // Four tabs in the order Cities, Kinds, Pollutants, Concentrations.
    // invalidEditsAreRefusedAtTheirCell and exportThenImportGivesTheSameData index their view
    // names and table names by this same order.
    QCOMPARE(w.tabs()->count(), 4);
    const QStringList views{QStringLiteral("citiesView"), QStringLiteral("kindsView"), QStringLiteral("pollutantsView"),
                            QStringLiteral("concentrationsView")};
    for (int i = 0; i < 4; ++i)
        QVERIFY(w.tabs()->widget(i)->findChild<QTableView*>(views.at(i)));
    // 34 cities and 30 kinds as delivered. Later tests count on the 34, such as the import that
    // adds one city and removes one.
    QCOMPARE(w.view("citiesView")->model()->rowCount(), 34);
    QCOMPARE(w.view("kindsView")->model()->rowCount(), 30);
    // Concentrations of the first kind, group in words.
    QVERIFY(w.view("concentrationsView")->model()->rowCount() > 0);
    QAbstractItemModel* conc = w.view("concentrationsView")->model();
    // The shown texts give the group and the pollutant in words. EditRole holds only the code,
    // which is what edits and cellOf compare.
    QCOMPARE(conc->index(0, reference::conc::group).data().toString(), QStringLiteral("0 — обычное"));
    QCOMPARE(conc->index(0, reference::conc::code).data().toString(), QStringLiteral("001 — Взвешенные вещества"));
    QCOMPARE(conc->index(0, reference::conc::code).data(Qt::EditRole).toString(), QStringLiteral("001"));
    // The filter finds a pollutant of a concentration by its name too.
    w.tabs()->setCurrentIndex(int(Page::Concentrations));
    w.window().findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(QStringLiteral("нефтепрод"));
    // conc is the very model the view shows, so the filter applies to it at once: one row is left,
    // pollutant 002.
    QCOMPARE(conc->rowCount(), 1);
    QCOMPARE(conc->index(0, reference::conc::code).data(Qt::EditRole).toString(), QStringLiteral("002"));
    // Save and revert stay disabled until an edit is made.
    QVERIFY(!w.button("saveButton")->isEnabled());
    QVERIFY(!w.button("revertButton")->isEnabled());
    QCOMPARE(w.main().findChild<QAction*>(QStringLiteral("actionReference"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+R")));
}

void ReferenceWindowTest::editedPrecipitationReachesTheCalculation()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    // The layer is typed with a decimal comma and stored as 612.5.
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Москва"), reference::city::hd),
         QStringLiteral("612,5"));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 612.5);
    // After a successful save there is nothing left to save.
    QVERIFY(!w.button("saveButton")->isEnabled());

    // The input form fills the city's climate from the saved row, without a restart.
    TForm2& form = w.program().inputForm();
    auto* region = form.findChild<QComboBox*>(QStringLiteral("sComboBox2"));
    auto* city = form.findChild<QComboBox*>(QStringLiteral("sComboBox1"));
    form.show();
    // Another region is picked first, so the return to Московская область is a real change of
    // region. The city list and the climate fields are then filled again from the database.
    userPick(region, QStringLiteral("Нижегородская область"));
    userPick(region, QStringLiteral("Московская область"));
    userPick(city, QStringLiteral("Москва"));
    const QString hd = form.findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text();
    // The form shows the saved layer in the same comma form.
    QCOMPARE(hd, QStringLiteral("612,5"));

    // The calculation of the form's input, computed without writing: its rain volume follows the
    // saved layer, against the same input with the delivered one.
    calc::CalculationStatements statements(w.main().database());
    calc::CalculationInput input = w.program().inputForm().values();
    QCOMPARE(input.Hd, QStringLiteral("612,5"));
    const calc::Computation edited = calc::run(w.main().database(), input, w.program().inputForm().state(),
                                               statements.source(), calc::RunMode::ComputeOnly);
    // Both runs use the same input and state except Hd, so any difference between their outcomes
    // comes from the layer alone.
    input.Hd = QStringLiteral("450");
    const calc::Computation delivered = calc::run(w.main().database(), input, w.program().inputForm().state(),
                                                  statements.source(), calc::RunMode::ComputeOnly);
    QVERIFY(std::holds_alternative<calc::Outcome>(edited));
    QVERIFY(std::holds_alternative<calc::Outcome>(delivered));
    const CalcState& after = std::get<calc::Outcome>(edited).state;
    const CalcState& before = std::get<calc::Outcome>(delivered).state;
    QCOMPARE(after.Hd, 612.5);
    QVERIFY(before.Vd > 0);
    // Vd scales with Hd: the edited run's Vd is the delivered run's times 612.5 / 450 ≈ 1.361. Vt
    // must be equal, since only Hd changed.
    QVERIFY(qFuzzyCompare(after.Vd / before.Vd, 612.5 / 450));
    QCOMPARE(after.Vt, before.Vt);
}

// A city, a pollutant and its concentration for a kind, added in one go: the concentration
// finds the pollutant written in the same save.
void ReferenceWindowTest::addedRowsAreSavedTogether()
{
    OpenWindow w;
    auto* add = w.window().findChild<QPushButton*>(QStringLiteral("addButton"));
    QTableView* cities = w.view("citiesView");
    // Add fills the new row's region from the current row. Москва is current, so the new row
    // starts in Московская область.
    cities->setCurrentIndex(cellOf(cities, reference::city::name, QStringLiteral("Москва"), 0));
    click(add);
    const QModelIndex fresh = cities->currentIndex();
    QCOMPARE(fresh.siblingAtColumn(reference::city::region).data().toString(), QStringLiteral("Московская область"));
    // Typed from the name column on, one cell each: name, Hd, Ht, Kq and Kt, in the order the
    // columns follow city::name. Kq is given with a point and Kt with a comma; both are stored, as
    // 0.71 and 0.56.
    const QStringList cityCells{QStringLiteral("Коломна"), QStringLiteral("430"), QStringLiteral("190"),
                                QStringLiteral("0.71"), QStringLiteral("0,56")};
    for (int i = 0; i < cityCells.size(); ++i)
        type(cities, fresh.siblingAtColumn(reference::city::name + i), cityCells.at(i));

    w.tabs()->setCurrentIndex(int(Page::Pollutants));
    QTableView* pollutants = w.view("pollutantsView");
    click(add);
    type(pollutants, pollutants->currentIndex().siblingAtColumn(reference::pollutant::code), QStringLiteral("050"));
    type(pollutants, pollutants->currentIndex().siblingAtColumn(reference::pollutant::name), QStringLiteral("Кадмий"));

    w.tabs()->setCurrentIndex(int(Page::Concentrations));
    auto* kind = w.window().findChild<QComboBox*>(QStringLiteral("kindCombo"));
    // The kind is set in code, not picked. The page follows the combo box's current index.
    kind->setCurrentIndex(kind->findText(QStringLiteral("Нефтебаза")));
    QTableView* conc = w.view("concentrationsView");
    click(add);
    const QModelIndex row = conc->currentIndex();
    // A new concentration row starts in group 0.
    QCOMPARE(row.siblingAtColumn(reference::conc::group).data().toString(), QStringLiteral("0 — обычное"));
    const QStringList concCells{QStringLiteral("050"),  QStringLiteral("2"),    QStringLiteral("0,01"),
                                QStringLiteral("0,02"), QStringLiteral("0,05"), QStringLiteral("0,02"),
                                QStringLiteral("0,03"), QStringLiteral("0,01")};
    // The code comes first, then the values in column order. The saved row has phonov 2 and
    // max_conc 0.05, the second and fifth of these cells.
    for (int i = 0; i < concCells.size(); ++i)
        type(conc, row.siblingAtColumn(reference::conc::code + i), concCells.at(i));

    // One save covers all three pages. It must write the new pollutant 050 before the
    // concentration that refers to it, or the concentration would find no pollutant.
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(QStringLiteral("select Kq from subjects where subj_name = 'Коломна'")).toDouble(), 0.71);
    QCOMPARE(w.value(QStringLiteral("select Kt from subjects where subj_name = 'Коломна'")).toDouble(), 0.56);
    QCOMPARE(w.value(QStringLiteral("select subj from subjects where subj_name = 'Коломна'")).toString(),
             QStringLiteral("Московская область"));
    // 35 distinct ids for 35 cities: the new city got an id of its own.
    QCOMPARE(w.value(QStringLiteral("select count(distinct ref_id) from subjects")).toInt(), 35);
    const QString added =
        QStringLiteral(" from Concentration c join substance s on s.subs_id = c.subs_id join objects o "
                       "on o.obj_id = c.obj_id where s.subs_code = '050' and o.obj_name = 'Нефтебаза'");
    QCOMPARE(w.value(QStringLiteral("select c.phonov") + added).toInt(), 2);
    QCOMPARE(w.value(QStringLiteral("select c.max_conc") + added).toDouble(), 0.05);
    // Added rows differ from the delivered values by being added.
    w.tabs()->setCurrentIndex(int(Page::Cities));
    w.window().findChild<QCheckBox*>(QStringLiteral("changedOnlyCheck"))->setChecked(true);
    // Only Коломна counts as changed; every city edit went into that new row.
    QCOMPARE(cities->model()->rowCount(), 1);
}

void ReferenceWindowTest::invalidEditsAreRefusedAtTheirCell_data()
{
    // Each row names the page, the column and text that find the row, the column edited, the text
    // typed, and a part of the refusal message.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    const int cities = int(Page::Cities);
    const QString moscow = QStringLiteral("Москва");
    // '45o' has a letter o in place of a zero; the others are in comma form.
    QTest::newRow("layer not a number") << cities << reference::city::name << moscow << reference::city::hd << "45o"
                                        << "столбец «Нд, мм»: «45o» — не число";
    QTest::newRow("layer zero") << cities << reference::city::name << moscow << reference::city::ht << "0"
                                << "слой осадков должен быть больше нуля";
    QTest::newRow("Kq outside the table") << cities << reference::city::name << moscow << reference::city::kq << "0,8"
                                          << "Kq может быть только одним из значений таблицы расчета";
    QTest::newRow("Kt outside the table") << cities << reference::city::name << moscow << reference::city::kt << "0,5"
                                          << "Kt может быть только одним из значений таблицы расчета";
    // Values no region has, and coefficients next to a table value that the form would not find.
    for (const char* layer : {"1E308", "100000000", "3000,5"})
        QTest::addRow("layer %s", layer) << cities << reference::city::name << moscow << reference::city::hd << layer
                                         << "слой осадков больше 3000 мм";
    // 1e-300 is above zero, so it passes the 'больше нуля' rule and is refused by the 0,1 mm bound
    // instead. The three rows above are all over 3000 mm, from 3000,5 up to 1E308.
    QTest::newRow("layer 1e-300") << cities << reference::city::name << moscow << reference::city::hd << "1e-300"
                                  << "слой осадков меньше 0,1 мм";
    // 0,8700000001 differs from a table value only in the tenth decimal and is still refused, so
    // the check never rounds to the nearest table value. 0,87 itself is accepted, as the Амурская
    // область row of aCityIsItsRegionAndItsName shows.
    QTest::newRow("Kq next to a table value")
        << cities << reference::city::name << moscow << reference::city::kq << "0,8700000001"
        << "Kq может быть только одним из значений таблицы расчета";
    QTest::newRow("Kt next to a table value")
        << cities << reference::city::name << moscow << reference::city::kt << "0,5600000005"
        << "Kt может быть только одним из значений таблицы расчета";
    // Texts longer than their column holds are refused whole instead of cut mid-letter.
    QTest::newRow("city name of 201 letters")
        << cities << reference::city::name << moscow << reference::city::name << QString(201, QChar(0x0411))
        << "текст длиннее, чем вмещает столбец базы данных: 402 байт при наибольших 400";
    // QChar 0x0411 and 0x0418 each take two bytes in UTF-8. So 201 letters are 402 bytes against a
    // 400-byte column, and 1001 letters are 2002 bytes against 2000. The limit is counted in
    // bytes, not letters.
    QTest::newRow("source of 1001 letters")
        << cities << reference::city::name << moscow << reference::sourceColumn(Page::Cities)
        << QString(1001, QChar(0x0418)) << "2002 байт при наибольших 2000";
    // Дмитров already exists in Москва's region, so renaming Москва to it makes two equal cities
    // in one region.
    QTest::newRow("city twice in a region")
        << cities << reference::city::name << moscow << reference::city::name << "Дмитров"
        << "Такой город в этом регионе уже есть в строке";
    QTest::newRow("empty city") << cities << reference::city::name << moscow << reference::city::name << ""
                                << "значение не заполнено";
    const int kinds = int(Page::Kinds);
    // 'Городские' is not one of the allowed territory types.
    QTest::newRow("unknown territory type")
        << kinds << reference::kind::name << "Нефтебаза" << reference::kind::territory << "Городские"
        << "тип территории должен быть одним из";
    QTest::newRow("kind name twice") << kinds << reference::kind::name << "Нефтебаза" << reference::kind::name
                                     << "Автозаправочная станция"
                                     << "Такой тип предприятия уже есть";
    // Машиностроительное предприятие is the kind chosen in the current calculation record.
    // Renaming it is refused just as deleting it is in usedKindsAndPollutantsCannotBeDeleted.
    QTest::newRow("current kind renamed")
        << kinds << reference::kind::name << "Машиностроительное предприятие" << reference::kind::name << "Завод"
        << "выбран в текущем расчете";
    const int pollutants = int(Page::Pollutants);
    // Changing 002 to 001 clashes with the pollutant in row 1, and the message names that row.
    QTest::newRow("code twice") << pollutants << reference::pollutant::code << "002" << reference::pollutant::code
                                << "001"
                                << "Такой код уже есть в строке 1";
    QTest::newRow("yes or no") << pollutants << reference::pollutant::code << "002" << reference::pollutant::specific
                               << "может быть"
                               << "допустимы только «да» и «нет»";
    const int concentrations = int(Page::Concentrations);
    // A minimum of 100000 above the mean, or a maximum of 0,00001 below it, breaks the order min ≤
    // mean ≤ max of a concentration row.
    QTest::newRow("min above mean") << concentrations << reference::conc::code << "001" << reference::conc::min
                                    << "100000"
                                    << "минимальная концентрация больше средней";
    QTest::newRow("max below mean") << concentrations << reference::conc::code << "001" << reference::conc::max
                                    << "0,00001"
                                    << "максимальная концентрация меньше средней";
    QTest::newRow("concentration 1E308") << concentrations << reference::conc::code << "001" << reference::conc::rain
                                         << "1E308"
                                         << "концентрация больше 1 000 000 мг/л";
    QTest::newRow("negative") << concentrations << reference::conc::code << "001" << reference::conc::rain << "-1"
                              << "концентрация не может быть отрицательной";
    // No pollutant has this code, and a concentration's code must refer to a stored pollutant.
    QTest::newRow("unknown pollutant") << concentrations << reference::conc::code << "001" << reference::conc::code
                                       << "999"
                                       << "вещества с кодом «999» нет в справочнике веществ";
    // Only the groups 0, 1 and 2 exist.
    QTest::newRow("group") << concentrations << reference::conc::code << "001" << reference::conc::group << "5"
                           << "группа вещества — 0 (обычное), 1 (фоновое) или 2 (специфическое)";
}

void ReferenceWindowTest::invalidEditsAreRefusedAtTheirCell()
{
    QFETCH(int, page);
    QFETCH(int, keyColumn);
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, message);

    // Each row gets a fresh program on its own copy, so no edit from an earlier row carries over.
    OpenWindow w;
    // Same order as the tabs, which the Page values follow.
    const char* names[] = {"citiesView", "kindsView", "pollutantsView", "concentrationsView"};
    QTableView* view = w.view(names[page]);
    w.tabs()->setCurrentIndex(page);
    const QModelIndex cell = cellOf(view, keyColumn, key, column);
    type(view, cell, value);
    // An enabled save button shows that the cell took the value. The refusal comes only at save.
    QVERIFY(w.button("saveButton")->isEnabled());
    // A fingerprint of all four tables, built with string concatenation and list() over every row.
    // It is taken before the save and compared after it.
    const QString before =
        w.value(QStringLiteral("select count(*) || '/' || sum(Hd) || '/' || max(subj_name) from subjects")).toString() +
        w.value(QStringLiteral("select list(obj_name || objtype) from objects")).toString() +
        w.value(QStringLiteral("select list(subs_code || specific) from substance")).toString() +
        w.value(QStringLiteral("select sum(min_conc + max_conc + d_conc + phonov) from Concentration")).toString();

    click(w.button("saveButton"));

    // Exactly one error box. It names the message and the row as the user sees it, counted from 1:
    // a cell on shown row 0 is 'Строка 1'.
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(m_recorder.errors.first().contains(message), qPrintable(m_recorder.errors.first()));
    QVERIFY2(m_recorder.errors.first().contains(QStringLiteral("Строка %1").arg(cell.row() + 1)),
             qPrintable(m_recorder.errors.first()));
    // The refused cell is current and highlighted with its message; nothing was written.
    QCOMPARE(w.tabs()->currentIndex(), page);
    QCOMPARE(view->currentIndex().column(), column);
    QCOMPARE(view->currentIndex().row(), cell.row());
    QVERIFY(view->currentIndex().data(Qt::ToolTipRole).toString().contains(message));
    // The refused cell's background turns this light red.
    QCOMPARE(view->currentIndex().data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xff, 0xb0, 0xb0));
    const QString after =
        w.value(QStringLiteral("select count(*) || '/' || sum(Hd) || '/' || max(subj_name) from subjects")).toString() +
        w.value(QStringLiteral("select list(obj_name || objtype) from objects")).toString() +
        w.value(QStringLiteral("select list(subs_code || specific) from substance")).toString() +
        w.value(QStringLiteral("select sum(min_conc + max_conc + d_conc + phonov) from Concentration")).toString();
    QCOMPARE(after, before);
    // The refused edit stays in the window for the user to correct.
    QVERIFY(w.window().hasUnsavedEdits());
}

void ReferenceWindowTest::usedKindsAndPollutantsCannotBeDeleted()
{
    OpenWindow w;
    // The number of Нефтебаза's concentration rows; the refusal message must quote this count.
    const int used =
        w.value(QStringLiteral("select count(*) from Concentration c join objects o on o.obj_id = c.obj_id "
                               "where o.obj_name = 'Нефтебаза'"))
            .toInt();
    QVERIFY(used > 0);
    w.tabs()->setCurrentIndex(int(Page::Kinds));
    QTableView* kinds = w.view("kindsView");
    kinds->setCurrentIndex(cellOf(kinds, reference::kind::name, QStringLiteral("Нефтебаза"), 0));
    // The window accepts the deletion. The rule is checked only at save, which refuses it and
    // leaves the kind stored.
    click(w.window().findChild<QPushButton*>(QStringLiteral("deleteButton")));
    click(w.button("saveButton"));
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(m_recorder.errors.first().contains(
                 QStringLiteral("«Нефтебаза» нельзя удалить: на него ссылаются строки концентраций (%1)").arg(used)),
             qPrintable(m_recorder.errors.first()));
    QCOMPARE(w.value(QStringLiteral("select count(*) from objects where obj_name = 'Нефтебаза'")).toInt(), 1);

    // The kind of the calculation record cannot go even without concentrations.
    click(w.button("revertButton"));
    // Revert drops the pending deletion. Then the concentrations of obj_id 1 are deleted straight
    // in the database, so only the current-calculation rule can stop the next deletion. The final
    // check shows that obj_id 1 is Машиностроительное предприятие.
    QVERIFY(!w.window().hasUnsavedEdits());
    QVERIFY(w.value(QStringLiteral("delete from Concentration where obj_id = 1")).isNull());
    kinds->setCurrentIndex(cellOf(kinds, reference::kind::name, QStringLiteral("Машиностроительное предприятие"), 0));
    click(w.window().findChild<QPushButton*>(QStringLiteral("deleteButton")));
    // The errors are cleared so that the count below is of this save alone.
    m_recorder.errors.clear();
    click(w.button("saveButton"));
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(m_recorder.errors.first().contains(QStringLiteral("выбран в текущем расчете")),
             qPrintable(m_recorder.errors.first()));
    QCOMPARE(w.value(QStringLiteral("select count(*) from objects where obj_id = 1")).toInt(), 1);
}

void ReferenceWindowTest::changedRowsAreMarkedAndFiltered()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    // Казань's Hd goes from its delivered 360 to 365, and a source is set. The changed cell's
    // tooltip later names the delivered value.
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Казань"), reference::city::hd),
         QStringLiteral("365"));
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Казань"), reference::sourceColumn(Page::Cities)),
         QStringLiteral("СП 131.13330.2020, табл. 4.1, 2021"));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(QStringLiteral("select ref_source from subjects where subj_name = 'Казань'")).toString(),
             QStringLiteral("СП 131.13330.2020, табл. 4.1, 2021"));

    w.window().findChild<QCheckBox*>(QStringLiteral("changedOnlyCheck"))->setChecked(true);
    QCOMPARE(cities->model()->rowCount(), 1);
    QCOMPARE(cities->model()->index(0, reference::city::name).data().toString(), QStringLiteral("Казань"));
    // The tooltip of the changed cell names the delivered 360.
    QVERIFY(cities->model()->index(0, reference::city::hd).data(Qt::ToolTipRole).toString().contains(u"360"));

    // A source alone does not make a row differ from the delivered values.
    w.window().findChild<QCheckBox*>(QStringLiteral("changedOnlyCheck"))->setChecked(false);
    auto* filter = w.window().findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    filter->setText(QStringLiteral("Уфа"));
    QCOMPARE(cities->model()->rowCount(), 1);
    // A note is typed on Уфа, found through the filter. With the filter cleared and only changed
    // rows shown, Казань is still the one row, so a note does not mark a row as changed either.
    type(cities, cities->model()->index(0, reference::noteColumn(Page::Cities)), QStringLiteral("сверено"));
    filter->clear();
    w.window().findChild<QCheckBox*>(QStringLiteral("changedOnlyCheck"))->setChecked(true);
    QCOMPARE(cities->model()->rowCount(), 1);
}

void ReferenceWindowTest::resetRestoresTheDeliveredRow()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    // Hd, Kq and the name of Выборг are edited and saved, so the row no longer matches the
    // delivered one, not even by name.
    const QModelIndex hd = cellOf(cities, reference::city::name, QStringLiteral("Выборг"), reference::city::hd);
    type(cities, hd, QStringLiteral("999"));
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Выборг"), reference::city::kq),
         QStringLiteral("0,96"));
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Выборг"), reference::city::name),
         QStringLiteral("Выборг-2"));
    click(w.button("saveButton"));
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Выборг-2'")).toDouble(), 999.0);

    // Declining the confirmation changes nothing; accepting restores the row as delivered.
    cities->setCurrentIndex(cellOf(cities, reference::city::name, QStringLiteral("Выборг-2"), 0));
    m_recorder.answers = {ui::Answer::No};
    click(w.window().findChild<QPushButton*>(QStringLiteral("resetRowButton")));
    QCOMPARE(m_recorder.questions.size(), 1);
    QVERIFY(!w.window().hasUnsavedEdits());
    m_recorder.answers = {ui::Answer::Yes};
    click(w.window().findChild<QPushButton*>(QStringLiteral("resetRowButton")));
    // After Yes the row is restored in the window only; the save writes it.
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // The row is matched to delivered_subjects by ref_id, not by name, which is why the rename to
    // Выборг-2 is undone as well.
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects s join delivered_subjects d on d.ref_id = s.ref_id "
                                    "where s.subj_name = 'Выборг' and s.Hd = d.Hd and s.Kq = d.Kq and s.Ht = d.Ht "
                                    "and s.Kt = d.Kt and s.subj = d.subj"))
                 .toInt(),
             1);
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects where subj_name = 'Выборг-2'")).toInt(), 0);
}

void ReferenceWindowTest::resetPageRestoresDeletedRows()
{
    OpenWindow w;
    w.tabs()->setCurrentIndex(int(Page::Concentrations));
    QTableView* view = w.view("concentrationsView");
    // The page shows the first kind's concentrations. All of them are selected and deleted in one
    // step.
    const int delivered = view->model()->rowCount();
    view->selectAll();
    click(w.window().findChild<QPushButton*>(QStringLiteral("deleteButton")));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // obj_id 1 is the kind the page shows first.
    QCOMPARE(w.value(QStringLiteral("select count(*) from Concentration where obj_id = 1")).toInt(), 0);

    m_recorder.answers = {ui::Answer::Yes};
    click(w.window().findChild<QPushButton*>(QStringLiteral("resetPageButton")));
    // The confirmation warns that the sources and notes of all rows are cleared as the page
    // returns to its delivered values.
    QVERIFY2(m_recorder.questions.last().contains(QStringLiteral("источник и примечание всех строк будут очищены")),
             qPrintable(m_recorder.questions.last()));
    QCOMPARE(view->model()->rowCount(), delivered);
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // Each restored row must equal its delivered_concentration row in all five values, matched on
    // kind and pollutant ids.
    QCOMPARE(w.value(QStringLiteral("select count(*) from Concentration c join delivered_concentration d on "
                                    "d.obj_id = c.obj_id and d.subs_id = c.subs_id where c.obj_id = 1 and "
                                    "c.min_conc = d.min_conc and c.max_conc = d.max_conc and c.med_conc = d.med_conc "
                                    "and c.phonov = d.phonov and c.p_conc = d.p_conc"))
                 .toInt(),
             delivered);
}

void ReferenceWindowTest::exportThenImportGivesTheSameData_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("suffix");
    // Eight rows: each page as CSV and as XLSX, named like 'title.csv'.
    for (int page = 0; page < reference::pageCount; ++page) {
        for (const char* suffix : {"csv", "xlsx"})
            QTest::addRow("%s.%s", qPrintable(reference::pageTitle(Page(page))), suffix)
                << page << QString::fromLatin1(suffix);
    }
}

void ReferenceWindowTest::exportThenImportGivesTheSameData()
{
    QFETCH(int, page);
    QFETCH(QString, suffix);
    // A source and a note with the characters a file format must protect.
    OpenWindow w({QStringLiteral("update subjects set ref_source = 'СП 131; табл. \"4.1\"', ref_note = 'две\nстроки'"),
                  QStringLiteral("update objects set ref_note = 'примечание; с точкой с запятой'"),
                  QStringLiteral("update Concentration set ref_source = 'Рекомендации, табл. 2' where subs_id = 1")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.") + suffix);
    w.tabs()->setCurrentIndex(page);
    // The next file dialog returns this path.
    m_recorder.fileNames = {path};
    click(w.window().findChild<QPushButton*>(QStringLiteral("exportButton")));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QVERIFY(QFile::exists(path));

    if (suffix == u"xlsx") {
        // An independent reader sees the same header and row count as the database holds.
        QProcess py;
        py.start(python(), {QStringLiteral("-c"),
                            QStringLiteral("import sys, openpyxl\n"
                                           "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                           "rows = list(ws.iter_rows(values_only=True))\n"
                                           "print(rows[0][0]); print(len(rows) - 1)\n"
                                           "print(repr([c for c in rows[1]]))\n"),
                            path});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n');
        // The first header cell is the first of the page's file columns. The data row count equals
        // all rows of the table, so the concentrations export covers every kind, not only the one
        // shown.
        const QString firstTitle = reference::fileColumns(Page(page)).first().title;
        QCOMPARE(out.value(0), firstTitle);
        const char* tables[] = {"subjects", "objects", "substance", "Concentration"};
        QCOMPARE(out.value(1).toInt(),
                 w.value(QStringLiteral("select count(*) from ") + QLatin1String(tables[page])).toInt());
        // For cities, the first data row must show a number in a numeric column, not a quoted
        // text.
        if (page == int(Page::Cities))
            QVERIFY2(out.value(2).contains(u"430") || out.value(2).contains(u"0.78") || out.value(2).contains(u"float"),
                     qPrintable(out.value(2)));
    }

    m_recorder.fileNames = {path};
    // Importing the exported file unchanged finds no difference: no error, no preview question,
    // only the message that there is nothing to change.
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(m_recorder.questions, QStringList());
    QCOMPARE(m_recorder.messages,
             QStringList{QStringLiteral("Данные файла совпадают со справочником: менять нечего.")});
}

void ReferenceWindowTest::importShowsAPreviewBeforeWriting()
{
    OpenWindow w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cities.csv"));
    m_recorder.fileNames = {path};
    click(w.window().findChild<QPushButton*>(QStringLiteral("exportButton")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The export starts with the UTF-8 byte order mark. It is cut off before the text is edited
    // and written back in front of it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QString text = QString::fromUtf8(bytes.mid(3));
    // A cities row is region;city;Hd;Ht;Kq;Kt;source;note. As delivered, source and note are
    // empty.
    QVERIFY(text.contains(QStringLiteral("Московская область;Москва;450;200;0,71;0,56;;\r\n")));
    // One changed, one removed, one added.
    text.replace(QStringLiteral("Московская область;Москва;450;"), QStringLiteral("Московская область;Москва;455;"));
    text.remove(QStringLiteral("Московская область;Кашира;440;190;0,71;0,56;;\r\n"));
    text += QStringLiteral("Московская область;Коломна;430;190;0,71;0,56;Росгидромет, 2024;\r\n");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + text.toUtf8());
    file.close();

    // The first import answers the preview with No. The preview must show the counts and the
    // names, and Москва stays at 450.
    m_recorder.fileNames = {path};
    m_recorder.answers = {ui::Answer::No};
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QCOMPARE(m_recorder.questions.size(), 1);
    const QString preview = m_recorder.questions.first();
    QVERIFY2(preview.startsWith(QStringLiteral("Будет добавлено строк: 1, изменено: 1, удалено: 1.")),
             qPrintable(preview));
    QVERIFY(preview.contains(QStringLiteral("Добавляются:\n  Московская область, Коломна")));
    QVERIFY(preview.contains(QStringLiteral("Изменяются:\n  Московская область, Москва")));
    QVERIFY(preview.contains(QStringLiteral("Удаляются:\n  Московская область, Кашира")));
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 450.0);

    m_recorder.fileNames = {path};
    m_recorder.answers = {ui::Answer::Yes};
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 455.0);
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects where subj_name = 'Кашира'")).toInt(), 0);
    QCOMPARE(w.value(QStringLiteral("select ref_source from subjects where subj_name = 'Коломна'")).toString(),
             QStringLiteral("Росгидромет, 2024"));
    // 34 rows again: one added and one removed.
    QCOMPARE(w.view("citiesView")->model()->rowCount(), 34);

    // Cancelling the progress of a confirmed import leaves the saved data as it was.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // text already holds the 455 version, so the replace gives a file with 470 for Москва.
    file.write("\xEF\xBB\xBF" + text.replace(QStringLiteral(";Москва;455;"), QStringLiteral(";Москва;470;")).toUtf8());
    file.close();
    m_recorder.fileNames = {path};
    m_recorder.answers = {ui::Answer::Yes};
    m_recorder.messages.clear();
    bool cancelled = false;
    // The shot runs at the first pass of the event loop, which comes while the import runs. The
    // test requires it to find the progress dialog and cancel it.
    QTimer::singleShot(0, &w.window(), [&w, &cancelled] {
        if (auto* progress = w.window().findChild<QProgressDialog*>(QStringLiteral("importProgress"))) {
            progress->cancel();
            cancelled = true;
        }
    });
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QVERIFY(cancelled);
    // The cancel reports that nothing was changed, and Москва keeps the 455 of the last completed
    // import.
    QCOMPARE(m_recorder.messages, QStringList{QStringLiteral("Загрузка отменена: справочник не изменен.")});
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Москва'")).toDouble(), 455.0);
}

void ReferenceWindowTest::importWithErrorsWritesNothing()
{
    OpenWindow w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conc.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The concentration page's full header, with the columns in the page's file order.
    const QString header = QStringLiteral("Тип предприятия;Код вещества;Группа;Мин., мг/л;Сред., мг/л;Макс., мг/л;"
                                          "Дождевой сток, мг/л;Талый сток, мг/л;Поливомоечный сток, мг/л;"
                                          "Источник (документ, таблица, дата);Примечание\r\n");
    file.write("\xEF\xBB\xBF");
    file.write((header + QStringLiteral("Нефтебаза;001;0;10;20;30;15;25;5;;\r\n" // line 2: good
                                        "Нефтебаза;002;0;5;x;30;15;25;5;;\r\n"   // line 3: not a number
                                        "\"Нефтебаза\";003;1;5;4;30;15;25;5;\"две\nстроки\";\r\n" // line 4: min > mean
                                        "Пекарня;001;0;1;2;3;1;1;1;;\r\n"     // line 6: unknown kind
                                        "Нефтебаза;001;0;1;2;3;1;1;1;;\r\n")) // line 7: twice
                   .toUtf8());
    file.close();
    // A snapshot of the stored concentrations of obj_id 7, compared after the refused import.
    const QString before =
        w.value(QStringLiteral("select list(min_conc || '/' || med_conc) from Concentration where obj_id = 7"))
            .toString();

    w.tabs()->setCurrentIndex(int(Page::Concentrations));
    m_recorder.fileNames = {path};
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QCOMPARE(m_recorder.errors.size(), 1);
    const QString errors = m_recorder.errors.first();
    QVERIFY2(errors.startsWith(QStringLiteral("Файл не загружен: в нем есть ошибки (4). Справочник не изменен.")),
             qPrintable(errors));
    for (const QString& expected :
         {QStringLiteral("Строка 3, столбец «Сред., мг/л»: «x» — не число."),
          QStringLiteral("Строка 4, столбец «Мин., мг/л»: минимальная концентрация больше средней."),
          QStringLiteral("Строка 6, столбец «Тип предприятия»: типа предприятия «Пекарня» нет в справочнике."),
          QStringLiteral(
              "Строка 7, столбец «Код вещества»: Это вещество для этого типа предприятия уже есть в строке 2.")})
        QVERIFY2(errors.contains(expected), qPrintable(errors));
    // No preview question: the check failed before the preview.
    QVERIFY(m_recorder.questions.isEmpty());
    QCOMPARE(w.value(QStringLiteral("select list(min_conc || '/' || med_conc) from Concentration where obj_id = 7"))
                 .toString(),
             before);

    // More errors than a box can show: all of them, with their lines, in a file beside the import.
    QString many = header;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("Цех %1;001;0;1;2;3;1;1;1;;\r\n").arg(i);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + many.toUtf8());
    file.close();
    m_recorder.errors.clear();
    m_recorder.fileNames = {path};
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QCOMPARE(m_recorder.errors.size(), 1);
    // The full list goes beside the imported file and is named after it: conc.csv gives 'conc —
    // ошибки.txt'.
    const QString listPath = dir.filePath(QStringLiteral("conc — ошибки.txt"));
    // The box shows only part of the list and says how many errors are left out: 10 of the 40.
    QVERIFY2(m_recorder.errors.first().contains(QStringLiteral("… и еще 10")), qPrintable(m_recorder.errors.first()));
    QVERIFY2(m_recorder.errors.first().contains(listPath), qPrintable(m_recorder.errors.first()));
    QFile list(listPath);
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The list starts with a three-byte byte order mark, and each error is on its own CRLF-ended
    // line.
    const QStringList lines =
        QString::fromUtf8(list.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 40);
    QCOMPARE(lines.last(),
             QStringLiteral("Строка 41, столбец «Тип предприятия»: типа предприятия «Цех 39» нет в справочнике."));

    // A file without the page's columns is refused at its header.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFРегион;Город\r\nМосковская область;Москва\r\n");
    file.close();
    m_recorder.errors.clear();
    m_recorder.fileNames = {path};
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(m_recorder.errors.first().contains(QStringLiteral("Строка 1: нет столбца «Тип предприятия».")),
             qPrintable(m_recorder.errors.first()));
}

void ReferenceWindowTest::unsavedEditsAskOnClose()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    // Found before the first close; after the window reopens, each edit looks the cell up again.
    const QModelIndex hd = cellOf(cities, reference::city::name, QStringLiteral("Уфа"), reference::city::hd);

    // Nothing edited: no question.
    QVERIFY(w.window().close());
    QVERIFY(m_recorder.questions.isEmpty());
    // show() reopens the same window object, so its model carries on.
    w.window().show();

    type(cities, hd, QStringLiteral("381"));
    m_recorder.answers = {ui::Answer::Cancel};
    // Cancel keeps the window open, and close() returns false.
    QVERIFY(!w.window().close());
    QCOMPARE(m_recorder.questions, QStringList{QStringLiteral("Справочники изменены. Сохранить изменения?")});
    QVERIFY(w.window().isVisible());
    QVERIFY(w.window().hasUnsavedEdits());

    m_recorder.answers = {ui::Answer::No};
    // No closes the window and drops the edit; the database keeps Уфа's 380.
    QVERIFY(w.window().close());
    QVERIFY(!w.window().hasUnsavedEdits());
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Уфа'")).toDouble(), 380.0);

    w.window().show();
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Уфа"), reference::city::hd),
         QStringLiteral("382"));
    m_recorder.answers = {ui::Answer::Yes};
    // Yes saves before closing.
    QVERIFY(w.window().close());
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Уфа'")).toDouble(), 382.0);

    // A refused save keeps the window open with the edits.
    w.window().show();
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Уфа"), reference::city::hd),
         QStringLiteral("-3"));
    m_recorder.answers = {ui::Answer::Yes};
    // -3 breaks the rules, so the save that Yes asks for is refused with an error, and the window
    // stays open with the edit.
    QVERIFY(!w.window().close());
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY(w.window().hasUnsavedEdits());
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Уфа'")).toDouble(), 382.0);

    // Ending the program asks the same question first; Cancel keeps the program running.
    m_recorder.questions.clear();
    m_recorder.errors.clear();
    // The refused -3 is replaced by 383, so the window has a valid unsaved edit when the program
    // is asked to end.
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Уфа"), reference::city::hd),
         QStringLiteral("383"));
    w.main().show();
    m_recorder.answers = {ui::Answer::Cancel};
    // Closing the main window asks the reference window's question first; Cancel keeps both
    // running.
    QVERIFY(!w.main().close());
    QVERIFY(w.main().isVisible());
    QCOMPARE(m_recorder.questions, QStringList{QStringLiteral("Справочники изменены. Сохранить изменения?")});
    m_recorder.answers = {ui::Answer::Yes};
    // Yes saves 383 and lets the main window close.
    QVERIFY(w.main().close());
    QCOMPARE(w.value(QStringLiteral("select Hd from subjects where subj_name = 'Уфа'")).toDouble(), 383.0);
}

// The printouts of the calculation shown keep the pollutants as calculated; the next calculation
// takes the saved names.
void ReferenceWindowTest::currentReportKeepsItsNamesUntilTheNextCalculation()
{
    // The names as the export writes them, in windows-1251.
    const QByteArray suspended("\xc2\xe7\xe2\xe5\xf8\xe5\xed\xed\xfb\xe5"); // "Взвешенные"
    const QByteArray renamed("\xc2\xe7\xe2\xe5\xf1\xfc");                   // "Взвесь"
    OpenWindow w;
    // A calculation comes first, so there is a report and an XML export to print.
    calculate(w.program().inputForm());
    const QByteArray before = printed(w);
    QVERIFY(before.contains(suspended));
    auto* notice = w.main().findChild<QLabel*>(QStringLiteral("referenceChangedLabel"));
    // The main window's notice label starts hidden.
    QVERIFY(notice->isHidden());

    w.tabs()->setCurrentIndex(int(Page::Pollutants));
    QTableView* pollutants = w.view("pollutantsView");
    // Pollutant 001 is renamed and saved; the new name also reaches DirWater's row for code 001.
    type(pollutants, cellOf(pollutants, reference::pollutant::code, QStringLiteral("001"), reference::pollutant::name),
         QStringLiteral("Взвесь минеральная"));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(QStringLiteral("select name from DirWater where code1 = '001'")).toString(),
             QStringLiteral("Взвесь минеральная"));

    // Printing again gives the same bytes: the results shown keep the names they were calculated
    // with.
    QCOMPARE(printed(w), before);
    // The main window says that its results were calculated before the change, until the next one.
    QVERIFY(!notice->isHidden());
    QVERIFY(notice->text().contains(QStringLiteral("Справочники изменены после этого расчета")));

    calculate(w.program().inputForm());
    // The next calculation hides the notice and prints the saved name.
    QVERIFY(notice->isHidden());
    const QByteArray after = printed(w);
    QVERIFY(!after.contains(suspended));
    QVERIFY(after.contains(renamed));
}

// A city and a kind renamed and saved while the input form is open: the next time it is shown its
// lists carry the new names, still picked.
void ReferenceWindowTest::inputListsShowSavedNamesWhenShownAgain()
{
    OpenWindow w;
    TForm2& form = w.program().inputForm();
    auto* region = form.findChild<QComboBox*>(QStringLiteral("sComboBox2"));
    auto* city = form.findChild<QComboBox*>(QStringLiteral("sComboBox1"));
    // sComboBox8 holds the territory types and sComboBox9 the kinds, as the picks below show.
    auto* territory = form.findChild<QComboBox*>(QStringLiteral("sComboBox8"));
    auto* kind = form.findChild<QComboBox*>(QStringLiteral("sComboBox9"));
    const auto items = [](QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };

    form.show();
    // As delivered, showing the form again changes nothing.
    const QStringList regions = items(region);
    // Eight regions as delivered.
    QCOMPARE(regions.size(), 8);
    userPick(region, QStringLiteral("Московская область"));
    userPick(city, QStringLiteral("Москва"));
    // The territory is picked with the type stored for Нефтебаза, before the kind itself.
    userPick(territory, w.value(QStringLiteral("select objtype from objects where obj_name = 'Нефтебаза'")).toString());
    userPick(kind, QStringLiteral("Нефтебаза"));
    const QStringList cities = items(city);
    const QStringList kinds = items(kind);
    const QString hd = form.findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text();
    form.hide();
    // Hiding and showing the form again must change neither the lists nor the picks.
    form.show();
    QCOMPARE(items(region), regions);
    QCOMPARE(items(city), cities);
    QCOMPARE(items(kind), kinds);
    QCOMPARE(city->currentText(), QStringLiteral("Москва"));
    QCOMPARE(kind->currentText(), QStringLiteral("Нефтебаза"));
    form.hide();

    QTableView* cityView = w.view("citiesView");
    type(cityView, cellOf(cityView, reference::city::name, QStringLiteral("Москва"), reference::city::name),
         QStringLiteral("Москва (ВДНХ)"));
    w.tabs()->setCurrentIndex(int(Page::Kinds));
    QTableView* kindView = w.view("kindsView");
    type(kindView, cellOf(kindView, reference::kind::name, QStringLiteral("Нефтебаза"), reference::kind::name),
         QStringLiteral("Нефтебаза с наливом"));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // A city filed under a region the fixed list lacks.
    QVERIFY(w.value(QStringLiteral("insert into subjects (subj, subj_name, Hd, Ht, Kt, Kq) values "
                                   "('Калужская область', 'Калуга', 600, 250, 0.56, 0.82)"))
                .isNull());

    // Shown again after the save and the insert, the lists carry the renamed city and kind, keep
    // their sizes and lose the old names. The picks follow the rename. The inserted Калуга went
    // straight into the table, under a region none of the eight has.
    form.show();
    QCOMPARE(city->currentText(), QStringLiteral("Москва (ВДНХ)"));
    QCOMPARE(city->count(), cities.size());
    QVERIFY(!items(city).contains(QStringLiteral("Москва")));
    QCOMPARE(kind->currentText(), QStringLiteral("Нефтебаза с наливом"));
    QCOMPARE(kind->count(), kinds.size());
    // The fixed regions first and in their order, the new one after them; the pick stays.
    QCOMPARE(items(region), regions + QStringList{QStringLiteral("Калужская область")});
    QCOMPARE(region->currentText(), QStringLiteral("Московская область"));
    // The coefficients are not fetched again by showing the form.
    QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text(), hd);
    // Picking the new region puts its only city, Калуга, in the list and fills the layer from its
    // row: 600.
    userPick(region, QStringLiteral("Калужская область"));
    QCOMPARE(city->currentText(), QStringLiteral("Калуга"));
    QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text(), QStringLiteral("600"));
    form.hide();
}

// Благовещенск of Амурская область and of Республика Башкортостан, both added in the window: the
// input form fills each one's own climate.
void ReferenceWindowTest::aCityIsItsRegionAndItsName()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    auto* add = w.window().findChild<QPushButton*>(QStringLiteral("addButton"));
    // Both rows name Благовещенск, each in a different region. Each list is typed from the region
    // column on: region, name, Hd, Ht, Kq, Kt.
    const QList<QStringList> rows{
        {QStringLiteral("Республика Башкортостан"), QStringLiteral("Благовещенск"), QStringLiteral("390"),
         QStringLiteral("200"), QStringLiteral("0,75"), QStringLiteral("0,69")},
        {QStringLiteral("Амурская область"), QStringLiteral("Благовещенск"), QStringLiteral("500"),
         QStringLiteral("90"), QStringLiteral("0,87"), QStringLiteral("0,77")},
    };
    for (const QStringList& cells : rows) {
        click(add);
        const QModelIndex fresh = cities->currentIndex();
        for (int i = 0; i < cells.size(); ++i)
            type(cities, fresh.siblingAtColumn(reference::city::region + i), cells.at(i));
    }
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // Two rows with one name are allowed because their regions differ; the duplicate rule applies
    // within a region.
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects where subj_name = 'Благовещенск'")).toInt(), 2);

    TForm2& form = w.program().inputForm();
    form.show();
    auto* region = form.findChild<QComboBox*>(QStringLiteral("sComboBox2"));
    auto* city = form.findChild<QComboBox*>(QStringLiteral("sComboBox1"));
    for (const QStringList& cells : rows) {
        userPick(region, cells.at(0));
        userPick(city, cells.at(1));
        // sEdit1 to sEdit4 show Hd, Ht, Kq and Kt. Each city's own values come back in the comma
        // form typed, so the form finds a city by region and name together.
        const QStringList shown{form.findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text(),
                                form.findChild<QLineEdit*>(QStringLiteral("sEdit2"))->text(),
                                form.findChild<QLineEdit*>(QStringLiteral("sEdit3"))->text(),
                                form.findChild<QLineEdit*>(QStringLiteral("sEdit4"))->text()};
        QCOMPARE(shown, cells.mid(2));
    }
}

// Two desks on one file, each with its reference window over its own connection. A save over rows
// the colleague saved or deleted since they were loaded writes nothing, names the rows, and after
// reloading the edit is made again over the colleague's values.
void ReferenceWindowTest::aColleaguesSaveIsNeverOverwritten()
{
    OpenWindow w;
    ConnectionSettings settings;
    settings.database = w.app().database().path();
    // A second connection to the same database file, with its own window, as a colleague's desk
    // would have.
    Database colleagueDb(settings);
    ReferenceWindow colleague(colleagueDb);
    colleague.show();
    QTableView* mine = w.view("citiesView");
    auto* theirs = colleague.findChild<QTableView*>(QStringLiteral("citiesView"));
    const auto cell = [](QTableView* view, const char* city, int column) {
        return cellOf(view, reference::city::name, QString::fromUtf8(city), column);
    };

    type(theirs, cell(theirs, "Москва", reference::city::hd), QStringLiteral("500"));
    type(theirs, cell(theirs, "Москва", reference::sourceColumn(Page::Cities)), QStringLiteral("Справочник 2024"));
    // The colleague saves first: Москва's Hd and its source.
    QVERIFY(colleague.save());

    // My edits: Москва, which the colleague changed after my window loaded, and Казань, which
    // nobody else touched.
    type(mine, cell(mine, "Москва", reference::city::ht), QStringLiteral("210"));
    type(mine, cell(mine, "Казань", reference::city::ht), QStringLiteral("195"));
    m_recorder.answers = {ui::Answer::No};
    click(w.button("saveButton"));
    // The save asks one question naming only the conflicting row. No keeps my edits and writes
    // nothing.
    QCOMPARE(m_recorder.questions.size(), 1);
    const QString named = m_recorder.questions.first();
    QVERIFY2(named.contains(QStringLiteral("Московская область, Москва — изменена другим пользователем")),
             qPrintable(named));
    QVERIFY2(!named.contains(QStringLiteral("Казань")), qPrintable(named));
    // Nothing of mine was written, the colleague's row is whole, my edits are still there.
    const QString moscow =
        QStringLiteral("select cast(Hd as integer) || '/' || cast(Ht as integer) || '/' || ref_source from subjects "
                       "where subj_name = 'Москва'");
    QCOMPARE(w.value(moscow).toString(), QStringLiteral("500/200/Справочник 2024"));
    // Казань is not written either: the save writes all or nothing.
    QCOMPARE(w.value(QStringLiteral("select Ht from subjects where subj_name = 'Казань'")).toDouble(), 190.0);
    QVERIFY(w.window().hasUnsavedEdits());

    // Yes reloads: my edits are dropped and Москва shows the colleague's 500. The edit is then
    // made again over it and saved.
    m_recorder.answers = {ui::Answer::Yes};
    click(w.button("saveButton"));
    QVERIFY(!w.window().hasUnsavedEdits());
    QCOMPARE(cell(mine, "Москва", reference::city::hd).data(Qt::EditRole).toString(), QStringLiteral("500"));
    type(mine, cell(mine, "Москва", reference::city::ht), QStringLiteral("210"));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(moscow).toString(), QStringLiteral("500/210/Справочник 2024"));

    // A row the colleague deleted: my edit to it is refused by name, not lost without a word.
    colleague.reload();
    // The colleague selects exactly Казань, since deleteButton acts on the selection.
    theirs->setCurrentIndex(cell(theirs, "Казань", 0));
    theirs->selectionModel()->select(theirs->currentIndex(), QItemSelectionModel::ClearAndSelect);
    click(colleague.findChild<QPushButton*>(QStringLiteral("deleteButton")));
    QVERIFY(colleague.save());
    // My edit to the deleted Казань brings a question that names it by region and name.
    type(mine, cell(mine, "Казань", reference::city::hd), QStringLiteral("370"));
    m_recorder.questions.clear();
    m_recorder.answers = {ui::Answer::No};
    click(w.button("saveButton"));
    QCOMPARE(m_recorder.questions.size(), 1);
    QVERIFY2(m_recorder.questions.first().contains(
                 QStringLiteral("Республика Татарстан, Казань — удалена другим пользователем")),
             qPrintable(m_recorder.questions.first()));
}

// A file an earlier version left behind: cities inserted without a key, a city and a pollutant that
// took the ids of deleted delivered rows (Воткинск in Сарапул's, 050 in 017's). Opened by this
// program, every row has an id of its own: the window opens unchanged, «Сохранить» writes nothing,
// and the delivered values belong to the delivered rows only.
void ReferenceWindowTest::idsAreNeverGivenTwice()
{
    // The trigger subjects_ref_id is made inactive before the inserts, so the two cities go in
    // without a ref_id.
    OpenWindow w({QStringLiteral("alter trigger subjects_ref_id inactive"),
                  QStringLiteral("insert into subjects (subj, subj_name, Hd, Ht, Kt, Kq) values "
                                 "('Регион 01', 'Населенный пункт 0001', 300, 150, 0.56, 0.71)"),
                  QStringLiteral("insert into subjects (subj, subj_name, Hd, Ht, Kt, Kq) values "
                                 "('Регион 01', 'Населенный пункт 0002', 310, 160, 0.56, 0.71)"),
                  QStringLiteral("update subjects set subj_name = 'Воткинск', Hd = 380 where subj_name = 'Сарапул'"),
                  QStringLiteral("update substance set subs_code = '050' where subs_code = '017'"),
                  QStringLiteral("insert into DirWater (code1, name) values ('050', 'Кадмий')"),
                  QStringLiteral("update schema_version set version = 3, part = 0")});
    QTableView* cities = w.view("citiesView");
    // 34 delivered rows plus the two inserted.
    QCOMPARE(cities->model()->rowCount(), 36);
    QVERIFY(!w.window().hasUnsavedEdits());
    QVERIFY(!w.button("saveButton")->isEnabled());
    const QString everything =
        QStringLiteral("select count(*) || '/' || count(distinct ref_id) || '/' || sum(Hd) from subjects");
    const QString before = w.value(everything).toString();
    // 36 rows and 36 distinct ids: every row has an id of its own. The save that follows changes
    // neither the count, the ids nor the sum of Hd.
    QCOMPARE(before.section(u'/', 0, 1), QStringLiteral("36/36"));
    QVERIFY(w.window().save());
    QCOMPARE(w.value(everything).toString(), before);

    // Воткинск is the user's own row: no delivered values to return to, and the page's reset brings
    // Сарапул back beside it being removed.
    w.window().findChild<QCheckBox*>(QStringLiteral("changedOnlyCheck"))->setChecked(true);
    // Three rows differ from the delivered values: the two inserted cities and Воткинск.
    QCOMPARE(cities->model()->rowCount(), 3);
    w.window().findChild<QCheckBox*>(QStringLiteral("changedOnlyCheck"))->setChecked(false);
    cities->setCurrentIndex(cellOf(cities, reference::city::name, QStringLiteral("Воткинск"), 0));
    click(w.window().findChild<QPushButton*>(QStringLiteral("resetRowButton")));
    // Resetting a row without delivered values shows a message, not a question.
    QCOMPARE(m_recorder.messages.size(), 1);
    QVERIFY(m_recorder.messages.first().contains(QStringLiteral("добавлены пользователем")));
    m_recorder.answers = {ui::Answer::Yes};
    // Resetting the page brings Сарапул back under its delivered id, with its delivered Hd, and
    // removes Воткинск.
    click(w.window().findChild<QPushButton*>(QStringLiteral("resetPageButton")));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects s join delivered_subjects d on d.ref_id = s.ref_id "
                                    "where s.subj_name = 'Сарапул' and s.Hd = d.Hd"))
                 .toInt(),
             1);
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects where subj_name = 'Воткинск'")).toInt(), 0);

    // 050 keeps its concentrations: the pollutants' reset may not remove it, nor give them to 017.
    w.tabs()->setCurrentIndex(int(Page::Pollutants));
    m_recorder.answers = {ui::Answer::Yes};
    // Resetting the pollutants would remove 050, which has concentrations. The save is refused for
    // that reason, 017 stays absent, and 050 keeps its rows.
    click(w.window().findChild<QPushButton*>(QStringLiteral("resetPageButton")));
    click(w.button("saveButton"));
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(
        m_recorder.errors.first().contains(QStringLiteral("нельзя удалить: на него ссылаются строки концентраций")),
        qPrintable(m_recorder.errors.first()));
    QCOMPARE(w.value(QStringLiteral("select count(*) from substance where subs_code = '017'")).toInt(), 0);
    QVERIFY(w.value(QStringLiteral("select count(*) from Concentration c join substance s on s.subs_id = c.subs_id "
                                   "where s.subs_code = '050'"))
                .toInt() > 0);
    // Revert drops the refused reset, so the next part starts with no pending edits.
    click(w.button("revertButton"));
    m_recorder.errors.clear();

    // A city deleted and one added: the new one gets an id no row ever had.
    w.tabs()->setCurrentIndex(int(Page::Cities));
    // The highest id before the deletion. The new city must get an id above it even though the
    // deletion frees one.
    const int highest = w.value(QStringLiteral("select max(ref_id) from subjects")).toInt();
    cities->setCurrentIndex(cellOf(cities, reference::city::name, QStringLiteral("Населенный пункт 0002"), 0));
    click(w.window().findChild<QPushButton*>(QStringLiteral("deleteButton")));
    click(w.window().findChild<QPushButton*>(QStringLiteral("addButton")));
    const QStringList cells{QStringLiteral("Регион 01"), QStringLiteral("Населенный пункт 0003"),
                            QStringLiteral("320"),       QStringLiteral("150"),
                            QStringLiteral("0,71"),      QStringLiteral("0,56")};
    const QModelIndex fresh = cities->currentIndex();
    for (int i = 0; i < cells.size(); ++i)
        type(cities, fresh.siblingAtColumn(reference::city::region + i), cells.at(i));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QVERIFY(w.value(QStringLiteral("select ref_id from subjects where subj_name = 'Населенный пункт 0003'")).toInt() >
            highest);
}

void ReferenceWindowTest::aClickOnAHeaderSortsByValue()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    // Before any sort, rows are in the order they load, with Ленинградская область first.
    QCOMPARE(cities->model()->index(0, reference::city::region).data().toString(),
             QStringLiteral("Ленинградская область"));
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Москва"), reference::city::hd),
         QStringLiteral("1000"));
    QHeaderView* header = cities->horizontalHeader();
    // A point 5 pixels inside the Hd header section, halfway down the header.
    const QPoint hd(header->sectionViewportPosition(reference::city::hd) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, hd);
    const auto first = [cities] { return cities->model()->index(0, reference::city::name).data().toString(); };
    QCOMPARE(first(), QStringLiteral("Оренбург")); // 250 mm, the least; 1000 is a number, not a text
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, hd);
    // A second click reverses the order, and Москва's 1000 comes first.
    QCOMPARE(first(), QStringLiteral("Москва"));
}

// A region's cities from a file without «Источник» and «Примечание»: «Дополнить…» updates and adds
// them, every other city stays, and the sources stored stay as they were.
void ReferenceWindowTest::mergeImportKeepsTheRowsNotInTheFile()
{
    OpenWindow w({QStringLiteral("update subjects set ref_source = 'СП 131.13330.2020' where subj_name = 'Оренбург'")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orenburg.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // No byte order mark and no source or note columns, yet the file reads. Орск's values equal
    // the stored row, so it counts as neither added nor changed.
    file.write(QStringLiteral("Регион;Город;Нд, мм;Нт, мм;Kq;Kt\r\n"
                              "Оренбургская область;Оренбург;255;130;0,75;0,77\r\n"
                              "Оренбургская область;Сорочинск;260;140;0,75;0,77\r\n"
                              "Оренбургская область;Орск;240;120;0,75;0,77\r\n")
                   .toUtf8());
    file.close();

    m_recorder.fileNames = {path};
    m_recorder.answers = {ui::Answer::Yes};
    // Unlike importButton, mergeImportButton keeps the rows the file does not list.
    click(w.window().findChild<QPushButton*>(QStringLiteral("mergeImportButton")));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QVERIFY2(
        m_recorder.questions.first().startsWith(QStringLiteral("Будет добавлено строк: 1, изменено: 1, удалено: 0.")),
        qPrintable(m_recorder.questions.first()));
    // 35: the 34 delivered plus Сорочинск, and none removed.
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects")).toInt(), 35);
    // The file has no source column, so Оренбург keeps its stored source while its Hd becomes 255.
    QCOMPARE(w.value(QStringLiteral("select cast(Hd as integer) || '/' || ref_source from subjects "
                                    "where subj_name = 'Оренбург'"))
                 .toString(),
             QStringLiteral("255/СП 131.13330.2020"));
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects where subj_name in ('Кувандык', 'Москва', 'Орск')"))
                 .toInt(),
             3);
}

// Files as a spreadsheet saves them back: the concentrations the program exported, with the codes
// turned into numbers (001 → 1), import again; a date typed into «Источник» comes in as its date.
void ReferenceWindowTest::spreadsheetFilesAsUsersHaveThem()
{
    OpenWindow w;
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("conc.csv"));
    w.tabs()->setCurrentIndex(int(Page::Concentrations));
    m_recorder.fileNames = {csv};
    click(w.window().findChild<QPushButton*>(QStringLiteral("exportButton")));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"));
    file.close();
    int numbered = 0;
    // From the first data line on, leading zeros are stripped from the code in field 1, keeping
    // one digit, so '001' becomes '1' and '010' becomes '10'. Lines with fewer than three fields,
    // such as the empty one after the last CRLF, stay as they are.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList fields = lines[i].split(u';');
        if (fields.size() < 3)
            continue;
        while (fields[1].size() > 1 && fields[1].startsWith(u'0'))
            fields[1].remove(0, 1);
        if (i == 1)
            fields[6] = QStringLiteral("123"); // one value changed, so that there is something to write
        lines[i] = fields.join(u';');
        ++numbered;
    }
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written back without the byte order mark.
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    file.close();

    m_recorder.fileNames = {csv};
    m_recorder.answers = {ui::Answer::Yes};
    click(w.window().findChild<QPushButton*>(QStringLiteral("importButton")));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    QCOMPARE(m_recorder.questions.size(), 1);
    const QString preview = m_recorder.questions.first();
    QVERIFY2(preview.startsWith(QStringLiteral("Будет добавлено строк: 0, изменено: 1, удалено: 0.")),
             qPrintable(preview));
    // The preview says how many codes it matched to reference codes, and shows one match, 1 → 001.
    QVERIFY2(preview.contains(QStringLiteral("сопоставлены с кодами справочника (строк: %1): 1 → 001").arg(numbered)),
             qPrintable(preview));

    const QString xlsx = dir.filePath(QStringLiteral("cities.xlsx"));
    QProcess py;
    // A cities file from openpyxl with a datetime in the source column.
    py.start(python(), {QStringLiteral("-c"),
                        QStringLiteral("import sys, datetime, openpyxl\n"
                                       "wb = openpyxl.Workbook(); ws = wb.active\n"
                                       "ws.append(['Регион', 'Город', 'Нд, мм', 'Нт, мм', 'Kq', 'Kt', "
                                       "'Источник (документ, таблица, дата)'])\n"
                                       "ws.append(['Московская область', 'Москва', 450, 200, 0.71, 0.56, "
                                       "datetime.datetime(2024, 3, 1)])\n"
                                       "wb.save(sys.argv[1])\n"),
                        xlsx});
    QVERIFY(py.waitForFinished(60000));
    QCOMPARE(py.exitCode(), 0);
    w.tabs()->setCurrentIndex(int(Page::Cities));
    m_recorder.fileNames = {xlsx};
    m_recorder.answers = {ui::Answer::Yes};
    click(w.window().findChild<QPushButton*>(QStringLiteral("mergeImportButton")));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // The date cell comes in as a text of day, month and year, each separated by a point, with a
    // two-digit day and month.
    QCOMPARE(w.value(QStringLiteral("select ref_source from subjects where subj_name = 'Москва'")).toString(),
             QStringLiteral("01.03.2024"));
}

void ReferenceWindowTest::ctrlZTakesBackAndCtrlVPastesABlock()
{
    OpenWindow w;
    QTableView* cities = w.view("citiesView");
    const auto cell = [cities](const char* city, int column) {
        return cellOf(cities, reference::city::name, QString::fromUtf8(city), column).data(Qt::EditRole).toString();
    };
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Москва"), reference::city::hd),
         QStringLiteral("500"));
    type(cities, cellOf(cities, reference::city::name, QStringLiteral("Москва"), reference::city::ht),
         QStringLiteral("210"));
    cities->setCurrentIndex(cellOf(cities, reference::city::name, QStringLiteral("Кашира"), 0));
    click(w.window().findChild<QPushButton*>(QStringLiteral("deleteButton")));
    // With Кашира deleted, 33 rows are shown.
    QCOMPARE(cities->model()->rowCount(), 33);

    // Each Ctrl+Z takes back the latest step: first the deletion, then Ht, then Hd. After all
    // three no edit is left.
    QTest::keyClick(cities, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cities->model()->rowCount(), 34);
    QCOMPARE(cell("Москва", reference::city::ht), QStringLiteral("210"));
    QTest::keyClick(cities, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell("Москва", reference::city::ht), QStringLiteral("200"));
    QCOMPARE(cell("Москва", reference::city::hd), QStringLiteral("500"));
    QTest::keyClick(cities, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell("Москва", reference::city::hd), QStringLiteral("450"));
    QVERIFY(!w.window().hasUnsavedEdits());

    // Two rows of two cells from a spreadsheet, over Москва and the row shown under it.
    cities->setCurrentIndex(cellOf(cities, reference::city::name, QStringLiteral("Москва"), reference::city::hd));
    // The name of the row shown under Москва, read before the paste.
    const QString below =
        cities->model()->index(cities->currentIndex().row() + 1, reference::city::name).data().toString();
    // Rows are split on CRLF and cells on tabs, as spreadsheets copy them. The block's top-left
    // lands on the current cell, Москва's Hd, and fills Hd and Ht of two shown rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("451\t201\r\n441,5\t191\r\n"));
    QTest::keyClick(cities, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cell("Москва", reference::city::hd), QStringLiteral("451"));
    QCOMPARE(cell("Москва", reference::city::ht), QStringLiteral("201"));
    QCOMPARE(cellOf(cities, reference::city::name, below, reference::city::hd).data(Qt::EditRole).toString(),
             QStringLiteral("441,5"));
    click(w.button("saveButton"));
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // The second pasted row's Ht, 191, is saved.
    QCOMPARE(w.value(QStringLiteral("select Ht from subjects where subj_name = '%1'").arg(below)).toDouble(), 191.0);
}

void ReferenceWindowTest::importCanBeCancelledAtEveryStep_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("cancelAt"); // the step shown when «Отмена» is pressed; empty: never
    for (const char* suffix : {"csv", "xlsx"}) {
        // Three steps for each format, plus one run that is never cancelled: eight rows in all.
        for (const char* step : {"Чтение файла…", "Проверка данных…", "Запись справочника…", ""}) {
            QTest::addRow("%s, %s", suffix, *step ? step : "to the end")
                << QString::fromLatin1(suffix) << QString::fromUtf8(step);
        }
    }
}

// A file of 2,000 new cities beside the stored ones, as the page's own export gives them and, for
// XLSX, as a spreadsheet program saves them: «Отмена» halfway through reading, checking or writing
// leaves every stored row as it was; an import left to run holds every row of the file.
void ReferenceWindowTest::importCanBeCancelledAtEveryStep()
{
    QFETCH(QString, suffix);
    QFETCH(QString, cancelAt);
    OpenWindow w;
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("cities.csv"));
    m_recorder.fileNames = {csv};
    click(w.window().findChild<QPushButton*>(QStringLiteral("exportButton")));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::Append));
    // 2000 rows. Region i / 20 gives 100 regions of 20 cities. Hd is 300 + i % 200, and Ht is
    // 150.5 + i % 50 written with a comma. For i = 1234: Регион 61, Город 1234, Hd 334, Ht 184,5.
    // Both sums are kept for the final checks.
    constexpr int added = 2000;
    double addedHd = 0;
    double addedHt = 0;
    for (int i = 0; i < added; ++i) {
        const double ht = 150.5 + i % 50;
        addedHd += 300 + i % 200;
        addedHt += ht;
        file.write(QStringLiteral("Регион %1;Город %2;%3;%4;0,71;0,56;Росгидромет;\r\n")
                       .arg(i / 20)
                       .arg(i)
                       .arg(300 + i % 200)
                       .arg(QString::number(ht).replace(u'.', u','))
                       .toUtf8());
    }
    file.close();
    QString path = csv;
    // For XLSX the same CSV, stored rows and new ones, goes through openpyxl. The header stays as
    // texts; other cells become floats where they parse with the comma read as a point, else
    // texts, and empty cells stay empty.
    if (suffix == u"xlsx") {
        path = dir.filePath(QStringLiteral("cities.xlsx"));
        QProcess py;
        py.start(python(), {QStringLiteral("-c"),
                            QStringLiteral("import csv, sys, openpyxl\n"
                                           "wb = openpyxl.Workbook(); ws = wb.active\n"
                                           "def cell(t):\n"
                                           "    try: return float(t.replace(',', '.'))\n"
                                           "    except ValueError: return t or None\n"
                                           "rows = csv.reader(open(sys.argv[1], encoding='utf-8-sig'), delimiter=';')\n"
                                           "for i, row in enumerate(rows): ws.append(row if i == 0 else "
                                           "[cell(t) for t in row])\n"
                                           "wb.save(sys.argv[2])\n"),
                            csv, path});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
    }
    const QString stored = QStringLiteral("select count(*) || '/' || sum(Hd) || '/' || sum(Ht) || '/' || "
                                          "list(subj_name, ',') from subjects");
    // Count, Hd and Ht sums and all names of the stored cities, to compare after a cancelled
    // import.
    const QString before = w.value(stored).toString();

    // «Отмена» pressed once the step has got under way, as a user presses it when the bar moves.
    int shownWhenCancelled = -1;
    QTimer watch;
    watch.setInterval(0);
    // Runs on every pass of the event loop. It waits until the progress dialog shows the wanted
    // step with its bar past the start and short of the end. Then it records the percentage,
    // presses Cancel and stops.
    connect(&watch, &QTimer::timeout, &w.window(), [&] {
        auto* progress = w.window().findChild<QProgressDialog*>(QStringLiteral("importProgress"));
        if (!progress || progress->labelText() != cancelAt || progress->value() <= 0 ||
            progress->value() >= progress->maximum())
            return;
        // The percentage at the moment of cancelling; it must lie strictly between 0 and 100.
        shownWhenCancelled = progress->value() * 100 / progress->maximum();
        progress->cancel();
        watch.stop();
    });
    if (!cancelAt.isEmpty())
        watch.start();
    m_recorder.fileNames = {path};
    m_recorder.answers = {ui::Answer::Yes};
    click(w.button("importButton"));
    // Stopped again in case the step never came, so the timer does not outlive the import.
    watch.stop();
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // Neither a cancelled nor a finished import leaves edits pending in the window.
    QVERIFY(!w.window().hasUnsavedEdits());

    if (!cancelAt.isEmpty()) {
        QVERIFY2(shownWhenCancelled > 0 && shownWhenCancelled < 100, qPrintable(cancelAt));
        QCOMPARE(m_recorder.messages, QStringList{QStringLiteral("Загрузка отменена: справочник не изменен.")});
        // The preview is asked only after reading and checking are done.
        QCOMPARE(m_recorder.questions.size(), cancelAt == QStringLiteral("Запись справочника…") ? 1 : 0);
        // The stored rows are as before, and the view is back at its 34.
        QCOMPARE(w.value(stored).toString(), before);
        QCOMPARE(w.view("citiesView")->model()->rowCount(), 34);
        return;
    }
    QCOMPARE(m_recorder.questions.size(), 1);
    QVERIFY2(m_recorder.questions.first().startsWith(
                 QStringLiteral("Будет добавлено строк: %1, изменено: 0, удалено: 0.").arg(added)),
             qPrintable(m_recorder.questions.first()));
    QCOMPARE(w.value(QStringLiteral("select count(*) from subjects")).toInt(), 34 + added);
    const QString ofFile = QStringLiteral(" from subjects where subj_name starting with 'Город '");
    // 100 regions and 2000 cities: 2000 / 20 regions.
    QCOMPARE(w.value(QStringLiteral("select count(distinct subj) || '/' || count(*)") + ofFile).toString(),
             QStringLiteral("%1/%2").arg(added / 20).arg(added));
    // The sums of the Hd and Ht written, added up above as each line was made.
    QCOMPARE(w.value(QStringLiteral("select sum(Hd)") + ofFile).toDouble(), addedHd);
    QCOMPARE(w.value(QStringLiteral("select sum(Ht)") + ofFile).toDouble(), addedHt);
    QCOMPARE(w.value(QStringLiteral("select count(*)") + ofFile +
                     QStringLiteral(" and Kq = 0.71 and Kt = 0.56 and "
                                    "ref_source = 'Росгидромет'"))
                 .toInt(),
             added);
    QCOMPARE(w.view("citiesView")->model()->rowCount(), 34 + added);
}

// QTEST_MAIN creates the application and runs the private slots of ReferenceWindowTest in the
// order they are declared. The moc include after it is needed because this source file declares
// the Q_OBJECT class.
QTEST_MAIN(ReferenceWindowTest)
#include "ReferenceWindowTest.moc"
