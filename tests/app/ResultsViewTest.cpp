// The results area of the main window after the start-up load: which rows the grid lists and
// in what order, the captions, the columns' widths, and what the grid lets the user do.

#include "widgets/ResultsView.h"

#include "app/Application.h"
#include "app/TForm1.h"
#include "store/Database.h"
#include "store/NumberText.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/TestDatabase.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/Style.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>

using namespace drenolit;

namespace {

// The main window started on a private copy of BASE.FDB, after the fixture statements ran.
class StartedWindow final
{
public:
    // The fixture statements are run by test::AppFixture together with Windows::MainWindow; with
    // no statements the record is used as delivered.
    explicit StartedWindow(const QStringList& fixture = {}) : m_app(fixture, test::AppFixture::Windows::MainWindow) {}
    Q_DISABLE_COPY_MOVE(StartedWindow)

    TForm1& window() const { return m_app.main(); }
    ResultsView& view() const { return window().results(); }
    ResultsGrid& grid() const { return window().results().grid(); }
    QTableView* table() const { return grid().table(); }
    const test::TestDatabase& file() const { return m_app.database(); }

    // Reads the display text of a cell through the model; an index outside the model is invalid
    // and yields an empty string.
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }

private:
    test::AppFixture m_app;
};

// Rows read straight from the tables, apart from the program's statements.
QList<QSqlRecord> tableRows(const test::TestDatabase& file, const QString& sql)
{
    // A separate Database opened on the same copied file through settingsFor, so expected rows do
    // not pass through the program's statements; a failed query calls qFatal, which ends the whole
    // test program, not only the current test.
    Database db(test::settingsFor(file.path()));
    QSqlDatabase connection = db.connection();
    QSqlQuery q(connection);
    if (!q.exec(sql))
        qFatal("query failed: %s", qPrintable(Database::errorText(q.lastError())));
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

// Every concentration row of the object whose name is stored in temp row 1, with its substance
// code and its name from DirWater; the tests filter and sort these rows themselves to build what
// the grid must show.
const QString pollutantsOfRecordedKind = QStringLiteral(
    "select c.phonov, c.subs_id, s.subs_code, d.name, c.massa, c.pds, c.d_massa, c.t_massa, c.p_massa, "
    "c.temp_conc_d, c.temp_conc_t, c.temp_conc_p "
    "from concentration c join objects o on o.obj_id = c.obj_id join substance s on s.subs_id = c.subs_id "
    "join DirWater d on d.code1 = s.subs_code where o.obj_name = (select obj_name from temp where id = 1)");

// Turns a field into the text a grid cell is compared with: NULL gives an empty string, doubles go
// through number::generalText, anything else through toString.
QString fieldText(const QSqlRecord& r, const QString& field)
{
    const QVariant v = r.value(field);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::Double)
        return number::generalText(v.toDouble());
    return v.toString();
}

// %1 sets phonov_uchet and %2 spec_uchet in temp row 1; flagsSql.arg(1).arg(0) gives "update temp
// set phonov_uchet = 1, spec_uchet = 0 where id = 1".
const QString flagsSql = QStringLiteral("update temp set phonov_uchet = %1, spec_uchet = %2 where id = 1");

} // namespace

class ResultsViewTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    ResultsViewTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    void substanceGroupsFollowTheRecordFlags_data();
    void substanceGroupsFollowTheRecordFlags();
    void rowsListGroupThenSubstanceWithTheirFields();
    void title_data();
    void title();
    void territoryLine_data();
    void territoryLine();
    void columnsShareTheWidth_data();
    void columnsShareTheWidth();
    void copySelectAllAndFind();
    void keysMoveTheSelectionThatIsCopied_data();
    void keysMoveTheSelectionThatIsCopied();
    void gridAndVolumeBoxesTakeNoInput();
};

