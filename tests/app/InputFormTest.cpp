// The input form: its design state, the layout and enabling rules, the key filters, the region,
// city and territory lists, and the restore from the calculation record. Each test runs the main
// window and the form on a private copy of BASE.FDB, after its fixture statements.

#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "input/TForm2.h"
#include "store/Error.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "support/UserInput.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <utility>

using namespace drenolit;

namespace {

// The territory-type names exactly as the form lists them; the fixtures also write them into the
// objects table, so a change of spelling or spacing must be made in both.
const QString industrial = QStringLiteral("Промышленно-урбанизированные");
const QString rural = QStringLiteral("Сельскохозяйственные производственного назначения");
const QString nonIndustrial = QStringLiteral("Непромышленные");
const QString wellKeptBuiltUp = QStringLiteral("Застроенные участки с высоким уровнем благоустройства");
// The two titles the washing concentration column may carry; designWashingTitle has two blanks
// after its first word, and the grid title is compared exactly.
const QString surfaceRunoffTitle = QStringLiteral("Концентрация в поверхностном стоке, мг/л");
const QString designWashingTitle = QStringLiteral("Концентрация  (поливо- моечные воды), мг/л");

// The fourteen numeric edits. The year edit sEdit15 is left out because it has its own filter and
// bounds, and highlightsClearOnShowAndOnTyping expects opening the form to clear these fourteen
// but not the year.
const QStringList fourteenEdits{QStringLiteral("sEdit7"),  QStringLiteral("sEdit5"),  QStringLiteral("sEdit6"),
                                QStringLiteral("sEdit11"), QStringLiteral("sEdit10"), QStringLiteral("sEdit9"),
                                QStringLiteral("sEdit3"),  QStringLiteral("sEdit4"),  QStringLiteral("sEdit1"),
                                QStringLiteral("sEdit2"),  QStringLiteral("sEdit14"), QStringLiteral("sEdit8"),
                                QStringLiteral("sEdit12"), QStringLiteral("sEdit13")};

// The main window and the input form on a private copy of BASE.FDB.
class OpenForm final
{
public:
    // Builds the fixture first, then the form on the main window's database and results view, with
    // the main window as parent. Restore loads the controls from the calculation record, as
    // restore() checks; DesignOnly leaves the form as designed.
    explicit OpenForm(const QStringList& fixture = {}, TForm2::Creation creation = TForm2::Creation::Restore)
        : m_app(fixture, test::AppFixture::Windows::MainWindow),
          m_form(std::make_unique<TForm2>(m_app.main().database(), m_app.main().results(), &m_app.main(), creation))
    {}
    // Each test keeps one OpenForm on its stack; it is neither copied nor moved, so the form's
    // parent and database stay those it was built with.
    Q_DISABLE_COPY_MOVE(OpenForm)

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return *m_form; }
    ResultsGrid& grid() const { return main().results().grid(); }

    // Each looks the control up by object name among all the form's descendants and gives null
    // when none of that type has the name; restore() relies on the null to try an edit, then a
    // list, then a button.
    QLineEdit* edit(const QString& name) const { return m_form->findChild<QLineEdit*>(name); }
    QComboBox* list(const QString& name) const { return m_form->findChild<QComboBox*>(name); }
    QCheckBox* check(const QString& name) const { return m_form->findChild<QCheckBox*>(name); }
    QRadioButton* radio(const QString& name) const { return m_form->findChild<QRadioButton*>(name); }
    QWidget* widget(const QString& name) const { return m_form->findChild<QWidget*>(name); }

private:
    // Declared before m_form, so the main window exists when the form's constructor asks for its
    // database and results view.
    test::AppFixture m_app;
    // A child of the main window: it goes first.
    std::unique_ptr<TForm2> m_form;
};

// Turns UTF-8 literals into a list, so the Cyrillic expectations in the data tables can be written
// as plain string literals.
QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList all;
    for (const char* t : texts)
        all << QString::fromUtf8(t);
    return all;
}

// All item texts in list order, so a comparison checks both what the list holds and the order it
// came in.
QStringList items(const QComboBox* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->itemText(i);
    return all;
}

// The static text beside a control.
QString labelOf(const QWidget* control)
{
    // Searches every label of the control's top-level window, not only its siblings, and takes the
    // first whose buddy is the control; with no buddy label the marker comes back, which the
    // design table expects for the region and city lists.
    const auto labels = control->window()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->buddy() == control)
            return label->text();
    }
    return QStringLiteral("<no label>");
}

// A pick as the user makes it: the list drops down, the pointer rests on the item, Enter takes it.
void userPick(QComboBox* list, const QString& text)
{
    // Exact, case-sensitive match: an item that is missing marks the test failed and returns
    // before the list is touched, rather than picking a near name.
    const int row = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(text));
    // The key goes to the popup's view, so the popup must be shown first. A pick made this way is
    // a user activation, unlike setCurrentIndex, which regionChangeWithoutPickOnlyRefillsCities
    // shows the form handles differently.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // Waits for the popup to close, so the next step sees every effect of the pick, such as the
    // refilled city list and the fetched coefficients.
    QTRY_VERIFY(!view->isVisible());
}

// Replaces an edit's text as a user does: select everything, then type.
void retype(QLineEdit* edit, const QString& text)
{
    // End, then Shift+Home, selects the whole text; what is typed then replaces it through the
    // edit's key filter. Typing an empty text would leave the selection in place, so Backspace
    // deletes it instead.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Types each character as one key press, whatever its script.
void typeText(QWidget* widget, const QString& text)
{
    // ASCII characters go through keyClick, which gives each its own key code; any other character
    // is sent with its upper-cased code as the key and itself as the text, so the filter sees a
    // real press for Cyrillic letters or other scripts' digits.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// The ways text reaches an edit besides typed keys.
enum class Entry
{
    // ContextMenuPaste goes through the edit's own menu; CtrlVTypingNoCharacter is a Ctrl+V press
    // carrying empty text; KeyTypingSeveralCharacters is a single key event whose text holds the
    // whole string.
    ContextMenuPaste,
    ShiftInsert,
    CtrlVTypingNoCharacter,
    Drop,
    InputMethodCommit,
    KeyTypingSeveralCharacters
};

// Each way with the name the data rows are built from; the text of each pair becomes part of a row
// name, so the names must stay distinct.
const QList<std::pair<Entry, const char*>> entries{
    {Entry::ContextMenuPaste, "context menu paste"},
    {Entry::ShiftInsert, "Shift+Insert"},
    {Entry::CtrlVTypingNoCharacter, "Ctrl+V typing no character"},
    {Entry::Drop, "drop"},
    {Entry::InputMethodCommit, "input method commit"},
    {Entry::KeyTypingSeveralCharacters, "key typing several characters"}};

// Puts the text into the edit at its cursor the given way, as the user would.
void enterText(Entry entry, QLineEdit* edit, const QString& text)
{
    switch (entry) {
    case Entry::ContextMenuPaste: {
        // The clipboard is filled before the menu is asked for, so the menu's Paste action is
        // enabled and pastes this text.
        QApplication::clipboard()->setText(text);
        const QPoint at(2, edit->height() / 2);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QCoreApplication::sendEvent(edit, &request);
        QMenu* menu = nullptr;
        // The menu opens as a popup, so it is found as the active popup widget once the event loop
        // has shown it; QTRY keeps polling until then.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        const QList<QAction*> actions = menu->actions();
        // Finds Paste by the start of its translated text, so whatever follows the label in the
        // action text does not matter.
        const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
            return action->text().startsWith(QLineEdit::tr("&Paste"));
        });
        QVERIFY(paste != actions.end());
        // A disabled Paste fails the row here, instead of leaving the edit unchanged and letting
        // the later text comparison pass for the wrong reason.
        QVERIFY((*paste)->isEnabled());
        menu->setActiveAction(*paste);
        // Enter on the active action triggers it as a user's choice would; the wait then makes
        // sure the menu is gone before the caller checks the text.
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        break;
    }
    case Entry::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::CtrlVTypingNoCharacter:
        // Some keyboard layouts give Ctrl+V no text.
        QApplication::clipboard()->setText(text);
        // A Ctrl+V event whose text is empty: the edit must take the clipboard text from the key
        // and modifier alone.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_V, QString(), Qt::ControlModifier);
        break;
    case Entry::Drop: {
        // At the right end: the edits align their text to the right, so this is after the text.
        QMimeData dragged;
        dragged.setText(text);
        QDropEvent drop(QPointF(edit->width() - 3, edit->height() / 2.0), Qt::CopyAction, &dragged, Qt::LeftButton,
                        Qt::NoModifier);
        // A real drag sends drag-enter before the drop; the drop event is built first only to take
        // its position for the enter event.
        QDragEnterEvent enter(drop.position().toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        QCoreApplication::sendEvent(edit, &drop);
        break;
    }
    case Entry::InputMethodCommit: {
        // A commit string with no preedit: the whole text arrives as one input-method insertion
        // rather than as key presses.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
        break;
    }
    case Entry::KeyTypingSeveralCharacters:
        // Key_unknown with a multi-character text: one event delivers the whole string, so a
        // filter that judged only the key code or only the first character would let the rest of
        // the text into the edit.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
        break;
    }
}

// Gives a marker for no current item, so the data tables can tell an empty pick apart from an item
// whose text is empty.
QString shown(const QComboBox* list)
{
    return list->currentIndex() < 0 ? QStringLiteral("<none>") : list->currentText();
}

} // namespace

class InputFormTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    // The recorder collects the errors the program shows; the tests that expect one take it out of
    // m_recorder.errors themselves and compare it.
    InputFormTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    // Each slot ending in _data fills the rows QFETCH reads in the slot of the same name, and
    // QtTest runs that slot once per row with a fresh OpenForm.
    void windowAndContainers();
    void designEdits_data();
    void designEdits();
    void designButtons_data();
    void designButtons();
    void designLists_data();
    void designLists();

    void manualVolumeEntrySwapsTheGroupsAndKeepsValues();
    void tabPassesOverTheVolumesUnlessTheyAreEntered();
    void quarterlyEnablesYearAndQuarterAndKeepsThem();
    void backgroundSubstancesRuleTheGridColumns_data();
    void backgroundSubstancesRuleTheGridColumns();
    void highlightsClearOnShowAndOnTyping_data();
    void highlightsClearOnShowAndOnTyping();
    void closingHidesAndKeepsEverything();

    void numericFilter_data();
    void numericFilter();
    void everyNumericEditIsFiltered();
    void shortcutsDoNothingInFilteredEdits_data();
    void shortcutsDoNothingInFilteredEdits();
    void yearFilterAndBounds_data();
    void yearFilterAndBounds();
    void textEnteredOtherwiseIsFilteredAsTyped_data();
    void textEnteredOtherwiseIsFilteredAsTyped();
    void nothingEntersAReadOnlyCoefficient_data();
    void nothingEntersAReadOnlyCoefficient();
    void textsSetByTheProgramAreNotFiltered();

    void regionPickFillsCitiesAndCoefficients_data();
    void regionPickFillsCitiesAndCoefficients();
    void cityWithUnknownKqKeepsTheQ20Pick();
    void regionChangeWithoutPickOnlyRefillsCities();
    void manualCoefficientsFromTheTables();
    void typedCoefficientMovesTheListOneKeyLate();
    void autoFillSwitching_data();
    void autoFillSwitching();
    void territoryPickListsItsKinds_data();
    void territoryPickListsItsKinds();

    void restore_data();
    void restore();
    void startupFillsVolumeBoxesAndLeavesTheStateAtZero();
    void missingDatabaseShowsBothErrorsAndTheProgramGoesOn();
};

// --- design state -----------------------------------------------------------------------------

void InputFormTest::windowAndContainers()
{
    // DesignOnly: the form as built and never restored, so the checks see its design geometry,
    // title and button texts.
    OpenForm f({}, TForm2::Creation::DesignOnly);
    TForm2& form = f.form();
    QCOMPARE(form.windowTitle(), QStringLiteral("Silvanter. Модуль Дренолит. Ввод исходных данных."));
    QCOMPARE(form.size(), QSize(508, 613));
    // Minimum equal to maximum fixes the size; the form has no maximize button but keeps its
    // minimize button.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);

    // Each rectangle is relative to the widget's parent. sGroupBox2 overlaps sGroupBox4 on
    // purpose: the volumes group lies under the areas group, and
    // manualVolumeEntrySwapsTheGroupsAndKeepsValues swaps which of the two is shown.
    const QList<std::pair<QString, QRect>> places{
        {QStringLiteral("sGroupBox1"), {3, 0, 500, 65}},     {QStringLiteral("sGroupBox8"), {3, 60, 350, 104}},
        {QStringLiteral("sGroupBox3"), {354, 60, 150, 104}}, {QStringLiteral("sPanel2"), {3, 166, 501, 29}},
        {QStringLiteral("sGroupBox4"), {3, 190, 501, 133}},  {QStringLiteral("sGroupBox2"), {3, 193, 499, 106}},
        {QStringLiteral("sGroupBox6"), {3, 319, 500, 47}},   {QStringLiteral("sGroupBox9"), {2, 363, 500, 205}},
        {QStringLiteral("sPanel1"), {0, 573, 508, 40}},      {QStringLiteral("sBitBtn1"), {144, 6, 104, 28}},
        {QStringLiteral("sButton2"), {256, 6, 107, 28}}};
    for (const auto& [name, place] : places) {
        QWidget* w = f.widget(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), place);
    }
    QCOMPARE(f.widget(QStringLiteral("sBitBtn1"))->property("text").toString(), QStringLiteral("OK"));
    QCOMPARE(f.widget(QStringLiteral("sButton2"))->property("text").toString(), QStringLiteral("Закрыть"));
    // Every control of the form lies inside the client area.
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        // Only the form's direct children are checked, so controls inside a group box are covered
        // by their box's geometry; separate windows such as popups are skipped.
        if (!w->isWindow() && w->parentWidget() == &form)
            QVERIFY2(form.rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
}

// The design text and enabled state of every edit: the coefficient and precipitation edits start
// disabled with 0, the three volume edits start empty, and the year starts disabled at 2011 until
// quarterly calculation is checked.
void InputFormTest::designEdits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("sEdit5") << "sEdit5"
                            << "Общая площадь территории, га"
                            << "1" << true;
    QTest::newRow("sEdit14") << "sEdit14"
                             << "Общая площадь водонепраницаемых покрытий, га"
                             << "1" << true;
    QTest::newRow("sEdit7") << "sEdit7"
                            << "Площадь водонепроницаемых покрытий, подвергающихся мокрой уборке, га"
                            << "1" << true;
    QTest::newRow("sEdit6") << "sEdit6"
                            << "Отводится через канализацию, %"
                            << "0" << true;
    QTest::newRow("sEdit11") << "sEdit11"
                             << "Масса вывезенного с территории снега, т"
                             << "0" << true;
    QTest::newRow("sEdit8") << "sEdit8"
                            << "Объем стока дождевый вод:"
                            << "" << true;
    QTest::newRow("sEdit12") << "sEdit12"
                             << "Объем стока талых:"
                             << "" << true;
    QTest::newRow("sEdit13") << "sEdit13"
                             << "Объем стока поливомоечных вод:"
                             << "" << true;
    QTest::newRow("sEdit9") << "sEdit9"
                            << "Расход воды на одну мойку, л/кв.м"
                            << "1,2" << true;
    QTest::newRow("sEdit10") << "sEdit10"
                             << "Количество моек в год, шт"
                             << "0" << true;
    QTest::newRow("sEdit3") << "sEdit3"
                            << "Kq"
                            << "0" << false;
    QTest::newRow("sEdit4") << "sEdit4"
                            << "Kt"
                            << "0" << false;
    QTest::newRow("sEdit1") << "sEdit1"
                            << "Слой осадков за теплый период"
                            << "0" << false;
    QTest::newRow("sEdit2") << "sEdit2"
                            << "Слой осадков за холодный период"
                            << "0" << false;
    QTest::newRow("sEdit15") << "sEdit15"
                             << "Год:"
                             << "2011" << false;
}

void InputFormTest::designEdits()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    QLineEdit* e = f.edit(name);
    QVERIFY(e);
    QCOMPARE(labelOf(e), label);
    QCOMPARE(e->text(), text);
    QCOMPARE(e->isEnabled(), enabled);
    QVERIFY(!e->isReadOnly());
    // Every numeric edit aligns its text to the right; the Drop entry relies on this to drop the
    // text after what the edit already holds.
    QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void InputFormTest::designButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("hint");

    // The design captions, check states and tooltips. Only one of the three concentration radios
    // is checked, and the hint on the other two recommends the maximum choice.
    QTest::newRow("sRadioButton6") << "sRadioButton6"
                                   << "максимальные" << true << "";
    QTest::newRow("sRadioButton7") << "sRadioButton7"
                                   << "средние" << false << "Рекомендуется использовать максимальные концентрации ";
    QTest::newRow("sRadioButton5") << "sRadioButton5"
                                   << "минимальные" << false << "Рекомендуется использовать максимальные концентрации ";
    QTest::newRow("sCheckBox2") << "sCheckBox2"
                                << "Учет специфических веществ" << true
                                << "Рекомендуется учитывать специфические вещ-ва";
    QTest::newRow("sCheckBox6") << "sCheckBox6"
                                << "Учет фоновых веществ" << true << "Рекомендуется учитывать фоновые вещества";
    QTest::newRow("sCheckBox4") << "sCheckBox4"
                                << "В пределах разрешения" << false << "";
    QTest::newRow("sCheckBox5") << "sCheckBox5"
                                << "Квартальный расчет " << false << "";
    QTest::newRow("sCheckBox1") << "sCheckBox1"
                                << "Ручной ввод объемов стока" << false << "";
    QTest::newRow("sCheckBox3") << "sCheckBox3"
                                << "Автозаполение" << true << "";
}

