/*
 * Builds and runs the dialog where a runoff calculation's inputs are entered. It covers
 * fixed-position controls, the rules that enable, hide and colour them, and lists filled through
 * the form's own Statement objects. List handlers fire only on user picks, because program picks
 * block signals; check-box handlers fire on every toggle, so setChecked calls from the program
 * rerun the layout rules. Picking a city fills the climate coefficients from the database and
 * moves the q20 and zone lists to match; picking q20 or zone by hand fills Kq or Kt from the
 * tables. OK hands the form to runCalculation, which reads values(). FormCreate and loadValues
 * refill the form from a stored record or from journal values.
 */
#include "input/TForm2.h"

#include "calc/CoefficientTables.h"
#include "calc/Validation.h"
#include "input/CalculationRun.h"
#include "input/KeyPressFilter.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "store/Statement.h"
#include "widgets/FormBuilder.h"
#include "widgets/Handler.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <optional>

namespace drenolit {

namespace {

// The dialog's fixed width; setClientHeight and the button panel both use it.
constexpr int clientWidth = 508;
// Height of the bottom button panel, which always sits at the client height minus this value.
constexpr int buttonBand = 40;
// The form owns one Statement for every id from EnterpriseKinds to Regions inclusive, in enum
// order. statement() finds a Statement by subtracting firstOwnStatement, so every id it serves
// must lie in this range.
constexpr auto firstOwnStatement = StatementId::EnterpriseKinds;
constexpr auto lastOwnStatement = StatementId::Regions;

const QColor white(255, 255, 255);
// The system window colour under which the coefficient edits are reset by a city pick.
const QColor systemWindowColour(255, 255, 255);

// These two texts are compared with the lists' current texts in sCheckBox6Click, so they must
// match the list items exactly.
const QString nonIndustrial = QStringLiteral("Непромышленные");
const QString wellKeptBuiltUp = QStringLiteral("Застроенные участки с высоким уровнем благоустройства");

// A pick made by the program: the item equal to the text, or nothing; no handler runs.
void pick(QComboBox* list, const QString& text)
{
    // With no matching item the index stays -1, which leaves the list with no pick and empty text.
    int found = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == text) {
            found = i;
            break;
        }
    }
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(found);
}

void pickFirst(QComboBox* list)
{
    const QSignalBlocker quiet(list);
    // An empty list gets index -1, which means no pick.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// Appends the first field of every row, in the order of the rows.
void appendRows(QComboBox* list, Statement& statement, const QString& field)
{
    const QSignalBlocker quiet(list);
    const int before = list->currentIndex();
    for (; !statement.eof(); statement.next())
        list->addItem(statement.fieldText(field));
    // Adding to an empty list must not pick anything by itself.
    list->setCurrentIndex(before);
}

// These regions always head the region list; refreshLists adds the database's other regions after
// them.
const QStringList& fixedRegions()
{
    static const QStringList regions{
        QStringLiteral("Ленинградская область"),   QStringLiteral("Московская область"),
        QStringLiteral("Нижегородская область"),   QStringLiteral("Оренбургская область"),
        QStringLiteral("Республика Башкортостан"), QStringLiteral("Республика Татарстан"),
        QStringLiteral("Свердловская область"),    QStringLiteral("Удмуртская Республика")};
    return regions;
}

void clearList(QComboBox* list)
{
    const QSignalBlocker quiet(list);
    list->clear();
}

// The number a control shows when its text is exactly the program's text of that number: the
// coefficient tables are matched by the texts the form shows, not by a looser reading of them.
std::optional<double> shownDecimal(const QString& text)
{
    // A text that parses but is spelled differently from generalText's output gives nothing, so a
    // coefficient list is moved only by a text the table would itself produce.
    const std::optional<double> value = number::parseDecimal(text);
    if (value && number::generalText(*value) == text)
        return value;
    return std::nullopt;
}

std::optional<int> shownInteger(const QString& text)
{
    // The same round-trip test for integers, as used for the q20 and zone list texts.
    const std::optional<int> value = number::parseInteger(text);
    if (value && number::integerText(*value) == text)
        return value;
    return std::nullopt;
}

// Puts `items` in place of the list's items without firing its handlers. The pick stays on its
// text; when that text is gone (renamed or deleted since) the item in its place is picked, or the
// first when the list has become shorter.
void refill(QComboBox* list, const QStringList& items)
{
    // The index and text are read before the list is cleared.
    const int before = list->currentIndex();
    const QString picked = list->currentText();
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    // Example: with [A, B, C] and B picked, new items [A, C] pick C (B is gone, and index 1 still
    // fits). New items [A] pick A (index 1 no longer fits). With no pick before, or no items, the
    // index stays -1.
    int index = before < 0 ? -1 : static_cast<int>(items.indexOf(picked));
    if (before >= 0 && index < 0 && !items.isEmpty())
        index = before < items.size() ? before : 0;
    list->setCurrentIndex(index);
}

// The texts of the first field of every row, in the order of the rows.
QStringList rowTexts(Statement& statement, const QString& field)
{
    // The statement is left at its end; callers reopen it before reading again.
    QStringList texts;
    for (; !statement.eof(); statement.next())
        texts << statement.fieldText(field);
    return texts;
}

} // namespace