void ResultsViewTest::substanceGroupsFollowTheRecordFlags_data()
{
    QTest::addColumn<QStringList>("fixture");
    // groups lists the phonov values the grid must show: 0 when both flags are valid, plus 1 with
    // the background flag and 2 with the specific flag; concentrationsShown is false only for
    // background 0 with specific 0 or 1.
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<bool>("concentrationsShown");

    QTest::newRow("ordinary only") << QStringList{flagsSql.arg(0).arg(0)} << QList<int>{0} << false;
    QTest::newRow("with background") << QStringList{flagsSql.arg(1).arg(0)} << QList<int>{0, 1} << true;
    QTest::newRow("with specific") << QStringList{flagsSql.arg(0).arg(1)} << QList<int>{0, 2} << false;
    QTest::newRow("with both") << QStringList{flagsSql.arg(1).arg(1)} << QList<int>{0, 1, 2} << true;
    // No row of the table matches: the parameters stay NULL and the columns as designed.
    QTest::newRow("background flag 2") << QStringList{flagsSql.arg(2).arg(0)} << QList<int>{} << true;
    QTest::newRow("specific flag -1") << QStringList{flagsSql.arg(0).arg(-1)} << QList<int>{} << true;
    // Every concentration row of the recorded kind is moved to group 2 while only the background
    // flag is set, so no row qualifies and the grid must stay empty.
    QTest::newRow("kind with specific rows only, not counted")
        << QStringList{flagsSql.arg(1).arg(0),
                       QStringLiteral(
                           "update concentration set phonov = 2 where obj_id = (select obj_id from temp where id = 1)")}
        << QList<int>{} << true;
}

void ResultsViewTest::substanceGroupsFollowTheRecordFlags()
{
    QFETCH(QStringList, fixture);
    QFETCH(QList<int>, groups);
    QFETCH(bool, concentrationsShown);

    StartedWindow w(fixture);

    QList<int> expected;
    // Expected values come from the direct query filtered to the wanted groups and sorted, so the
    // grid must list group 0 first, then 1, then 2; sorting plain ints checks the grouping, not
    // the order within a group.
    for (const QSqlRecord& r : tableRows(w.file(), pollutantsOfRecordedKind)) {
        if (groups.contains(r.value(QStringLiteral("phonov")).toInt()))
            expected << r.value(QStringLiteral("phonov")).toInt();
    }
    std::sort(expected.begin(), expected.end());

    const Statement* shown = w.grid().statement();
    QVERIFY(shown);
    // The grid must show the window's own ADOQuery1, compared by address.
    QCOMPARE(shown, &w.window().ADOQuery1());
    QList<int> actual;
    for (int row = 0; row < shown->rowCount(); ++row)
        actual << shown->text(row, shown->fieldIndex(QStringLiteral("phonov"))).toInt();
    QCOMPARE(actual, expected);
    QCOMPARE(w.table()->model()->rowCount(), static_cast<int>(expected.size()));

    QCOMPARE(w.grid().isColumnVisible(QStringLiteral("TEMP_CONC_D")), concentrationsShown);
    QCOMPARE(w.grid().isColumnVisible(QStringLiteral("TEMP_CONC_T")), concentrationsShown);
    // TEMP_CONC_P is visible in every row of the data, and its title is compared character for
    // character, double space included.
    QVERIFY(w.grid().isColumnVisible(QStringLiteral("TEMP_CONC_P")));
    QCOMPARE(w.grid().columnTitle(QStringLiteral("TEMP_CONC_P")),
             QStringLiteral("Концентрация  (поливо- моечные воды), мг/л"));
}