void InputFormTest::designButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    QFETCH(QString, hint);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    auto* b = f.form().findChild<QAbstractButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->isChecked(), checked);
    // Every button in the table starts enabled, sCheckBox5 included, even though the year and
    // quarter it governs start disabled.
    QVERIFY(b->isEnabled());
    QCOMPARE(b->toolTip(), hint);
}

void InputFormTest::designLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("width");

    // sComboBox9 and sComboBox1 start empty because their items come from the territory and region
    // picks; the quarter, q20 and zone lists hold fixed items but start disabled.
    QTest::newRow("sComboBox8") << "sComboBox8"
                                << "Тип территории " << QStringList{industrial, rural, nonIndustrial} << true << 366;
    QTest::newRow("sComboBox9") << "sComboBox9"
                                << "Тип предприятия" << QStringList{} << true << 366;
    QTest::newRow("sComboBox4") << "sComboBox4"
                                << "Квартал:" << strings({"1", "2", "3", "4"}) << false << 65;
    QTest::newRow("sComboBox2") << "sComboBox2"
                                << "<no label>"
                                << strings({"Ленинградская область", "Московская область", "Нижегородская область",
                                            "Оренбургская область", "Республика Башкортостан", "Республика Татарстан",
                                            "Свердловская область", "Удмуртская Республика"})
                                << true << 261;
    QTest::newRow("sComboBox1") << "sComboBox1"
                                << "<no label>" << QStringList{} << true << 200;
    QTest::newRow("sComboBox6") << "sComboBox6"
                                << "Объем дождевого стока в зависимости от интенсивности\n"
                                   "дождя продолжительностью 20 мин (q20)"
                                << strings({"20", "30", "40", "50", "60", "70", "80", "90", "100", "120"}) << false
                                << 71;
    QTest::newRow("sComboBox7") << "sComboBox7"
                                << "Зона по условиям весеннего стока талых вод" << strings({"1", "2", "3", "4"})
                                << false << 71;
}

void InputFormTest::designLists()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QStringList, items);
    QFETCH(bool, enabled);
    QFETCH(int, width);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    QComboBox* l = f.list(name);
    QVERIFY(l);
    QVERIFY(!l->isEditable());
    QCOMPARE(labelOf(l), label);
    QCOMPARE(::items(l), items);
    // In the design state no list has a pick, even where it already holds items.
    QCOMPARE(l->currentIndex(), -1);
    QCOMPARE(l->currentText(), QString());
    QCOMPARE(l->isEnabled(), enabled);
    QCOMPARE(l->width(), width);
}

// --- layout and enabling rules --------------------------------------------------------------------

void InputFormTest::manualVolumeEntrySwapsTheGroupsAndKeepsValues()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    TForm2& form = f.form();
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Set before the switch, to show that the area text survives the layout change and back.
    retype(f.edit(QStringLiteral("sEdit5")), QStringLiteral("12,5"));
    QWidget* areas = f.widget(QStringLiteral("sGroupBox4"));
    QWidget* volumes = f.widget(QStringLiteral("sGroupBox2"));
    // A point inside the volumes group's rectangle: while the areas group is shown it covers the
    // point, and after the switch the volumes group does.
    const QPoint insideVolumes = volumes->geometry().center();
    QVERIFY(areas->isAncestorOf(form.childAt(insideVolumes)) || form.childAt(insideVolumes) == areas);
    QVERIFY(!volumes->isVisible());

    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox1")));
    // Manual entry shrinks the form to manualClientHeight, hides the area, snow and results
    // groups, and moves sPanel1 up to y 312, just below the volumes group.
    QCOMPARE(form.height(), TForm2::manualClientHeight);
    for (const char16_t* hidden : {u"sGroupBox4", u"sGroupBox6", u"sGroupBox9"})
        QVERIFY(!f.widget(QString::fromUtf16(hidden))->isVisible());
    for (const char16_t* seen : {u"sGroupBox1", u"sGroupBox8", u"sGroupBox3", u"sPanel2", u"sGroupBox2", u"sPanel1"})
        QVERIFY(f.widget(QString::fromUtf16(seen))->isVisible());
    QWidget* atVolumes = form.childAt(insideVolumes);
    QVERIFY(atVolumes == volumes || volumes->isAncestorOf(atVolumes));
    QCOMPARE(f.widget(QStringLiteral("sPanel1"))->geometry(), QRect(0, 312, 508, 40));
    QVERIFY(volumes->geometry().bottom() < 312);
    // Typed while the volumes show and checked after they are hidden again: values() still reports
    // it as Vd.
    retype(f.edit(QStringLiteral("sEdit8")), QStringLiteral("100,5"));

    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox1")));
    // Back to the full layout: the form grows to fullClientHeight, sPanel1 returns to y 573, and
    // the volumes group is hidden again under the areas.
    QCOMPARE(form.height(), TForm2::fullClientHeight);
    for (const char16_t* back : {u"sGroupBox4", u"sGroupBox6", u"sGroupBox9"})
        QVERIFY(f.widget(QString::fromUtf16(back))->isVisible());
    QVERIFY(!volumes->isVisible());
    QCOMPARE(f.widget(QStringLiteral("sPanel1"))->geometry(), QRect(0, 573, 508, 40));
    QCOMPARE(f.edit(QStringLiteral("sEdit5"))->text(), QStringLiteral("12,5"));
    QCOMPARE(f.edit(QStringLiteral("sEdit8"))->text(), QStringLiteral("100,5"));
    QCOMPARE(form.values().Vd, QStringLiteral("100,5"));
    form.closeForm();
}

// The volumes lie under the areas; while they are not in use they must be out of the Tab order too.
void InputFormTest::tabPassesOverTheVolumesUnlessTheyAreEntered()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    TForm2& form = f.form();
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QStringList volumes{QStringLiteral("sEdit8"), QStringLiteral("sEdit12"), QStringLiteral("sEdit13")};
    // Presses Tab as many times as the form has child widgets, which is at least one full cycle of
    // the focus chain, and records the name of every widget reached.
    const auto tabRound = [&form] {
        QStringList reached;
        const qsizetype stops = form.findChildren<QWidget*>().size();
        for (qsizetype i = 0; i < stops; ++i) {
            QWidget* at = QApplication::focusWidget();
            // Stops early if focus leaves the application, rather than pressing keys on nothing.
            if (!at)
                break;
            QTest::keyClick(at, Qt::Key_Tab);
            if (QApplication::focusWidget())
                reached << QApplication::focusWidget()->objectName();
        }
        return reached;
    };

    f.edit(QStringLiteral("sEdit5"))->setFocus();
    QTRY_VERIFY(f.edit(QStringLiteral("sEdit5"))->hasFocus());
    QStringList reached = tabRound();
    QVERIFY(reached.contains(QStringLiteral("sEdit11")));
    for (const QString& volume : volumes)
        QVERIFY2(!reached.contains(volume), qPrintable(reached.join(u' ')));

    // After manual entry is switched on, the round starts from the check box itself so it passes
    // through the now visible volume edits.
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox1")));
    f.check(QStringLiteral("sCheckBox1"))->setFocus();
    QTRY_VERIFY(f.check(QStringLiteral("sCheckBox1"))->hasFocus());
    reached = tabRound();
    for (const QString& volume : volumes)
        QVERIFY2(reached.contains(volume), qPrintable(reached.join(u' ')));
    form.closeForm();
}