// Statements are created first, because restoring reads through them. Controls come next, and
// handlers are connected after the controls exist. FormCreate runs last, because it needs the
// lists, the edits and the statements.
TForm2::TForm2(Database& database, ResultsView& results, QWidget* parent, Creation creation)
    : QDialog(parent), m_database(&database), m_results(&results)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Silvanter. Модуль Дренолит. Ввод исходных данных."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::WindowModal);

    for (int n = static_cast<int>(firstOwnStatement); n <= static_cast<int>(lastOwnStatement); ++n)
        m_statements.push_back(std::make_unique<Statement>(database, static_cast<StatementId>(n)));

    buildControls();
    setClientHeight(fullClientHeight);
    connectHandlers();

    // Only a restoring creation fills the form from the stored record; otherwise the design
    // defaults stay.
    if (creation == Creation::Restore)
        FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::buildControls()
{
    form::useLabelTextColour(this);

    // Territory type and kind of enterprise.
    m_sGroupBox1 = form::addGroup(this, QStringLiteral("sGroupBox1"), {3, 0, 500, 65});
    // Only this group gets its own window colour; the other groups keep the form's palette.
    QPalette pale = m_sGroupBox1->palette();
    pale.setColor(QPalette::Window, QColor(237, 244, 252));
    m_sGroupBox1->setPalette(pale);
    m_sComboBox8 = form::addList(m_sGroupBox1, QStringLiteral("sComboBox8"),
                                 {QStringLiteral("Промышленно-урбанизированные"),
                                  QStringLiteral("Сельскохозяйственные производственного назначения"), nonIndustrial},
                                 126, 9, 366);
    form::addLabel(m_sGroupBox1, QStringLiteral("Тип территории "), 8, 9, m_sComboBox8);
    m_sComboBox9 = form::addList(m_sGroupBox1, QStringLiteral("sComboBox9"), {}, 126, 36, 366);
    form::addLabel(m_sGroupBox1, QStringLiteral("Тип предприятия"), 8, 36, m_sComboBox9);

    // Concentrations and substances.
    m_sGroupBox8 = form::addGroup(this, QStringLiteral("sGroupBox8"), {3, 60, 350, 104});
    auto* heading = form::addLabel(m_sGroupBox8, QStringLiteral("Использовать концентрации:"), 8, 6);
    heading->setFont(style::headingFont());
    heading->adjustSize();
    const QString preferMax = QStringLiteral("Рекомендуется использовать максимальные концентрации ");
    m_sRadioButton6 =
        form::addRadio(m_sGroupBox8, QStringLiteral("sRadioButton6"), QStringLiteral("максимальные"), 8, 26, true);
    m_sRadioButton7 =
        form::addRadio(m_sGroupBox8, QStringLiteral("sRadioButton7"), QStringLiteral("средние"), 126, 26, false);
    m_sRadioButton7->setToolTip(preferMax);
    m_sRadioButton5 =
        form::addRadio(m_sGroupBox8, QStringLiteral("sRadioButton5"), QStringLiteral("минимальные"), 220, 26, false);
    m_sRadioButton5->setToolTip(preferMax);
    m_sCheckBox2 = form::addCheck(m_sGroupBox8, QStringLiteral("sCheckBox2"),
                                  QStringLiteral("Учет специфических веществ"), 8, 46, true);
    m_sCheckBox2->setToolTip(QStringLiteral("Рекомендуется учитывать специфические вещ-ва"));
    m_sCheckBox6 =
        form::addCheck(m_sGroupBox8, QStringLiteral("sCheckBox6"), QStringLiteral("Учет фоновых веществ"), 8, 64, true);
    m_sCheckBox6->setToolTip(QStringLiteral("Рекомендуется учитывать фоновые вещества"));
    m_sCheckBox4 = form::addCheck(m_sGroupBox8, QStringLiteral("sCheckBox4"), QStringLiteral("В пределах разрешения"),
                                  8, 82, false);

    // Quarterly calculation.
    m_sGroupBox3 = form::addGroup(this, QStringLiteral("sGroupBox3"), {354, 60, 150, 104});
    m_sCheckBox5 =
        form::addCheck(m_sGroupBox3, QStringLiteral("sCheckBox5"), QStringLiteral("Квартальный расчет "), 8, 10, false);
    // The year edit starts disabled together with its label and the quarter list, until the
    // quarterly box is ticked.
    m_sEdit15 = form::addEdit(m_sGroupBox3, QStringLiteral("sEdit15"), QStringLiteral("2011"), 78, 40, 65);
    m_yearLabel = form::addLabel(m_sGroupBox3, QStringLiteral("Год:"), 8, 40, m_sEdit15);
    m_sComboBox4 =
        form::addList(m_sGroupBox3, QStringLiteral("sComboBox4"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 78, 70, 65);
    m_quarterLabel = form::addLabel(m_sGroupBox3, QStringLiteral("Квартал:"), 8, 70, m_sComboBox4);
    for (QWidget* w : {static_cast<QWidget*>(m_yearLabel), static_cast<QWidget*>(m_sEdit15),
                       static_cast<QWidget*>(m_quarterLabel), static_cast<QWidget*>(m_sComboBox4)})
        w->setEnabled(false);

    m_sPanel2 = form::addPanel(this, QStringLiteral("sPanel2"), {3, 166, 501, 29});
    m_sCheckBox1 = form::addCheck(m_sPanel2, QStringLiteral("sCheckBox1"), QStringLiteral("Ручной ввод объемов стока"),
                                  8, 5, false);

    // The hand-typed volumes lie beneath the areas, which are created later and so cover them.
    m_sGroupBox2 = form::addGroup(this, QStringLiteral("sGroupBox2"), {3, 193, 499, 106});
    const auto volumeRow = [this](const QString& name, const QString& label, int y) {
        QLineEdit* edit = form::addEdit(m_sGroupBox2, name, QString(), 260, y, 120);
        form::addLabel(m_sGroupBox2, label, 8, y, edit);
        form::addLabel(m_sGroupBox2, QStringLiteral("м3"), 386, y);
        return edit;
    };
    m_sEdit8 = volumeRow(QStringLiteral("sEdit8"), QStringLiteral("Объем стока дождевый вод:"), 14);
    m_sEdit12 = volumeRow(QStringLiteral("sEdit12"), QStringLiteral("Объем стока талых:"), 44);
    m_sEdit13 = volumeRow(QStringLiteral("sEdit13"), QStringLiteral("Объем стока поливомоечных вод:"), 74);
    // Designed pale blue; the show handler makes them white.
    for (QLineEdit* e : {m_sEdit8, m_sEdit12, m_sEdit13})
        form::setBase(e, QColor(237, 245, 255));
    // Covered is not hidden: Tab and typing would still reach the volumes.
    m_sGroupBox2->setVisible(false);

    // This group's geometry overlaps the hand-typed volumes group placed just before it.
    m_sGroupBox4 = form::addGroup(this, QStringLiteral("sGroupBox4"), {3, 190, 501, 133});
    const auto areaRow = [this](const QString& name, const QString& label, const QString& text, int y) {
        QLineEdit* edit = form::addEdit(m_sGroupBox4, name, text, 426, y, 65);
        form::addLabel(m_sGroupBox4, label, 8, y, edit);
        return edit;
    };
    m_sEdit5 =
        areaRow(QStringLiteral("sEdit5"), QStringLiteral("Общая площадь территории, га"), QStringLiteral("1"), 8);
    m_sEdit14 = areaRow(QStringLiteral("sEdit14"), QStringLiteral("Общая площадь водонепраницаемых покрытий, га"),
                        QStringLiteral("1"), 32);
    m_sEdit7 = areaRow(QStringLiteral("sEdit7"),
                       QStringLiteral("Площадь водонепроницаемых покрытий, подвергающихся мокрой уборке, га"),
                       QStringLiteral("1"), 56);
    m_sEdit6 =
        areaRow(QStringLiteral("sEdit6"), QStringLiteral("Отводится через канализацию, %"), QStringLiteral("0"), 80);
    m_sEdit11 = areaRow(QStringLiteral("sEdit11"), QStringLiteral("Масса вывезенного с территории снега, т"),
                        QStringLiteral("0"), 104);

    // Watering.
    m_sGroupBox6 = form::addGroup(this, QStringLiteral("sGroupBox6"), {3, 319, 500, 47});
    m_sEdit9 = form::addEdit(m_sGroupBox6, QStringLiteral("sEdit9"), QStringLiteral("1,2"), 190, 14, 55);
    form::addLabel(m_sGroupBox6, QStringLiteral("Расход воды на одну мойку, л/кв.м"), 8, 14, m_sEdit9);
    m_sEdit10 = form::addEdit(m_sGroupBox6, QStringLiteral("sEdit10"), QStringLiteral("0"), 426, 14, 65);
    form::addLabel(m_sGroupBox6, QStringLiteral("Количество моек в год, шт"), 264, 14, m_sEdit10);

    // Region, city and climate coefficients.
    m_sGroupBox9 = form::addGroup(this, QStringLiteral("sGroupBox9"), {2, 363, 500, 205});
    auto* where = form::addLabel(
        m_sGroupBox9, QStringLiteral("Субъект РФ и город, в котором находится объект природопользования:"), 8, 6);
    where->setFont(style::headingFont());
    where->adjustSize();
    m_sComboBox2 = form::addList(m_sGroupBox9, QStringLiteral("sComboBox2"), fixedRegions(), 8, 28, 261);
    m_sComboBox1 = form::addList(m_sGroupBox9, QStringLiteral("sComboBox1"), {}, 280, 28, 200);

    // The q20 and zone items are the tables' keys written by integerText. That is why pick, given
    // integerText of a looked-up key, finds an exact match.
    QStringList q20Items;
    for (const auto& entry : coefficients::kqByQ20)
        q20Items << number::integerText(entry.q20);
    QStringList zoneItems;
    for (const auto& entry : coefficients::ktByZone)
        zoneItems << number::integerText(entry.zone);

    m_sComboBox6 = form::addList(m_sGroupBox9, QStringLiteral("sComboBox6"), q20Items, 342, 62, 71);
    form::addLabel(
        m_sGroupBox9,
        QStringLiteral("Объем дождевого стока в зависимости от интенсивности\nдождя продолжительностью 20 мин (q20)"),
        8, 56, m_sComboBox6, 32);
    m_sEdit3 = form::addEdit(m_sGroupBox9, QStringLiteral("sEdit3"), QStringLiteral("0"), 438, 62, 55);
    form::addLabel(m_sGroupBox9, QStringLiteral("Kq"), 419, 62, m_sEdit3);

    m_sComboBox7 = form::addList(m_sGroupBox9, QStringLiteral("sComboBox7"), zoneItems, 342, 96, 71);
    form::addLabel(m_sGroupBox9, QStringLiteral("Зона по условиям весеннего стока талых вод"), 8, 96, m_sComboBox7);
    m_sEdit4 = form::addEdit(m_sGroupBox9, QStringLiteral("sEdit4"), QStringLiteral("0"), 438, 96, 55);
    form::addLabel(m_sGroupBox9, QStringLiteral("Kt"), 419, 96, m_sEdit4);

    m_sEdit1 = form::addEdit(m_sGroupBox9, QStringLiteral("sEdit1"), QStringLiteral("0"), 342, 126, 49);
    form::addLabel(m_sGroupBox9, QStringLiteral("Слой осадков за теплый период"), 8, 126, m_sEdit1);
    form::addLabel(m_sGroupBox9, QStringLiteral("мм"), 396, 126);
    m_sEdit2 = form::addEdit(m_sGroupBox9, QStringLiteral("sEdit2"), QStringLiteral("0"), 342, 152, 49);
    form::addLabel(m_sGroupBox9, QStringLiteral("Слой осадков за холодный период"), 8, 152, m_sEdit2);
    form::addLabel(m_sGroupBox9, QStringLiteral("мм"), 396, 152);

    m_sCheckBox3 =
        form::addCheck(m_sGroupBox9, QStringLiteral("sCheckBox3"), QStringLiteral("Автозаполение"), 0, 0, true);
    // The box is moved after creation, when its width is known, so that it ends 10 pixels inside
    // the right edge of the 500-pixel group.
    m_sCheckBox3->move(500 - m_sCheckBox3->width() - 10, 180);

    // The design state is auto-fill: q20, zone and the coefficients are disabled but not read-only.
    for (QWidget* w :
         {static_cast<QWidget*>(m_sComboBox6), static_cast<QWidget*>(m_sComboBox7), static_cast<QWidget*>(m_sEdit3),
          static_cast<QWidget*>(m_sEdit4), static_cast<QWidget*>(m_sEdit1), static_cast<QWidget*>(m_sEdit2)})
        w->setEnabled(false);

    m_sPanel1 =
        form::addPanel(this, QStringLiteral("sPanel1"), {0, fullClientHeight - buttonBand, clientWidth, buttonBand});
    m_sBitBtn1 = form::addButton(m_sPanel1, QStringLiteral("sBitBtn1"), QStringLiteral("OK"), {144, 6, 104, 28});
    m_sButton2 = form::addButton(m_sPanel1, QStringLiteral("sButton2"), QStringLiteral("Закрыть"), {256, 6, 107, 28});
    // Enter in an edit belongs to the edit's key handler, never to a button.
    for (QPushButton* b : {m_sBitBtn1, m_sButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void TForm2::connectHandlers()
{
    // Typing in an area edit or the year edit resets its base colour to white, which clears a
    // validation highlight.
    ui::connectHandler(m_sEdit5, &QLineEdit::textChanged, this, &TForm2::sEdit5Change);
    ui::connectHandler(m_sEdit7, &QLineEdit::textChanged, this, &TForm2::sEdit7Change);
    ui::connectHandler(m_sEdit14, &QLineEdit::textChanged, this, &TForm2::sEdit14Change);
    ui::connectHandler(m_sEdit15, &QLineEdit::textChanged, this, &TForm2::sEdit15Change);

    // A check box set from the program to a different state fires its click handler too.
    ui::connectHandler(m_sCheckBox1, &QCheckBox::toggled, this, &TForm2::sCheckBox1Click);
    ui::connectHandler(m_sCheckBox5, &QCheckBox::toggled, this, &TForm2::sCheckBox5Click);
    ui::connectHandler(m_sCheckBox6, &QCheckBox::toggled, this, &TForm2::sCheckBox6Click);
    ui::connectHandler(m_sCheckBox3, &QCheckBox::toggled, this, &TForm2::sCheckBox3Click);

    // Only the user's picks fire the list handlers; the program picks with signals blocked.
    ui::connectHandler(m_sComboBox8, &QComboBox::activated, this, &TForm2::sComboBox8Select);
    ui::connectHandler(m_sComboBox2, &QComboBox::activated, this, &TForm2::sComboBox2Select);
    ui::connectHandler(m_sComboBox2, &QComboBox::currentTextChanged, this, &TForm2::sComboBox2TextChanged);
    ui::connectHandler(m_sComboBox1, &QComboBox::activated, this, &TForm2::sComboBox1Select);
    ui::connectHandler(m_sComboBox6, &QComboBox::activated, this, &TForm2::sComboBox6Change);
    ui::connectHandler(m_sComboBox7, &QComboBox::activated, this, &TForm2::sComboBox7Change);

    for (QLineEdit* e : {m_sEdit5, m_sEdit14, m_sEdit7, m_sEdit6, m_sEdit11, m_sEdit9, m_sEdit10, m_sEdit1, m_sEdit2,
                         m_sEdit8, m_sEdit12, m_sEdit13})
        new KeyPressFilter(e, &numericFilter);
    new KeyPressFilter(m_sEdit3, [this](QChar& key) { sEdit3KeyPress(key); });
    new KeyPressFilter(m_sEdit4, [this](QChar& key) { sEdit4KeyPress(key); });
    new KeyPressFilter(m_sEdit15, [this](QChar& key) { sEdit15KeyPress(key); });

    ui::connectHandler(m_sBitBtn1, &QPushButton::clicked, this, &TForm2::sBitBtn1Click);
    ui::connectHandler(m_sButton2, &QPushButton::clicked, this, &TForm2::sButton2Click);
}

Statement& TForm2::statement(StatementId id) const
{
    // Example: EnterpriseKinds maps to slot 0, and Regions to the last slot. An id outside the
    // range throws an Error carrying its number rather than indexing past the vector.
    const int index = static_cast<int>(id) - static_cast<int>(firstOwnStatement);
    if (index < 0 || index >= static_cast<int>(m_statements.size()))
        throw Error(QStringLiteral("TForm2: нет оператора №%1").arg(static_cast<int>(id)));
    return *m_statements[static_cast<std::size_t>(index)];
}

// Every control is read whatever its enabled or visible state. The hidden volume edits and the
// disabled year still give their texts, and the calculation decides what to use.
InputValues TForm2::values() const
{
    InputValues v;
    v.territoryType = m_sComboBox8->currentText();
    v.enterpriseKind = m_sComboBox9->currentText();
    v.concMax = m_sRadioButton6->isChecked();
    v.concMed = m_sRadioButton7->isChecked();
    v.concMin = m_sRadioButton5->isChecked();
    v.specific = m_sCheckBox2->isChecked();
    v.background = m_sCheckBox6->isChecked();
    v.withinLimits = m_sCheckBox4->isChecked();
    v.quarterly = m_sCheckBox5->isChecked();
    v.year = m_sEdit15->text();
    v.quarter = m_sComboBox4->currentText();
    v.manualVolumes = m_sCheckBox1->isChecked();
    v.S = m_sEdit5->text();
    v.Spall = m_sEdit14->text();
    v.Sp = m_sEdit7->text();
    v.vozvrat = m_sEdit6->text();
    v.mtv = m_sEdit11->text();
    v.Vd = m_sEdit8->text();
    v.Vt = m_sEdit12->text();
    v.Vp = m_sEdit13->text();
    v.q = m_sEdit9->text();
    v.Np = m_sEdit10->text();
    v.region = m_sComboBox2->currentText();
    v.city = m_sComboBox1->currentText();
    v.q20 = m_sComboBox6->currentText();
    v.zone = m_sComboBox7->currentText();
    v.Kq = m_sEdit3->text();
    v.Kt = m_sEdit4->text();
    v.Hd = m_sEdit1->text();
    v.Ht = m_sEdit2->text();
    v.autoFill = m_sCheckBox3->isChecked();
    return v;
}

QLineEdit* TForm2::editNamed(const QString& name) const
{
    // Lookup is by the object names given in buildControls; an unknown name throws an Error.
    auto* edit = findChild<QLineEdit*>(name);
    if (!edit)
        throw Error(QStringLiteral("TForm2: поле «%1» не найдено").arg(name));
    return edit;
}

void TForm2::setEditColour(const QString& editName, const QColor& colour)
{
    form::setBase(editNamed(editName), colour);
}

QColor TForm2::editColour(const QString& editName) const
{
    // The Active group's Base colour is the one form::setBase and highlight are checked against.
    return editNamed(editName)->palette().color(QPalette::Active, QPalette::Base);
}

void TForm2::highlight(const QString& editName)
{
    setEditColour(editName, highlightColour());
}

void TForm2::closeForm()
{
    // Hiding keeps every value and pick for the next opening; the form is not destroyed.
    hide();
}

void TForm2::showEvent(QShowEvent* event)
{
    // Spontaneous shows, such as a restore from minimized, neither re-centre nor refresh. Only
    // shows made by the program run FormShow.
    if (!event->spontaneous()) {
        // Centred over the main window at every opening.
        QRect frame = frameGeometry();
        // Without a parent, the form keeps its current position.
        if (parentWidget())
            frame.moveCenter(parentWidget()->frameGeometry().center());
        move(frame.topLeft());
        FormShow();
    }
    QDialog::showEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // The close box only hides the form, like "Закрыть".
    sButton2Click();
    event->accept();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // The form has no cancel button: Escape does not close it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the button panel on the bottom edge at the full width.
    m_sPanel1->setGeometry(0, height() - buttonBand, width(), buttonBand);
}

void TForm2::setClientHeight(int height)
{
    // A fixed size stops the user from resizing. The panel moves with the new bottom edge, for
    // example to 0 in manualClientHeight − 40.
    setFixedSize(clientWidth, height);
    m_sPanel1->setGeometry(0, height - buttonBand, clientWidth, buttonBand);
}

// --- layout, enabling and highlight rules ---

void TForm2::FormShow()
{
    // The lists are refreshed first. Then every numeric edit is whitened, which clears the
    // highlights a refused validation left from the previous opening.
    refreshLists();
    for (QLineEdit* e : {m_sEdit7, m_sEdit5, m_sEdit6, m_sEdit11, m_sEdit10, m_sEdit9, m_sEdit3, m_sEdit4, m_sEdit1,
                         m_sEdit2, m_sEdit14, m_sEdit8, m_sEdit12, m_sEdit13})
        form::setBase(e, white);
}

// The reference data may have been changed and saved since the lists were filled: each list is
// filled again as it was (regions, the cities of the region shown, the kinds of the territory type
// shown), keeping its pick. A region found only in the cities' table follows the fixed ones, so
// that cities filed under a new region can be picked. Nothing is recalculated: the coefficients
// stay until a city is picked.
void TForm2::refreshLists()
{
    // Without a connection the lists were never filled from the database (it could not be opened
    // at start): showing the form keeps them as designed and tries no connection.
    if (!m_database->isOpen())
        return;
    // Example: the fixed regions followed by a database region not among them, in the order of its
    // rows. Empty names and repeats of regions already listed are skipped.
    QStringList regions = fixedRegions();
    Statement& stored = statement(StatementId::Regions);
    stored.close();
    stored.open();
    for (const QString& region : rowTexts(stored, QStringLiteral("subj"))) {
        if (!region.isEmpty() && !regions.contains(region))
            regions << region;
    }
    refill(m_sComboBox2, regions);

    // With no region picked, the city list is left as it is; the same holds for the kinds below
    // when no territory type is picked.
    if (m_sComboBox2->currentIndex() >= 0) {
        Statement& cities = openFor(StatementId::Cities, m_sComboBox2->currentText());
        refill(m_sComboBox1, rowTexts(cities, QStringLiteral("subj_name")));
    }
    if (m_sComboBox8->currentIndex() >= 0) {
        Statement& kinds = openFor(StatementId::EnterpriseKinds, m_sComboBox8->currentText());
        refill(m_sComboBox9, rowTexts(kinds, QStringLiteral("obj_name")));
    }
}

void TForm2::sEdit5Change()
{
    form::setBase(m_sEdit5, white);
}

void TForm2::sEdit7Change()
{
    form::setBase(m_sEdit7, white);
}

void TForm2::sEdit14Change()
{
    form::setBase(m_sEdit14, white);
}

void TForm2::sCheckBox1Click()
{
    // Manual volumes hide the area, watering and climate groups and show the volume group; the
    // height switches to match.
    const bool manual = m_sCheckBox1->isChecked();
    m_sGroupBox9->setVisible(!manual);
    m_sGroupBox6->setVisible(!manual);
    m_sGroupBox4->setVisible(!manual);
    m_sGroupBox2->setVisible(manual);
    setClientHeight(manual ? manualClientHeight : fullClientHeight);
}

void TForm2::sCheckBox5Click()
{
    // The year and quarter controls are enabled exactly while the quarterly box is ticked.
    const bool quarterly = m_sCheckBox5->isChecked();
    m_yearLabel->setEnabled(quarterly);
    m_sEdit15->setEnabled(quarterly);
    m_quarterLabel->setEnabled(quarterly);
    m_sComboBox4->setEnabled(quarterly);
}

void TForm2::sCheckBox6Click()
{
    ResultsGrid& grid = m_results->grid();
    if (m_sCheckBox6->isChecked()) {
        // The title of the third column is left as it is.
        grid.setConcentrationColumnsVisible(true);
        return;
    }
    // Unticking hides the concentration columns and retitles the column, but only when the
    // territory type is not nonIndustrial and the kind is not wellKeptBuiltUp. Otherwise the grid
    // is left unchanged.
    if (m_sComboBox8->currentText() != nonIndustrial && m_sComboBox9->currentText() != wellKeptBuiltUp) {
        grid.setConcentrationColumnsVisible(false);
        grid.setColumnTitle(QStringLiteral("TEMP_CONC_P"), QStringLiteral("Концентрация в поверхностном стоке, мг/л"));
    }
}

void TForm2::sCheckBox3Click()
{
    // Switching auto-fill on re-reads the city's coefficients. sComboBox1Select enables the four
    // edits, so disabling them and making them read-only must come after it. Switching it off
    // hands q20, zone and the coefficients to the user and locks region and city.
    const bool autoFill = m_sCheckBox3->isChecked();
    const std::initializer_list<QLineEdit*> coefficientEdits{m_sEdit3, m_sEdit4, m_sEdit1, m_sEdit2};
    if (autoFill) {
        m_sComboBox2->setEnabled(true);
        m_sComboBox1->setEnabled(true);
        sComboBox1Select();
        m_sComboBox6->setEnabled(false);
        m_sComboBox7->setEnabled(false);
        for (QLineEdit* e : coefficientEdits) {
            e->setEnabled(false);
            e->setReadOnly(true);
        }
    } else {
        m_sComboBox2->setEnabled(false);
        m_sComboBox1->setEnabled(false);
        m_sComboBox6->setEnabled(true);
        m_sComboBox7->setEnabled(true);
        for (QLineEdit* e : coefficientEdits) {
            e->setEnabled(true);
            e->setReadOnly(false);
        }
    }
}

void TForm2::sButton2Click()
{
    closeForm();
}

void TForm2::sBitBtn1Click()
{
    // The message box must have been set before OK can be pressed; this is checked only in debug
    // builds.
    Q_ASSERT(m_messageBox);
    runCalculation(*this, *m_messageBox);
}

// --- region, city and climate coefficients ---

void TForm2::fillCities()
{
    // The city list is cleared, filled from the region now shown, and the first city is picked,
    // all without firing the city handler.
    clearList(m_sComboBox1);
    Statement& cities = openFor(StatementId::Cities, m_sComboBox2->currentText());
    appendRows(m_sComboBox1, cities, QStringLiteral("subj_name"));
    pickFirst(m_sComboBox1);
}

void TForm2::sComboBox2Select()
{
    // Clearing the flag turns the change handler already queued by the text change into a no-op,
    // so a user pick fills the cities once and then loads the coefficients.
    m_regionChangePending = false;
    fillCities();
    sComboBox1Select();
}

// The list reports a new text before it reports a pick; the change handler waits to see
// whether a pick follows, so that a pick runs the full select steps once.
void TForm2::sComboBox2TextChanged()
{
    m_regionChangePending = true;
    // Queued, so the call runs after the current event, when a following pick has already cleared
    // the flag. A text change with no pick fills the cities but leaves the coefficients alone.
    QMetaObject::invokeMethod(this, ui::guarded([this] { sComboBox2Change(); }), Qt::QueuedConnection);
}

void TForm2::sComboBox2Change()
{
    if (!m_regionChangePending)
        return;
    m_regionChangePending = false;
    fillCities();
}

Statement& TForm2::openFor(StatementId id, const QString& name)
{
    // The query is reopened with nam bound to the given name, and the caller reads it from its
    // first row.
    Statement& query = statement(id);
    query.close();
    query.setText(QStringLiteral("nam"), name);
    query.open();
    return query;
}

QString TForm2::cityCoefficient(StatementId id, double& number)
{
    // A city is its region and its name: another region may have a city of the same name.
    Statement& query = statement(id);
    query.close();
    query.setText(QStringLiteral("nam"), m_sComboBox1->currentText());
    query.setText(QStringLiteral("sub"), m_sComboBox2->currentText());
    query.open();
    // The first result field is read whatever its name. Its number goes into the referenced state
    // member, and its text goes into the edit.
    const QString field = query.fieldNames().value(0);
    number = query.fieldFloat(field);
    return query.fieldText(field);
}

void TForm2::sComboBox1Select()
{
    for (QLineEdit* e : {m_sEdit3, m_sEdit2, m_sEdit1, m_sEdit4}) {
        // Each coefficient edit is reset in colour and enabled before it is filled;
        // sCheckBox3Click disables them again afterwards when auto-fill is on.
        form::setBase(e, systemWindowColour);
        e->setEnabled(true);
    }
    m_sEdit3->setText(cityCoefficient(StatementId::CityKq, m_state.Kq));
    m_sEdit4->setText(cityCoefficient(StatementId::CityKt, m_state.Kt));
    m_sEdit2->setText(cityCoefficient(StatementId::CityHt, m_state.Ht));
    m_sEdit1->setText(cityCoefficient(StatementId::CityHd, m_state.Hd));
    // The q20 and zone lists follow the new Kq and Kt texts, and they move only when a text
    // round-trips and the table has a match.
    q20FollowsKq(m_sEdit3->text());
    zoneFollowsKt(m_sEdit4->text());
}

void TForm2::q20FollowsKq(const QString& kqText)
{
    if (const auto kq = shownDecimal(kqText))
        if (const auto q20 = coefficients::q20ForKq(*kq))
            pick(m_sComboBox6, number::integerText(*q20));
}

void TForm2::zoneFollowsKt(const QString& ktText)
{
    if (const auto kt = shownDecimal(ktText))
        if (const auto zone = coefficients::zoneForKt(*kt))
            pick(m_sComboBox7, number::integerText(*zone));
}

void TForm2::sComboBox6Change()
{
    // A table key sets both the Kq text and m_state.q20; any other text changes nothing.
    if (const auto q20 = shownInteger(m_sComboBox6->currentText())) {
        if (const auto kq = coefficients::kqForQ20(*q20)) {
            m_sEdit3->setText(number::generalText(*kq));
            m_state.q20 = *q20;
        }
    }
}

void TForm2::sComboBox7Change()
{
    // A table key sets only the Kt text, and no state member changes.
    if (const auto zone = shownInteger(m_sComboBox7->currentText()))
        if (const auto kt = coefficients::ktForZone(*zone))
            m_sEdit4->setText(number::generalText(*kt));
}

void TForm2::sEdit3KeyPress(QChar& key)
{
    numericFilter(key);
    // The text before the key: the list follows one keystroke late.
    q20FollowsKq(m_sEdit3->text());
}

void TForm2::sEdit4KeyPress(QChar& key)
{
    numericFilter(key);
    // Like Kq: the zone list follows the text before this key.
    zoneFollowsKt(m_sEdit4->text());
}

// --- territory type and kind of enterprise ---

void TForm2::sComboBox8Select()
{
    clearList(m_sComboBox9);
    Statement& kinds = openFor(StatementId::EnterpriseKinds, m_sComboBox8->currentText());
    appendRows(m_sComboBox9, kinds, QStringLiteral("obj_name"));
    pickFirst(m_sComboBox9);
}

// --- the year ---

void TForm2::sEdit15KeyPress(QChar& key)
{
    // An empty year is first set to firstYear. A typed digit that passes the filter is then
    // inserted into that text, and a Backspace that passes deletes from it.
    if (m_sEdit15->text().isEmpty())
        m_sEdit15->setText(QString::number(calc::firstYear));
    yearCharacterFilter(key);
}

void TForm2::sEdit15Change()
{
    form::setBase(m_sEdit15, white);
    // setText fires this handler again with a non-empty text.
    if (m_sEdit15->text().isEmpty())
        m_sEdit15->setText(QString::number(calc::firstYear));
    // Any year at or above lastYear is set to lastYear; lower years stay as typed.
    if (number::toInteger(m_sEdit15->text()) >= calc::lastYear)
        m_sEdit15->setText(QString::number(calc::lastYear));
}

// --- restoring from the calculation record ---

void TForm2::loadValues(const InputValues& v)
{
    // Auto-fill first: switching it on fills the coefficients from the city, which the values
    // below then replace with those kept.
    m_sCheckBox3->setChecked(v.autoFill);
    // These toggles run their click handlers, so the layout, height and enabling follow the
    // restored values.
    m_sCheckBox1->setChecked(v.manualVolumes);
    m_sCheckBox5->setChecked(v.quarterly);

    pick(m_sComboBox8, v.territoryType);
    // Kinds are refilled for the restored territory type before the kept kind is picked. A kind
    // that no longer exists leaves no pick; the same holds for the region and city below.
    clearList(m_sComboBox9);
    Statement& kinds = openFor(StatementId::EnterpriseKinds, m_sComboBox8->currentText());
    appendRows(m_sComboBox9, kinds, QStringLiteral("obj_name"));
    pick(m_sComboBox9, v.enterpriseKind);

    pick(m_sComboBox2, v.region);
    clearList(m_sComboBox1);
    Statement& cities = openFor(StatementId::Cities, m_sComboBox2->currentText());
    appendRows(m_sComboBox1, cities, QStringLiteral("subj_name"));
    pick(m_sComboBox1, v.city);

    // When several flags are set, the last one set wins (the medium one), since the three radio
    // buttons share a group box and exclude each other. With none set, the current choice stays.
    if (v.concMax)
        m_sRadioButton6->setChecked(true);
    if (v.concMin)
        m_sRadioButton5->setChecked(true);
    if (v.concMed)
        m_sRadioButton7->setChecked(true);
    m_sCheckBox2->setChecked(v.specific);
    m_sCheckBox6->setChecked(v.background);
    m_sCheckBox4->setChecked(v.withinLimits);

    // Setting the year fires sEdit15Change, so an empty kept year becomes firstYear and a high one
    // is clamped.
    m_sEdit15->setText(v.year);
    pick(m_sComboBox4, v.quarter);
    const std::pair<QLineEdit*, const QString*> edits[] = {
        {m_sEdit5, &v.S},  {m_sEdit14, &v.Spall}, {m_sEdit7, &v.Sp},  {m_sEdit6, &v.vozvrat}, {m_sEdit11, &v.mtv},
        {m_sEdit8, &v.Vd}, {m_sEdit12, &v.Vt},    {m_sEdit13, &v.Vp}, {m_sEdit9, &v.q},       {m_sEdit10, &v.Np},
        {m_sEdit3, &v.Kq}, {m_sEdit4, &v.Kt},     {m_sEdit1, &v.Hd},  {m_sEdit2, &v.Ht}};
    for (const auto& [edit, text] : edits)
        edit->setText(*text);
    // q20 and zone are picked from their kept texts, not derived from Kq and Kt.
    pick(m_sComboBox6, v.q20);
    pick(m_sComboBox7, v.zone);
}

void TForm2::FormCreate()
{
    // Values are read from the record's current row after it is reopened.
    Statement& record = statement(StatementId::LoadRecord);
    const auto text = [&record](const char16_t* field) { return record.fieldText(QString::fromUtf16(field)); };
    const auto integer = [&record](const char16_t* field) { return record.fieldInteger(QString::fromUtf16(field)); };

    record.close();
    record.open();

    // The kind and city lists are appended to without clearing, which relies on their being empty,
    // as they are just after construction.
    pick(m_sComboBox8, text(u"obj_type"));
    Statement& kinds = openFor(StatementId::EnterpriseKinds, m_sComboBox8->currentText());
    appendRows(m_sComboBox9, kinds, QStringLiteral("obj_name"));
    pick(m_sComboBox9, text(u"obj_name"));

    pick(m_sComboBox2, text(u"subj"));
    Statement& cities = openFor(StatementId::Cities, m_sComboBox2->currentText());
    appendRows(m_sComboBox1, cities, QStringLiteral("subj_name"));
    pick(m_sComboBox1, text(u"subj_name"));

    m_sEdit1->setText(text(u"Hd"));
    m_sEdit2->setText(text(u"Ht"));
    m_sEdit4->setText(text(u"Kt"));
    m_sEdit3->setText(text(u"Kq"));
    m_sEdit5->setText(text(u"S"));
    m_sEdit7->setText(text(u"Sp"));
    m_sEdit14->setText(text(u"Spall"));
    m_sEdit11->setText(text(u"mtv"));
    m_sEdit6->setText(text(u"vozvrat"));
    m_sEdit9->setText(text(u"q"));
    m_sEdit10->setText(text(u"Np"));

    // Only "max", "min" and "med" select a button; any other value keeps the design choice of
    // maximum.
    const QString conc = text(u"conc");
    if (conc == QStringLiteral("max"))
        m_sRadioButton6->setChecked(true);
    if (conc == QStringLiteral("min"))
        m_sRadioButton5->setChecked(true);
    if (conc == QStringLiteral("med"))
        m_sRadioButton7->setChecked(true);

    // A flag counts as set only when the stored integer is 1. Ticking the background and manual
    // boxes runs their handlers, which changes the grid columns and the layout.
    m_sCheckBox2->setChecked(integer(u"spec_uchet") == 1);
    m_sCheckBox6->setChecked(integer(u"phonov_uchet") == 1);
    m_sCheckBox4->setChecked(integer(u"within_limits") == 1);
    m_sCheckBox1->setChecked(integer(u"ruch") == 1);
    // The hand-typed volumes are restored only for a manual record.
    if (m_sCheckBox1->isChecked()) {
        m_sEdit8->setText(text(u"Vd"));
        m_sEdit12->setText(text(u"Vt"));
        m_sEdit13->setText(text(u"Vp"));
    }
    m_sCheckBox5->setChecked(integer(u"Quarterly") == 1);
    m_sEdit15->setText(number::integerText(integer(u"QYear")));
    pick(m_sComboBox4, number::integerText(integer(u"quarter")));

    // Unlike loadValues, the q20 and zone lists are derived from the restored Kq and Kt texts.
    q20FollowsKq(m_sEdit3->text());
    zoneFollowsKt(m_sEdit4->text());

    ResultsView& results = *m_results;
    // The results view gets the stored volumes, whether the record was manual or computed; the
    // total comes from the V field.
    results.setVolumeText(ResultsView::Volume::Rain, text(u"Vd"));
    results.setVolumeText(ResultsView::Volume::Melt, text(u"Vt"));
    results.setVolumeText(ResultsView::Volume::Washing, text(u"Vp"));
    results.setVolumeText(ResultsView::Volume::Total, text(u"V"));
}

} // namespace drenolit