// Two substances swap their codes, so that the order by subs_id differs from the order by code
// and by name.
void ResultsViewTest::rowsListGroupThenSubstanceWithTheirFields()
{
    // Both flags are set, so all three groups appear; substances 1 and 2 get codes 002 and 001.
    StartedWindow w({flagsSql.arg(1).arg(1),
                     QStringLiteral("update substance set subs_code = case subs_id when 1 then '002' else '001' end "
                                    "where subs_id in (1, 2)")});

    QList<QSqlRecord> expected = tableRows(w.file(), pollutantsOfRecordedKind);
    // Sorting by (phonov, subs_id) gives the order the grid must follow; requiring the first code
    // to be 002 makes sure substance 1 leads, where a sort by code would put 001 first.
    std::sort(expected.begin(), expected.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        const auto key = [](const QSqlRecord& r) {
            return std::pair(r.value(QStringLiteral("phonov")).toInt(), r.value(QStringLiteral("subs_id")).toInt());
        };
        return key(a) < key(b);
    });
    QVERIFY(expected.size() > 2);
    QCOMPARE(fieldText(expected.at(0), QStringLiteral("subs_code")), QStringLiteral("002"));

    // The model's first ten columns hold these fields in this order, hidden ones included.
    const QStringList columns{QStringLiteral("subs_code"),   QStringLiteral("name"),
                              QStringLiteral("massa"),       QStringLiteral("pds"),
                              QStringLiteral("d_massa"),     QStringLiteral("t_massa"),
                              QStringLiteral("p_massa"),     QStringLiteral("temp_conc_d"),
                              QStringLiteral("temp_conc_t"), QStringLiteral("temp_conc_p")};
    QCOMPARE(w.table()->model()->rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < columns.size(); ++column)
            QCOMPARE(w.cell(row, column), fieldText(expected.at(row), columns.at(column)));
        // The vertical header numbers rows from 1.
        QCOMPARE(w.table()->model()->headerData(row, Qt::Vertical).toInt(), row + 1);
    }
}

void ResultsViewTest::title_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("title");

    // Each row's values are spliced into an update of temp row 1: a quarterly record names quarter
    // and year, a NULL quarter leaves a gap two spaces wide, Quarterly 0 or NULL gives the annual
    // title, and 2 leaves the text as designed.
    QTest::newRow("fourth quarter of 2012") << QStringLiteral("Quarterly = 1, quarter = 4, QYear = 2012")
                                            << QStringLiteral("Результаты расчета за 4 квартал 2012 года.");
    QTest::newRow("quarterly without a quarter") << QStringLiteral("Quarterly = 1, quarter = NULL, QYear = 2011")
                                                 << QStringLiteral("Результаты расчета за  квартал 2011 года.");
    QTest::newRow("annual, quarter and year ignored")
        << QStringLiteral("Quarterly = 0, quarter = 2, QYear = 2011") << QStringLiteral("Результаты расчета.");
    QTest::newRow("no flag reads as annual")
        << QStringLiteral("Quarterly = NULL, quarter = 2, QYear = 2011") << QStringLiteral("Результаты расчета.");
    QTest::newRow("flag 2 keeps the design text")
        << QStringLiteral("Quarterly = 2, quarter = 2, QYear = 2011") << QStringLiteral("Результаты");
}

void ResultsViewTest::title()
{
    QFETCH(QString, values);
    QFETCH(QString, title);

    StartedWindow w({QStringLiteral("update temp set %1 where id = 1").arg(values)});
    QCOMPARE(w.view().title(), title);
}

void ResultsViewTest::territoryLine_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("rows");

    // An empty values string runs no statement, leaving the delivered record; rows says whether
    // the grid must list any substances.
    QTest::newRow("delivered record")
        << QString()
        << QStringLiteral("Промышленно-урбанизированные территории. Тип объекта: \"Машиностроительное предприятие\". ")
        << true;
    QTest::newRow("non-industrial")
        << QStringLiteral(
               "obj_type = 'Непромышленные', obj_name = 'Застроенные участки с высоким уровнем благоустройства'")
        << QStringLiteral(
               "Непромышленные территории. Тип объекта: \"Застроенные участки с высоким уровнем благоустройства\". ")
        << true;
    // A calculation without a kind of enterprise stores its key as 0.
    QTest::newRow("empty names") << QStringLiteral("obj_type = '', obj_name = '', obj_id = 0")
                                 << QStringLiteral(" территории. Тип объекта: \"\". ") << false;
    // obj_id keeps its delivered value here, yet the grid must still be empty.
    QTest::newRow("no names") << QStringLiteral("obj_type = NULL, obj_name = NULL")
                              << QStringLiteral(" территории. Тип объекта: \"\". ") << false;
}