void InputFormTest::quarterlyEnablesYearAndQuarterAndKeepsThem()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    QCheckBox* quarterly = f.check(QStringLiteral("sCheckBox5"));
    QLineEdit* year = f.edit(QStringLiteral("sEdit15"));
    QComboBox* quarter = f.list(QStringLiteral("sComboBox4"));
    // The states of the year edit, the quarter list and every label whose buddy is either of them;
    // four entries mean each control has one label.
    const auto enabledFour = [&] {
        QList<bool> states{year->isEnabled(), quarter->isEnabled()};
        for (const QLabel* l : f.form().findChildren<QLabel*>()) {
            if (l->buddy() == year || l->buddy() == quarter)
                states << l->isEnabled();
        }
        return states;
    };
    QCOMPARE(enabledFour(), (QList<bool>{false, false, false, false}));

    // Checking quarterly enables all four at once; the year and quarter typed and picked here are
    // then kept when it is cleared.
    test::clickNearLeftEdge(quarterly);
    QCOMPARE(enabledFour(), (QList<bool>{true, true, true, true}));
    retype(year, QStringLiteral("2012"));
    userPick(quarter, QStringLiteral("3"));

    test::clickNearLeftEdge(quarterly);
    QCOMPARE(enabledFour(), (QList<bool>{false, false, false, false}));
    QCOMPARE(year->text(), QStringLiteral("2012"));
    QCOMPARE(quarter->currentText(), QStringLiteral("3"));
    // Unchecking keeps the year and quarter texts as they are, while values() reports quarterly as
    // false.
    QVERIFY(!f.form().values().quarterly);
}

// With the background check box cleared, the rain and melt columns show only for a non-industrial
// territory or the well-kept built-up kind; two clicks check it again and show them whatever the
// kind. The washing title follows the territory and kind alone, not the check box.
void InputFormTest::backgroundSubstancesRuleTheGridColumns_data()
{
    QTest::addColumn<QString>("territory");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("columnsShown");
    QTest::addColumn<QString>("washingTitle");

    QTest::newRow("industrial, unchecked") << industrial << "Нефтебаза" << 1 << false << surfaceRunoffTitle;
    QTest::newRow("agricultural, unchecked") << rural << "Птицефабрика" << 1 << false << surfaceRunoffTitle;
    QTest::newRow("non-industrial, unchecked") << nonIndustrial << "Парки и скверы" << 1 << true << designWashingTitle;
    QTest::newRow("well-kept built-up kind under another territory, unchecked")
        << industrial << wellKeptBuiltUp << 1 << true << designWashingTitle;
    QTest::newRow("industrial, checked again") << industrial << "Нефтебаза" << 2 << true << surfaceRunoffTitle;
}

void InputFormTest::backgroundSubstancesRuleTheGridColumns()
{
    QFETCH(QString, territory);
    QFETCH(QString, kind);
    QFETCH(int, clicks);
    QFETCH(bool, columnsShown);
    QFETCH(QString, washingTitle);

    // One kind listed under a territory type that is not its own, to tell the two conditions apart.
    OpenForm f(
        {QStringLiteral("update objects set objtype = '%1' where obj_name = '%2'").arg(industrial, wellKeptBuiltUp)});
    // The restored record has its background flag set, so the columns are visible before any pick.
    QVERIFY(f.grid().isColumnVisible(QStringLiteral("TEMP_CONC_D")));
    userPick(f.list(QStringLiteral("sComboBox8")), territory);
    userPick(f.list(QStringLiteral("sComboBox9")), kind);
    for (int i = 0; i < clicks; ++i)
        test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox6")));

    QCOMPARE(f.grid().isColumnVisible(QStringLiteral("TEMP_CONC_D")), columnsShown);
    QCOMPARE(f.grid().isColumnVisible(QStringLiteral("TEMP_CONC_T")), columnsShown);
    // The washing column stays visible in every row; only its title changes.
    QVERIFY(f.grid().isColumnVisible(QStringLiteral("TEMP_CONC_P")));
    QCOMPARE(f.grid().columnTitle(QStringLiteral("TEMP_CONC_P")), washingTitle);
}

void InputFormTest::highlightsClearOnShowAndOnTyping_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clearedByTyping");

    // Only the three area edits lose their highlight when typed into; the others keep it until the
    // form is opened.
    QTest::newRow("total area") << "sEdit5" << true;
    QTest::newRow("impervious area") << "sEdit14" << true;
    QTest::newRow("washed area") << "sEdit7" << true;
    QTest::newRow("Kq") << "sEdit3" << false;
    QTest::newRow("Hd") << "sEdit1" << false;
    QTest::newRow("share led off") << "sEdit6" << false;
}

void InputFormTest::highlightsClearOnShowAndOnTyping()
{
    QFETCH(QString, name);
    QFETCH(bool, clearedByTyping);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    TForm2& form = f.form();
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3"))); // manual coefficients: writable
    // The fourteen and the year are all highlighted; opening the form then clears the fourteen but
    // leaves the year highlighted.
    for (const QString& e : fourteenEdits + QStringList{QStringLiteral("sEdit15")})
        form.highlight(e);
    QCOMPARE(form.editColour(name), QColor(255, 226, 125));

    // One typed digit either clears the highlight or leaves it, per the row's clearedByTyping.
    QTest::keyClicks(f.edit(name), QStringLiteral("7"));
    QCOMPARE(form.editColour(name), clearedByTyping ? QColor(Qt::white) : QColor(255, 226, 125));

    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const QString& e : fourteenEdits)
        QCOMPARE(form.editColour(e), QColor(Qt::white));
    QCOMPARE(form.editColour(QStringLiteral("sEdit15")), QColor(255, 226, 125));
    form.closeForm();
}

void InputFormTest::closingHidesAndKeepsEverything()
{
    OpenForm f;
    TForm2& form = f.form();
    // Three rounds on the same form, one for each way to close it: the Close button, close() and
    // closeForm(). Each round first presses Escape, which must not close it.
    for (int way = 0; way < 3; ++way) {
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The form opens modal, and after each close no modal widget is left.
        QCOMPARE(QApplication::activeModalWidget(), &form);
        retype(f.edit(QStringLiteral("sEdit11")), QString::number(way + 40));
        test::clickNearLeftEdge(f.radio(QStringLiteral("sRadioButton7")));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        if (way == 0)
            test::clickNearLeftEdge(qobject_cast<QPushButton*>(f.widget(QStringLiteral("sButton2"))));
        else if (way == 1)
            form.close();
        else
            form.closeForm();
        QTRY_VERIFY(!form.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        // Each round's typed snow mass and picked medium concentration are still there after the
        // form is hidden, and values() gives "med" for the radio.
        QCOMPARE(f.edit(QStringLiteral("sEdit11"))->text(), QString::number(way + 40));
        QCOMPARE(form.values().conc(), QStringLiteral("med"));
    }
}

// --- key filters -----------------------------------------------------------------------------------

void InputFormTest::numericFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // The filter passes ASCII digits and commas and turns a point into a comma; a second comma
    // passes too. Letters, minus, blanks, control characters and digits of other scripts are
    // dropped, so "2.75e3" shows as "2,753".
    QTest::newRow("point becomes comma") << "sEdit5"
                                         << "1.5"
                                         << "1,5";
    QTest::newRow("letters, minus and blank dropped") << "sEdit5"
                                                      << "a-1 b2Я"
                                                      << "12";
    QTest::newRow("two commas pass") << "sEdit10"
                                     << "1,2,3"
                                     << "1,2,3";
    QTest::newRow("other scripts' digits dropped") << "sEdit9" << QString::fromUtf16(u"4\u0664\u09EA5") << "45";
    QTest::newRow("Enter and Escape characters dropped") << "sEdit6"
                                                         << "3\r\x1b"
                                                            "4"
                                                         << "34";
    QTest::newRow("melt volume takes the shared filter") << "sEdit12"
                                                         << "2.75e3"
                                                         << "2,753";
    QTest::newRow("Kq edit filters too") << "sEdit3"
                                         << "0.6x"
                                         << "0,6";
}

void InputFormTest::numericFilter()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    // Auto-fill off makes the coefficient edits writable, which the Kq row needs.
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    QLineEdit* e = f.edit(name);
    // Cleared through the filter first, so an edit's design text does not prefix what is typed.
    retype(e, QString());
    QCOMPARE(e->text(), QString());
    typeText(e, typed);
    QCOMPARE(e->text(), shown);
}

void InputFormTest::everyNumericEditIsFiltered()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    for (const QString& name : fourteenEdits) {
        QLineEdit* e = f.edit(name);
        // "x1.5-" shows as "1,5" in every edit, and Backspace still removes a character, so the
        // filter lets editing keys through.
        retype(e, QStringLiteral("x1.5-"));
        QCOMPARE(e->text(), QStringLiteral("1,5"));
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QStringLiteral("1,"));
    }
}

void InputFormTest::shortcutsDoNothingInFilteredEdits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("clipboard");

    // Ctrl+V, Ctrl+Z, Ctrl+X and Ctrl+C on a selection leave the text and the clipboard both as
    // they were; the copy row shows that even a change to the clipboard alone is refused.
    QTest::newRow("paste into total area") << "sEdit5" << 'v' << "12"
                                           << "99";
    QTest::newRow("undo in snow removed") << "sEdit11" << 'z' << "12"
                                          << "99";
    QTest::newRow("cut in Hd") << "sEdit1" << 'x' << "12"
                               << "99";
    QTest::newRow("copy in the rain volume") << "sEdit8" << 'c' << "12"
                                             << "99";
    QTest::newRow("paste into the year") << "sEdit15" << 'v' << "2012"
                                         << "99";
}

void InputFormTest::shortcutsDoNothingInFilteredEdits()
{
    QFETCH(QString, name);
    QFETCH(char, key);
    QFETCH(QString, shown);
    QFETCH(QString, clipboard);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    // Quarterly on, so the year edit is enabled for the year row.
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox5")));
    QLineEdit* e = f.edit(name);
    retype(e, shown);
    QApplication::clipboard()->setText(clipboard);

    // From the cursor at the end of the retyped text, Shift+Home selects it all before the
    // shortcut.
    QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(e, key, Qt::ControlModifier);
    QCOMPARE(e->text(), shown);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void InputFormTest::yearFilterAndBounds_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // The year rules traced by the rows: an empty text becomes 2005, anything above 2050 becomes
    // 2050, and a value below 2005 such as 1999 stays. After clearing, 2005 plus a typed 7 is
    // 20057, which ends as 2050.
    QTest::newRow("Backspace down to nothing shows 2005") << false << 4 << ""
                                                          << "2005";
    QTest::newRow("2060 ends as 2050") << true << 0 << "2060"
                                       << "2050";
    QTest::newRow("1999 stays") << true << 0 << "1999"
                                << "1999";
    QTest::newRow("2049 stays") << true << 0 << "2049"
                                << "2049";
    QTest::newRow("comma, point and letters dropped") << false << 0 << ",.a "
                                                      << "2011";
    QTest::newRow("a digit after clearing starts from 2005") << false << 4 << "7"
                                                             << "2050";
    QTest::newRow("a fifth digit") << true << 0 << "20111"
                                   << "2050";
}

void InputFormTest::yearFilterAndBounds()
{
    QFETCH(bool, selectAll);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox5")));
    QLineEdit* year = f.edit(QStringLiteral("sEdit15"));
    // Highlighted first, so every row that changes the year can check that the change cleared it.
    f.form().highlight(QStringLiteral("sEdit15"));
    QTest::keyClick(year, Qt::Key_End);
    if (selectAll)
        QTest::keyClick(year, Qt::Key_Home, Qt::ShiftModifier);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(year, Qt::Key_Backspace);
    QTest::keyClicks(year, typed);
    QCOMPARE(year->text(), shown);
    // Where the text ends as it began, at 2011, the highlight is not checked.
    if (shown != u"2011")
        QCOMPARE(f.form().editColour(QStringLiteral("sEdit15")), QColor(Qt::white));
}

void InputFormTest::textEnteredOtherwiseIsFilteredAsTyped_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");

    struct Case final
    {
        const char* what;
        const char* name;
        const char* typedFirst;
        const char* entered;
        const char* shown;
    };
    // The year rows keep their bounds per character: "1" then ten nines gives 19, 199, 1999, then
    // 19999, which becomes 2050, and every later digit makes it 2050 again.
    const Case cases[]{
        {"total area", "sEdit5", "1", ".5 га-", "1,5"},
        {"washings", "sEdit10", "", "12 шт", "12"},
        {"Kq", "sEdit3", "0", ",6x", "0,6"},
        {"melt volume", "sEdit12", "", "1e3.5\n", "13,5"},
        {"year with a letter", "sEdit15", "20", "x1", "201"},
        {"year with a comma and a point", "sEdit15", "20", ",1.", "201"},
        {"year of eleven digits", "sEdit15", "1", "9999999999", "2050"},
    };
    // Every way crossed with every case: six ways times seven cases gives 42 rows, each named
    // after its way and case.
    for (const auto& [entry, way] : entries) {
        for (const Case& c : cases) {
            QTest::addRow("%s, %s", way, c.what)
                << static_cast<int>(entry) << QString::fromUtf8(c.name) << QString::fromUtf8(c.typedFirst)
                << QString::fromUtf8(c.entered) << QString::fromUtf8(c.shown);
        }
    }
}

// Whatever way text comes in, only what typed keys would let through reaches the edit, and the
// year keeps its bounds after every character, so a pasted text never makes the year fail.
void InputFormTest::textEnteredOtherwiseIsFilteredAsTyped()
{
    QFETCH(int, entry);
    QFETCH(QString, name);
    QFETCH(QString, typedFirst);
    QFETCH(QString, entered);
    QFETCH(QString, shown);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox5")));
    // The melt volume edit is in the hidden volumes group; manual volume entry shows it.
    if (name == u"sEdit12")
        test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox1")));
    QLineEdit* e = f.edit(name);
    retype(e, typedFirst);
    QCOMPARE(e->text(), typedFirst);
    // The cursor is at the end, so each way inserts after the text typed first.
    QCOMPARE(e->cursorPosition(), typedFirst.size());

    enterText(static_cast<Entry>(entry), e, entered);
    // A check inside enterText that fails returns only from that helper; the row stops here
    // instead of comparing a text that was never entered.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(e->text(), shown);
}

void InputFormTest::nothingEntersAReadOnlyCoefficient_data()
{
    QTest::addColumn<int>("entry");
    for (const auto& [entry, way] : entries) {
        // The context-menu way is left out, because enterText requires its Paste action to be
        // enabled.
        if (entry != Entry::ContextMenuPaste)
            QTest::newRow(way) << static_cast<int>(entry);
    }
}

// Auto-fill makes the coefficient edits read-only; a filtered entry must not write into them.
void InputFormTest::nothingEntersAReadOnlyCoefficient()
{
    QFETCH(int, entry);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    // Two clicks switch auto-fill off and on again, which leaves the coefficient edits read-only,
    // as autoFillSwitching shows; the first state after start would leave them editable.
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    QLineEdit* kq = f.edit(QStringLiteral("sEdit3"));
    QVERIFY(kq->isReadOnly());
    kq->setEnabled(true); // as a city pick leaves it
    const QString before = kq->text();
    enterText(static_cast<Entry>(entry), kq, QStringLiteral("12"));
    QCOMPARE(kq->text(), before);
}

// Restoring the form sets texts from the program; they pass no filter, and a year that is no
// number still fails its bounds: the change handler's error is shown at its boundary.
void InputFormTest::textsSetByTheProgramAreNotFiltered()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    QLineEdit* area = f.edit(QStringLiteral("sEdit5"));
    // setText does not pass the key filter: the minus, the point and the exponent all stay.
    area->setText(QStringLiteral("-1.5E3"));
    QCOMPARE(area->text(), QStringLiteral("-1.5E3"));
    QLineEdit* year = f.edit(QStringLiteral("sEdit15"));
    // 1990 is below 2005, yet setText keeps it, while "12a" makes the change handler show an error
    // instead.
    year->setText(QStringLiteral("1990"));
    QCOMPARE(year->text(), QStringLiteral("1990"));
    year->setText(QStringLiteral("12a"));
    // std::exchange takes the recorded errors and leaves the list empty, so the error is compared
    // once and then gone.
    QCOMPARE(std::exchange(m_recorder.errors, {}), QStringList{QStringLiteral("«12a» не является целым числом")});
}

// --- region, city, coefficients ----------------------------------------------------------------

void InputFormTest::regionPickFillsCitiesAndCoefficients_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QStringList>("cities");
    QTest::addColumn<QStringList>("coefficients"); // Kq, Kt, Hd, Ht
    QTest::addColumn<QString>("q20");
    QTest::addColumn<QString>("zone");

    // The fixture gives Москва table values: Kq 0.82 matches q20 50 and Kt 0.56 matches zone 2.
    // Оренбург's Kq 0.6 matches q20 120 and its Kt 0.77 zone 4.
    QTest::newRow("Moscow region, database order")
        << "Московская область" << strings({"Москва", "Дмитров", "Кашира", "Можайск", "Наро-Фоминск", "Черусти"})
        << strings({"0,82", "0,56", "512,5", "0,3"}) << "50"
        << "2";
    QTest::newRow("first city matches zone 4 and q20 120")
        << "Оренбургская область" << strings({"Оренбург", "Сорочинск", "Кувандык"})
        << strings({"0,6", "0,77", "250", "130"}) << "120"
        << "4";
    // The region's cities are deleted: the city list empties, the four edits empty, and the q20
    // and zone lists keep the restored 80 and 2.
    QTest::newRow("region without cities: empty coefficients, lists keep their picks")
        << "Удмуртская Республика" << QStringList{} << strings({"", "", "", ""}) << "80"
        << "2";
}