void ResultsViewTest::territoryLine()
{
    QFETCH(QString, values);
    QFETCH(QString, line);
    QFETCH(bool, rows);

    StartedWindow w(values.isEmpty() ? QStringList{}
                                     : QStringList{QStringLiteral("update temp set %1 where id = 1").arg(values)});
    QCOMPARE(w.view().territoryLine(), line);
    QCOMPARE(w.table()->model()->rowCount() > 0, rows);
}

void ResultsViewTest::columnsShareTheWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QStringList>("fixture");

    // 956 is the design width; 520 is narrow enough that the minimums may not fit; the second row
    // hides the two background concentration columns by clearing the background flag.
    QTest::newRow("design width, all columns") << 956 << QStringList{flagsSql.arg(1).arg(1)};
    QTest::newRow("design width, concentrations hidden") << 956 << QStringList{flagsSql.arg(0).arg(1)};
    QTest::newRow("wide window") << 1500 << QStringList{flagsSql.arg(1).arg(1)};
    QTest::newRow("narrow window") << 520 << QStringList{flagsSql.arg(1).arg(1)};
}

// The visible columns fill the table's width, none below its minimum and the code column at 40;
// a column given a width keeps it while the others share the rest.
void ResultsViewTest::columnsShareTheWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(QStringList, fixture);

    StartedWindow w(fixture);
    // Only the width changes between rows; the height stays at 506.
    w.window().resize(windowWidth, 506);
    QTableView* table = w.table();
    // resultsColumns holds each column's field, minWidth and maxWidth, indexed like the table's
    // columns; a maxWidth of 0 sets no upper bound.
    const QList<ResultsColumn>& design = resultsColumns();

    const auto visibleWidths = [&] {
        int sum = 0;
        for (int i = 0; i < design.size(); ++i)
            sum += table->isColumnHidden(i) ? 0 : table->columnWidth(i);
        return sum;
    };
    const auto minimums = [&] {
        int sum = 0;
        for (int i = 0; i < design.size(); ++i)
            sum += table->isColumnHidden(i) ? 0 : design.at(i).minWidth;
        return sum;
    };
    // The visible widths must add up to the viewport only when the minimums fit, counting the
    // pinned column at its pinned width: minimums of 600 with a pinned column of minimum 60 set to
    // 120 need 660 pixels. Otherwise only each column's bounds are checked; QTRY lets deferred
    // relayouts finish.
    const auto verifyShare = [&](int pinned, int pinnedWidth) {
        const int room = table->viewport()->width();
        if (minimums() - (pinned >= 0 ? design.at(pinned).minWidth - pinnedWidth : 0) <= room)
            QTRY_COMPARE(visibleWidths(), table->viewport()->width());
        for (int i = 0; i < design.size(); ++i) {
            if (table->isColumnHidden(i))
                continue;
            QVERIFY2(table->columnWidth(i) >= design.at(i).minWidth, qPrintable(design.at(i).field));
            if (design.at(i).maxWidth > 0)
                QVERIFY2(table->columnWidth(i) <= design.at(i).maxWidth, qPrintable(design.at(i).field));
        }
        if (pinned >= 0)
            QCOMPARE(table->columnWidth(pinned), pinnedWidth);
    };

    // Waits until the table is laid out; before that the viewport width is 0.
    QTRY_COMPARE(table->viewport()->width() > 0, true);
    QCOMPARE(table->columnWidth(0), 40);
    verifyShare(-1, 0);

    // The melt column widened as a calculation does when the snow was all removed.
    w.grid().setColumnWidth(QStringLiteral("T_MASSA"), 120);
    // columnOf maps the field name to the column index whose kept width is checked.
    verifyShare(ResultsGrid::columnOf(QStringLiteral("T_MASSA")), 120);

    // Dragging a title's edge: the dragged column stays where it is left.
    table->horizontalHeader()->resizeSection(1, 260);
    verifyShare(1, 260);
}