void InputFormTest::regionPickFillsCitiesAndCoefficients()
{
    QFETCH(QString, region);
    QFETCH(QStringList, cities);
    QFETCH(QStringList, coefficients);
    QFETCH(QString, q20);
    QFETCH(QString, zone);

    OpenForm f(
        {QStringLiteral("update subjects set Kq = 0.82, Kt = 0.56, Hd = 512.5, Ht = 0.3 where subj_name = 'Москва'"),
         QStringLiteral("update subjects set Kq = 0.6 where subj_name = 'Оренбург'"),
         QStringLiteral("delete from subjects where subj = 'Удмуртская Республика'")});
    TForm2& form = f.form();
    // Restored: Москва with Kq 0.71 and Kt 0.56, so q20 80 and zone 2.
    QCOMPARE(shown(f.list(QStringLiteral("sComboBox6"))), QStringLiteral("80"));

    QComboBox* cityList = f.list(QStringLiteral("sComboBox1"));
    userPick(f.list(QStringLiteral("sComboBox2")), region);
    QCOMPARE(items(cityList), cities);
    // With cities present, the first one is picked at once and its coefficients fetched.
    QCOMPARE(cityList->currentIndex(), cities.isEmpty() ? -1 : 0);

    const QStringList edits{QStringLiteral("sEdit3"), QStringLiteral("sEdit4"), QStringLiteral("sEdit1"),
                            QStringLiteral("sEdit2")};
    QStringList texts;
    for (const QString& e : edits) {
        texts << f.edit(e)->text();
        QVERIFY(f.edit(e)->isEnabled());
    }
    QCOMPARE(texts, coefficients);
    const CalcState& state = form.state();
    // The state holds the fetched numbers: an empty text counts as 0 and a comma text is read with
    // a point, so "512,5" is 512.5.
    const QList<double> numbers{state.Kq, state.Kt, state.Hd, state.Ht};
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers[i], coefficients[i].isEmpty() ? 0.0 : QString(coefficients[i]).replace(u',', u'.').toDouble());
    QCOMPARE(shown(f.list(QStringLiteral("sComboBox6"))), q20);
    QCOMPARE(shown(f.list(QStringLiteral("sComboBox7"))), zone);
    // A region pick stores Kq but not q20 in the state: q20 stays 0 even when the list moves.
    QCOMPARE(state.q20, 0);
}

void InputFormTest::cityWithUnknownKqKeepsTheQ20Pick()
{
    // Kq 0.85 and Kt 0.5 are not table values, so the q20 and zone lists keep the restored 80 and
    // 2 while the edits show the new numbers.
    OpenForm f({QStringLiteral("update subjects set Kq = 0.85, Kt = 0.5 where subj_name = 'Дмитров'")});
    // Highlights set on Kq and Ht are cleared when the city pick fetches new values into them.
    f.form().highlight(QStringLiteral("sEdit3"));
    f.form().highlight(QStringLiteral("sEdit2"));
    userPick(f.list(QStringLiteral("sComboBox1")), QStringLiteral("Дмитров"));
    QCOMPARE(f.edit(QStringLiteral("sEdit3"))->text(), QStringLiteral("0,85"));
    QCOMPARE(f.edit(QStringLiteral("sEdit4"))->text(), QStringLiteral("0,5"));
    QCOMPARE(f.edit(QStringLiteral("sEdit1"))->text(), QStringLiteral("440"));
    QCOMPARE(shown(f.list(QStringLiteral("sComboBox6"))), QStringLiteral("80"));
    QCOMPARE(shown(f.list(QStringLiteral("sComboBox7"))), QStringLiteral("2"));
    QCOMPARE(f.form().state().Kq, 0.85);
    QCOMPARE(f.form().editColour(QStringLiteral("sEdit3")), QColor(Qt::white));
    QCOMPARE(f.form().editColour(QStringLiteral("sEdit2")), QColor(Qt::white));
}

// Any change of the region list other than a pick refills the cities but fetches nothing.
void InputFormTest::regionChangeWithoutPickOnlyRefillsCities()
{
    OpenForm f;
    QComboBox* regions = f.list(QStringLiteral("sComboBox2"));
    QComboBox* cityList = f.list(QStringLiteral("sComboBox1"));
    // setCurrentIndex is no user pick: the cities refill and Казань becomes current, but the edits
    // keep Москва's restored values and the state keeps Kt at 0.
    regions->setCurrentIndex(regions->findText(QStringLiteral("Республика Татарстан")));
    QTRY_COMPARE(items(cityList), (strings({"Казань", "Елабуга", "Бугульма"})));
    QCOMPARE(cityList->currentText(), QStringLiteral("Казань"));
    QCOMPARE(f.edit(QStringLiteral("sEdit3"))->text(), QStringLiteral("0,71"));
    QCOMPARE(f.edit(QStringLiteral("sEdit4"))->text(), QStringLiteral("0,56"));
    QCOMPARE(f.edit(QStringLiteral("sEdit1"))->text(), QStringLiteral("450"));
    QCOMPARE(f.form().state().Kt, 0.0);
}

void InputFormTest::manualCoefficientsFromTheTables()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    // With auto-fill off, a q20 pick writes the table's Kq text (120 gives 0,6, 20 gives 0,96) and
    // stores q20 in the state, but not Kq, which stays 0. Zone 4 gives Kt 0,77.
    userPick(f.list(QStringLiteral("sComboBox6")), QStringLiteral("120"));
    QCOMPARE(f.edit(QStringLiteral("sEdit3"))->text(), QStringLiteral("0,6"));
    QCOMPARE(f.form().state().q20, 120);
    QCOMPARE(f.form().state().Kq, 0.0);
    userPick(f.list(QStringLiteral("sComboBox7")), QStringLiteral("4"));
    QCOMPARE(f.edit(QStringLiteral("sEdit4"))->text(), QStringLiteral("0,77"));
    userPick(f.list(QStringLiteral("sComboBox6")), QStringLiteral("20"));
    QCOMPARE(f.edit(QStringLiteral("sEdit3"))->text(), QStringLiteral("0,96"));
    QCOMPARE(f.form().state().q20, 20);
}

void InputFormTest::typedCoefficientMovesTheListOneKeyLate()
{
    OpenForm f({}, TForm2::Creation::DesignOnly);
    test::clickNearLeftEdge(f.check(QStringLiteral("sCheckBox3")));
    QComboBox* zones = f.list(QStringLiteral("sComboBox7"));
    QComboBox* q20 = f.list(QStringLiteral("sComboBox6"));
    userPick(zones, QStringLiteral("4"));

    QLineEdit* kt = f.edit(QStringLiteral("sEdit4"));
    retype(kt, QStringLiteral("0,47"));
    // Typing the zone-1 text does not move the zone list; only Return does, and the typed text
    // stays.
    QCOMPARE(shown(zones), QStringLiteral("4"));
    QTest::keyClick(kt, Qt::Key_Return);
    QCOMPARE(shown(zones), QStringLiteral("1"));
    QCOMPARE(kt->text(), QStringLiteral("0,47"));

    QLineEdit* kq = f.edit(QStringLiteral("sEdit3"));
    // Typed with a point, shown as "0,96" by the filter, which is the table's text for q20 20; the
    // Right key moves nothing, Return moves the list.
    retype(kq, QStringLiteral("0.96"));
    QCOMPARE(shown(q20), QStringLiteral("<none>"));
    QTest::keyClick(kq, Qt::Key_Right);
    QCOMPARE(shown(q20), QStringLiteral("<none>"));
    QTest::keyClick(kq, Qt::Key_Return);
    QCOMPARE(shown(q20), QStringLiteral("20"));
    // Moving the list from a typed coefficient does not store q20 in the state.
    QCOMPARE(f.form().state().q20, 0);

    // The table's value written another way is not the table's text: the list stays.
    userPick(zones, QStringLiteral("4"));
    // "00,47" is 0.47 as a number but not the table's text, so the list stays at 4.
    retype(kt, QStringLiteral("00,47"));
    QTest::keyClick(kt, Qt::Key_Return);
    QCOMPARE(shown(zones), QStringLiteral("4"));
}

void InputFormTest::autoFillSwitching_data()
{
    QTest::addColumn<bool>("switchOffAndOn");
    QTest::addColumn<bool>("readOnlyAfterPick");

    QTest::newRow("first pick after start: editable") << false << false;
    QTest::newRow("after switching off and on: read-only") << true << true;
}

void InputFormTest::autoFillSwitching()
{
    QFETCH(bool, switchOffAndOn);
    QFETCH(bool, readOnlyAfterPick);

    OpenForm f({}, TForm2::Creation::DesignOnly);
    QCheckBox* autoFill = f.check(QStringLiteral("sCheckBox3"));
    const QStringList coefficientEdits{QStringLiteral("sEdit3"), QStringLiteral("sEdit4"), QStringLiteral("sEdit1"),
                                       QStringLiteral("sEdit2")};
    if (switchOffAndOn) {
        // Off: the region and city lists are disabled, the q20 and zone lists enabled, and the
        // four edits writable; each gets 5 to show the next step empties them.
        test::clickNearLeftEdge(autoFill);
        QVERIFY(!f.list(QStringLiteral("sComboBox2"))->isEnabled());
        QVERIFY(!f.list(QStringLiteral("sComboBox1"))->isEnabled());
        QVERIFY(f.list(QStringLiteral("sComboBox6"))->isEnabled());
        QVERIFY(f.list(QStringLiteral("sComboBox7"))->isEnabled());
        for (const QString& e : coefficientEdits) {
            QVERIFY(f.edit(e)->isEnabled());
            QVERIFY(!f.edit(e)->isReadOnly());
            retype(f.edit(e), QStringLiteral("5"));
        }

        // Back on with no city: the four are fetched for an empty name.
        test::clickNearLeftEdge(autoFill);
        QVERIFY(f.list(QStringLiteral("sComboBox2"))->isEnabled());
        QVERIFY(!f.list(QStringLiteral("sComboBox6"))->isEnabled());
        QVERIFY(!f.list(QStringLiteral("sComboBox7"))->isEnabled());
        for (const QString& e : coefficientEdits) {
            QCOMPARE(f.edit(e)->text(), QString());
            QVERIFY(!f.edit(e)->isEnabled());
            QVERIFY(f.edit(e)->isReadOnly());
        }
        QCOMPARE(f.form().state().Kq, 0.0);
    }

    // The first pick after start leaves the edits editable, so a typed 1 makes Hd "4301"; after
    // switching off and on they are read-only and stay "430". The state keeps 430 in both rows:
    // typing into the edit does not store it.
    userPick(f.list(QStringLiteral("sComboBox2")), QStringLiteral("Ленинградская область"));
    for (const QString& e : coefficientEdits) {
        QVERIFY(f.edit(e)->isEnabled());
        QCOMPARE(f.edit(e)->isReadOnly(), readOnlyAfterPick);
    }
    QLineEdit* hd = f.edit(QStringLiteral("sEdit1"));
    QTest::keyClicks(hd, QStringLiteral("1"));
    QCOMPARE(hd->text(), readOnlyAfterPick ? QStringLiteral("430") : QStringLiteral("4301"));
    QCOMPARE(f.form().state().Hd, 430.0);
}

void InputFormTest::territoryPickListsItsKinds_data()
{
    QTest::addColumn<QString>("territory");
    QTest::addColumn<QStringList>("kinds");

    // The fixture deletes every kind of the rural territory, so its row lists no kinds and
    // enterpriseKind comes back empty.
    QTest::newRow("non-industrial") << nonIndustrial
                                    << strings({"Застроенные участки с высоким уровнем благоустройства",
                                                "Жилая застройка со средним уровнем благоустройства", "Парки и скверы",
                                                "Автомобильные дороги и магистрали",
                                                "Территории общественных центров"});
    QTest::newRow("agricultural, no rows") << rural << QStringList{};
}

void InputFormTest::territoryPickListsItsKinds()
{
    QFETCH(QString, territory);
    QFETCH(QStringList, kinds);

    OpenForm f({QStringLiteral("delete from objects where objtype = '%1'").arg(rural)});
    QComboBox* kindList = f.list(QStringLiteral("sComboBox9"));
    QComboBox* territories = f.list(QStringLiteral("sComboBox8"));
    userPick(territories, territory);
    QCOMPARE(items(kindList), kinds);
    QCOMPARE(kindList->currentIndex(), kinds.isEmpty() ? -1 : 0);
    QCOMPARE(f.form().values().enterpriseKind, kinds.value(0));

    // Picking the same territory again refills the list and returns to its first kind, dropping
    // the third kind picked before.
    if (kinds.size() > 2) {
        userPick(kindList, kinds.at(2));
        userPick(territories, territory);
        QCOMPARE(items(kindList), kinds);
        QCOMPARE(kindList->currentText(), kinds.first());
    }
}

// --- restore -------------------------------------------------------------------------------------

void InputFormTest::restore_data()
{
    QTest::addColumn<QString>("update");       // set-list for the calculation record
    QTest::addColumn<QStringList>("expected"); // control=value, see restore()

    // The record as delivered: height 613 is the full layout, the columns show, the year is 2026
    // and no quarter is picked.
    QTest::newRow("delivered record") << ""
                                      << strings({"sComboBox8=Промышленно-урбанизированные",
                                                  "sComboBox9=Машиностроительное предприятие",
                                                  "sComboBox2=Московская область",
                                                  "sComboBox1=Москва",
                                                  "sEdit1=450",
                                                  "sEdit2=200",
                                                  "sEdit4=0,56",
                                                  "sEdit3=0,71",
                                                  "sEdit5=12,5",
                                                  "sEdit7=3,2",
                                                  "sEdit14=8,4",
                                                  "sEdit11=2500",
                                                  "sEdit6=10",
                                                  "sEdit9=1,2",
                                                  "sEdit10=150",
                                                  "sRadioButton6=1",
                                                  "sCheckBox2=1",
                                                  "sCheckBox6=1",
                                                  "sCheckBox4=0",
                                                  "sCheckBox1=0",
                                                  "sEdit8=",
                                                  "sCheckBox5=0",
                                                  "sEdit15=2026",
                                                  "sComboBox4=<none>",
                                                  "sComboBox6=80",
                                                  "sComboBox7=2",
                                                  "height=613",
                                                  "columns=shown"});
    // Stored volumes show with commas, 0.125 as "0,125", and the form takes the manual height 352.
    QTest::newRow("manual volumes") << "ruch = 1, Vd = 100.5, Vt = 20, Vp = 0.125"
                                    << strings({"sCheckBox1=1", "sEdit8=100,5", "sEdit12=20", "sEdit13=0,125",
                                                "height=352"});
    QTest::newRow("background off, industrial")
        << "phonov_uchet = 0"
        << strings({"sCheckBox6=0", "columns=hidden", "title=Концентрация в поверхностном стоке, мг/л"});
    // The start-up load has hidden the two columns for the record's flags; the form keeps the title.
    QTest::newRow("background off, non-industrial")
        << "phonov_uchet = 0, obj_type = 'Непромышленные', obj_name = 'Парки и скверы'"
        << strings({"sCheckBox6=0", "sComboBox9=Парки и скверы", "columns=hidden",
                    "title=Концентрация  (поливо- моечные воды), мг/л"});
    // Only the lower-case words pick a radio; "MIN" leaves the design's maximum choice.
    QTest::newRow("conc min") << "conc = 'min'" << strings({"sRadioButton5=1", "sRadioButton6=0"});
    QTest::newRow("conc med") << "conc = 'med'" << strings({"sRadioButton7=1", "sRadioButton6=0"});
    QTest::newRow("conc in capitals leaves the design choice")
        << "conc = 'MIN'" << strings({"sRadioButton6=1", "sRadioButton5=0"});
    // Kq 0.71 matches q20 80 and Kt 0.77 zone 4. Kq 0.5 and Kt 0.3 match no table row, so both
    // lists stay unpicked while the edit shows "0,5".
    QTest::newRow("Kq 0.71, Kt 0.77") << "Kq = 0.71, Kt = 0.77" << strings({"sComboBox6=80", "sComboBox7=4"});
    QTest::newRow("Kq 0.5 is no table value")
        << "Kq = 0.5, Kt = 0.3" << strings({"sEdit3=0,5", "sComboBox6=<none>", "sComboBox7=<none>"});
    // A stored year above the bound shows as 2050.
    QTest::newRow("year 2060") << "QYear = 2060" << strings({"sEdit15=2050"});
    // Quarter 0 is no item, so the quarter list stays unpicked, while the year edit is enabled
    // because quarterly is set.
    QTest::newRow("quarter 0") << "Quarterly = 1, quarter = 0"
                               << strings({"sCheckBox5=1", "sComboBox4=<none>", "enabled:sEdit15=1"});
    QTest::newRow("quarter 3") << "Quarterly = 1, quarter = 3, QYear = 2012"
                               << strings({"sComboBox4=3", "sEdit15=2012", "enabled:sComboBox4=1"});
    // Names are matched exactly: a trailing blank, a lower-case first letter or a region that is
    // not picked finds no item, and the dependent lists stay empty.
    QTest::newRow("names that no list holds")
        << "obj_type = 'Промышленно-урбанизированные ', obj_name = 'Нефтебаза', subj = 'московская область', "
           "subj_name = 'Москва'"
        << strings({"sComboBox8=<none>", "sComboBox9=<none>", "items:sComboBox9=0", "sComboBox2=<none>",
                    "sComboBox1=<none>", "items:sComboBox1=0"});
    // A city missing from the region's list: the region's six cities are listed, none is picked.
    QTest::newRow("city of another region")
        << "subj_name = 'Казань'"
        << strings({"sComboBox2=Московская область", "sComboBox1=<none>", "items:sComboBox1=6"});
    // Every field NULL: the lists stay unpicked, the edits empty, the check boxes clear, the year
    // shows 0 and the columns hide, while the radios keep their design choice.
    QTest::newRow("NULL record")
        << "obj_id = NULL, obj_name = NULL, obj_type = NULL, subj_name = NULL, subj = NULL, Hd = NULL, Ht = NULL, "
           "Kt = NULL, Kq = NULL, S = NULL, Sp = NULL, mtv = NULL, vozvrat = NULL, q = NULL, Np = NULL, conc = NULL, "
           "spec_uchet = NULL, phonov_uchet = NULL, Vd = NULL, Vt = NULL, Vp = NULL, V = NULL, q20 = NULL, Kin = NULL, "
           "Pin = NULL, Spall = NULL, Quarterly = NULL, QYear = NULL, quarter = NULL, within_limits = NULL, "
           "ruch = NULL"
        << strings({"sComboBox8=<none>", "sComboBox9=<none>", "sComboBox2=<none>", "sComboBox1=<none>",
                    "sEdit1=",           "sEdit3=",           "sEdit5=",           "sEdit10=",
                    "sEdit9=",           "sRadioButton6=1",   "sCheckBox2=0",      "sCheckBox6=0",
                    "sCheckBox4=0",      "sCheckBox1=0",      "sCheckBox5=0",      "sEdit15=0",
                    "sComboBox4=<none>", "sComboBox6=<none>", "sComboBox7=<none>", "columns=hidden"});
    // Renaming the id leaves no record with id 1: the area is empty, the year shows 0 and no
    // territory is picked.
    QTest::newRow("no calculation record") << "id = 2" << strings({"sEdit5=", "sEdit15=0", "sComboBox8=<none>"});
}