void ResultsViewTest::copySelectAllAndFind()
{
    // With only the specific flag set, the two background concentration columns are hidden,
    // leaving eight of ten visible.
    StartedWindow w({flagsSql.arg(0).arg(1)});
    QTableView* table = w.table();
    table->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&w.window()));
    const int rows = table->model()->rowCount();
    QVERIFY(rows > 4);

    // Copy: the titles of the eight visible columns, then the chosen rows, tabs between cells.
    table->selectRow(0);
    // Rows 0 and 2 are selected with row 1 left out, so the copy must follow the selection, not a
    // span.
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    // Three lines: the titles and two rows, with no trailing empty line.
    QCOMPARE(lines.size(), 3);
    const QStringList titles = lines.at(0).split(u'\t');
    QCOMPARE(titles.size(), 8);
    QCOMPARE(titles.at(0), QStringLiteral("Код"));
    QCOMPARE(titles.at(6), w.grid().columnTitle(QStringLiteral("P_MASSA")));
    QCOMPARE(titles.at(7), w.grid().columnTitle(QStringLiteral("TEMP_CONC_P")));
    for (int i = 0; i < 2; ++i) {
        const QStringList cells = lines.at(i + 1).split(u'\t');
        QCOMPARE(cells.size(), 8);
        QCOMPARE(cells.at(0), w.cell(i * 2, 0));
        QCOMPARE(cells.at(1), w.cell(i * 2, 1));
        // The eighth copied cell is model column 9, since columns 7 and 8 are hidden.
        QCOMPARE(cells.at(7), w.cell(i * 2, 9));
    }

    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(table->selectionModel()->selectedRows().size(), rows);

    // Find: each press moves to the next row holding the text, wrapping round at the end.
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    auto* find = w.grid().findChild<QDialog*>(QStringLiteral("FindDialog"));
    QVERIFY(find);
    QTRY_VERIFY(find->isVisible());
    auto* text = find->findChild<QLineEdit*>(QStringLiteral("FindText"));
    auto* next = find->findChild<QPushButton*>(QStringLiteral("FindNext"));
    auto* status = find->findChild<QLabel*>(QStringLiteral("FindStatus"));

    // Rows holding 01 in a visible column; there must be at least two and not every row, so both
    // moving on and skipping are seen.
    const QString wanted = QStringLiteral("01");
    QList<int> holding;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            if (!table->isColumnHidden(column) && w.cell(row, column).contains(wanted)) {
                holding << row;
                break;
            }
        }
    }
    QVERIFY(holding.size() >= 2 && holding.size() < rows);
    QTest::keyClicks(text, wanted);
    int current = 0;
    // One press more than there are matches, so the last press wraps round: with matches {1, 4}
    // from row 0 the rows are 1, 4, then 1 again; a match in row 0 itself is reached only after
    // wrapping.
    for (int press = 0; press <= holding.size(); ++press) {
        const auto after = std::find_if(holding.begin(), holding.end(), [current](int row) { return row > current; });
        current = after != holding.end() ? *after : holding.first();
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(table->currentIndex().row(), current);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    }
    // The status text stays empty while matches are found.
    QVERIFY(status->text().isEmpty());

    const int before = table->currentIndex().row();
    text->clear();
    QTest::keyClicks(text, QStringLiteral("zzz"));
    QTest::mouseClick(next, Qt::LeftButton);
    // A text found nowhere leaves the current row where it was and puts a message in the status
    // label.
    QCOMPARE(table->currentIndex().row(), before);
    QVERIFY(!status->text().isEmpty());
}

void ResultsViewTest::keysMoveTheSelectionThatIsCopied_data()
{
    QTest::addColumn<int>("start"); // a row counted from the top, or from the bottom when negative
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // first and last bound the expected selection inclusively, counted like start: with 7 rows, -1
    // is row 6, so Ctrl+Shift+End from row 1 selects rows 1 to 6.
    QTest::newRow("Ctrl+End") << 1 << int(Qt::Key_End) << ctrl << -1 << -1;
    QTest::newRow("Ctrl+Home") << 3 << int(Qt::Key_Home) << ctrl << 0 << 0;
    QTest::newRow("Ctrl+Shift+End") << 1 << int(Qt::Key_End) << ctrlShift << 1 << -1;
    QTest::newRow("Ctrl+Shift+Home") << 3 << int(Qt::Key_Home) << ctrlShift << 0 << 3;
    QTest::newRow("Down") << 1 << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 2 << 2;
    QTest::newRow("Shift+Down") << 1 << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 2;
}

// The row the focus frame lands on is the row selected, and Ctrl+C copies what is selected.
void ResultsViewTest::keysMoveTheSelectionThatIsCopied()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, first);
    QFETCH(int, last);

    StartedWindow w({flagsSql.arg(0).arg(1)});
    QTableView* table = w.table();
    table->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&w.window()));
    const int rows = table->model()->rowCount();
    QVERIFY(rows > 4);
    // Maps a negative row to one counted from the bottom: with 7 rows, -1 gives 6.
    const auto row = [rows](int r) { return r < 0 ? rows + r : r; };

    // Clicking column 1 of the start row makes it current and selected before the key is sent.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row(start), 1)).center());
    QTest::keyClick(table, Qt::Key(key), modifiers);

    QList<int> selected;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        selected << index.row();
    // Sorted so the order in which rows were selected does not matter.
    std::sort(selected.begin(), selected.end());
    QList<int> expected;
    for (int r = row(first); r <= row(last); ++r)
        expected << r;
    QCOMPARE(selected, expected);
    QVERIFY(expected.contains(table->currentIndex().row()));

    // Cleared first so text left by an earlier copy cannot pass the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    // The titles' line, then the selected rows.
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n').mid(1);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i).split(u'\t').at(1), w.cell(expected.at(i), 1));
}

void ResultsViewTest::gridAndVolumeBoxesTakeNoInput()
{
    StartedWindow w;
    QTableView* table = w.table();
    // Clicking cell (1, 1) must select the whole of row 1.
    const QRect cell = table->visualRect(table->model()->index(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 1);

    // A double-click, F2 and typing must open no editor inside the table.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClicks(table, QStringLiteral("1"));
    QVERIFY(table->viewport()->findChildren<QLineEdit*>().isEmpty());

    // sEdit5 is the rain volume box; after a digit and Backspace its text must still be the one
    // set through the view, and the view must report the same text.
    w.view().setVolumeText(ResultsView::Volume::Rain, QStringLiteral("13874,2875"));
    auto* rain = w.window().findChild<QLineEdit*>(QStringLiteral("sEdit5"));
    QVERIFY(rain);
    rain->setFocus();
    QTest::keyClicks(rain, QStringLiteral("9"));
    QTest::keyClick(rain, Qt::Key_Backspace);
    QCOMPARE(rain->text(), QStringLiteral("13874,2875"));
    QCOMPARE(w.view().volumeText(ResultsView::Volume::Rain), QStringLiteral("13874,2875"));
}

int main(int argc, char* argv[])
{
    // The Application must exist before any widget is made, and the program's style is applied so
    // column widths are measured with it; qExec returns the number of failures.
    Application app(argc, argv);
    style::apply(app);
    ResultsViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ResultsViewTest.moc"