// Expectations: "sEditN=text", "sComboBoxN=text" or "<none>", "sCheckBoxN=1/0", "sRadioButtonN=1/0",
// "enabled:name=1/0", "items:name=count", "height=client height", "columns=shown/hidden" (rain and melt
// concentration columns of the main window), "title=washing concentration column title".
void InputFormTest::restore()
{
    QFETCH(QString, update);
    QFETCH(QStringList, expected);

    QStringList fixture;
    // The data column is the set-list for the record with id 1; an empty one leaves the delivered
    // record as it is.
    if (!update.isEmpty())
        fixture << QStringLiteral("update temp set %1 where id = 1").arg(update);
    OpenForm f(fixture);

    for (const QString& expectation : expected) {
        // Splits at the first '=', so a value may itself hold '='.
        const qsizetype eq = expectation.indexOf(u'=');
        const QString key = expectation.left(eq);
        const QString value = expectation.mid(eq + 1);
        QString actual;
        if (key == u"height") {
            actual = QString::number(f.form().height());
        } else if (key == u"columns") {
            // The rain and melt columns must agree; a mismatch fails here, before one state is
            // reported for both.
            const bool d = f.grid().isColumnVisible(QStringLiteral("TEMP_CONC_D"));
            QCOMPARE(f.grid().isColumnVisible(QStringLiteral("TEMP_CONC_T")), d);
            actual = d ? QStringLiteral("shown") : QStringLiteral("hidden");
        } else if (key == u"title") {
            actual = f.grid().columnTitle(QStringLiteral("TEMP_CONC_P"));
        } else if (key.startsWith(u"enabled:")) {
            actual = f.widget(key.mid(8))->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
        } else if (key.startsWith(u"items:")) {
            actual = QString::number(f.list(key.mid(6))->count());
        } else if (QLineEdit* e = f.edit(key)) {
            actual = e->text();
        } else if (QComboBox* l = f.list(key)) {
            actual = shown(l);
        } else if (auto* b = f.form().findChild<QAbstractButton*>(key)) {
            actual = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            QFAIL(qPrintable(QStringLiteral("no control ") + key));
        }
        QVERIFY2(actual == value, qPrintable(key + QStringLiteral(": ") + actual + QStringLiteral(" != ") + value));
    }
    // Restoring fetches nothing and leaves the calculation state alone.
    QCOMPARE(f.form().state().Kq, 0.0);
    QCOMPARE(f.form().state().q20, 0);
}

void InputFormTest::startupFillsVolumeBoxesAndLeavesTheStateAtZero()
{
    test::AppFixture app;
    const ResultsView& results = app.main().results();
    // The volume boxes hold the stored record's results: 13874,2875 plus 10350 plus 2592 gives
    // 26816,2875.
    QCOMPARE(results.volumeText(ResultsView::Volume::Rain), QStringLiteral("13874,2875"));
    QCOMPARE(results.volumeText(ResultsView::Volume::Melt), QStringLiteral("10350"));
    QCOMPARE(results.volumeText(ResultsView::Volume::Washing), QStringLiteral("2592"));
    QCOMPARE(results.volumeText(ResultsView::Volume::Total), QStringLiteral("26816,2875"));

    TForm2& form = app.program().inputForm();
    QVERIFY(!form.isVisible());
    // Every number of the calculation state starts at zero, while values() already holds the
    // restored texts, such as S "12,5".
    const CalcState& s = form.state();
    for (const double v :
         {s.S, s.Sp, s.Spall, s.Kq, s.Kt, s.Hd, s.Ht, s.Pin, s.Kin, s.mtv, s.q, s.vozvrat, s.Vd, s.Vt, s.Vp, s.V})
        QCOMPARE(v, 0.0);
    QCOMPARE(s.q20, 0);
    QCOMPARE(s.Np, 0);
    QCOMPARE(form.values().S, QStringLiteral("12,5"));
}

void InputFormTest::missingDatabaseShowsBothErrorsAndTheProgramGoesOn()
{
    // A database folder whose file is missing: starting the program shows two errors, the second
    // naming MISSING.FDB, and the main window still appears.
    test::MissingDatabaseFolder folder(QByteArrayLiteral("quillfern"));
    Program program(test::quickStart());
    QCOMPARE(m_recorder.errors.size(), 2);
    QVERIFY(m_recorder.errors.at(1).contains(QStringLiteral("MISSING.FDB")));
    m_recorder.errors.clear();

    TForm1& main = program.mainWindow();
    QVERIFY(main.isVisible());
    // The input form is opened from the main window's speed button, as a user opens it.
    QTest::mouseClick(main.findChild<QToolButton*>(QStringLiteral("sSpeedButton1")), Qt::LeftButton);
    TForm2& form = program.inputForm();
    QTRY_VERIFY(form.isVisible());
    // The form keeps its design state.
    QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("sEdit5"))->text(), QStringLiteral("1"));
    QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("sEdit15"))->text(), QStringLiteral("2011"));
    // With no database, no territory type was restored.
    QCOMPARE(form.values().territoryType, QString());

    // A pick now needs the database: its error is shown and the form stays open.
    userPick(form.findChild<QComboBox*>(QStringLiteral("sComboBox8")), nonIndustrial);
    // QTRY waits until the error from the failed pick has been recorded.
    QTRY_COMPARE(m_recorder.errors.size(), 1);
    QVERIFY(form.isVisible());
    m_recorder.errors.clear();
    form.closeForm();
    QTRY_VERIFY(!form.isVisible());
}

int main(int argc, char* argv[])
{
    // The test builds its own Application and applies the program's style before running, so the
    // form's widgets are measured as the program lays them out.
    Application app(argc, argv);
    style::apply(app);
    InputFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InputFormTest.moc"
