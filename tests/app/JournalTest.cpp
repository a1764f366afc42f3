// The calculation journal through the running program on a private copy of BASE.FDB: what a
// calculation keeps, the list and its filters, an entry's results, report and export made again
// after the reference data changed, loading into the input form, comparing, the label, deleting
// and exporting the list, and its PDF, spreadsheet and charts made again.

#include "PdfText.h"
#include "app/Application.h"
#include "app/CalculationJournal.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TForm10.h"
#include "charts/ChartsWindow.h"
#include "input/TForm2.h"
#include "journal/Inputs.h"
#include "journal/Snapshot.h"
#include "journalwindow/JournalCompareWindow.h"
#include "journalwindow/JournalEntryWindow.h"
#include "journalwindow/JournalLogWindow.h"
#include "journalwindow/JournalModel.h"
#include "journalwindow/JournalWindow.h"
#include "referencewindow/ReferenceWindow.h"
#include "reports/RowSource.h"
#include "store/NumberText.h"
#include "store/Statement.h"
#include "support/AppFixture.h"
#include "support/ReadBack.h"
#include "support/UiRecordingTest.h"
#include "support/UserInput.h"
#include "support/WorkingFolder.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace drenolit;

namespace {

// Reads a whole file; a file that cannot be opened gives an empty array, which is why the tests
// check that an original report is not empty before comparing other files with it.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Resolves a report name under the «Отчеты» folder of whatever directory is current at the call,
// which is where the toolbar buttons and the journal buttons write their files.
QString reportPath(const QString& name)
{
    return QDir::current().filePath(QStringLiteral("Отчеты/") + name);
}

// Owns one test::AppFixture for a test's lifetime and gives the tests short ways to reach the main
// window, the input form, the export window and the journal. The string list goes to the fixture
// unchanged; failedCalculationKeepsNothing passes SQL statements through it. It can be neither
// copied nor moved, since it holds the running program.
class StartedProgram final
{
public:
    explicit StartedProgram(const QStringList& fixture = {}) : m_app(fixture) {}
    Q_DISABLE_COPY_MOVE(StartedProgram)

    TForm1& main() const { return m_app.main(); }
    // The input form and the export window both come from the program object, not from the main
    // window.
    TForm2& form() const { return m_app.program().inputForm(); }
    TForm10& done() const { return m_app.program().exported(); }
    const test::TestDatabase& database() const { return m_app.database(); }

    // Looks up a child of the input form by object name at any depth; the tests use the form's own
    // widget names such as sEdit5 or sCheckBox5.
    template <typename T> T* formChild(const QString& name) const { return form().findChild<T*>(name); }

    // Sets the text directly, without key events, so no editing signal the form may wait for is
    // needed for the value to count.
    void setEdit(const QString& name, const QString& text) const { formChild<QLineEdit>(name)->setText(text); }

    // A calculation with the form's current values, optionally for a quarter.
    void calculate(bool quarterly = false, const QString& quarter = {}, const QString& year = {}) const
    {
        // The quarterly box is set on every call, so a plain call after a quarterly one goes back
        // to an annual calculation.
        formChild<QCheckBox>(QStringLiteral("sCheckBox5"))->setChecked(quarterly);
        // Year and quarter are written only for a quarterly run; an annual run keeps whatever year
        // the form already holds.
        if (quarterly) {
            setEdit(QStringLiteral("sEdit15"), year);
            formChild<QComboBox>(QStringLiteral("sComboBox4"))->setCurrentText(quarter);
        }
        // The form is opened before «OK» is clicked, and the form hiding itself is the sign that
        // the calculation was accepted. A refused run leaves it open, so this helper cannot be
        // used for runs that are expected to fail.
        form().open();
        QTest::mouseClick(formChild<QPushButton>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
        QTRY_VERIFY(!form().isVisible());
    }

    // Clicks a main-window tool button by name and waits for the export window to appear. It is
    // hidden again afterwards so that the next click can wait for it to appear anew.
    void clickToolbar(const QString& button) const
    {
        QTest::mouseClick(main().findChild<QToolButton*>(button), Qt::LeftButton);
        QTRY_VERIFY(done().isVisible());
        done().hide();
    }

    // Opened as the user opens it: the main window's action, from the toolbar button or Ctrl+J.
    JournalWindow* journal() const
    {
        // The window is looked up only among the main window's direct children, so a journal
        // window found deeper in the tree is not taken.
        main().findChild<QAction*>(QStringLiteral("actionJournal"))->trigger();
        return main().findChild<JournalWindow*>(QStringLiteral("JournalWindow"), Qt::FindDirectChildrenOnly);
    }

    // Reads through the main window's own connection. An id with no entry gives a
    // default-constructed Snapshot rather than an error.
    journal::Snapshot entry(int id) const
    {
        QSqlDatabase db = main().database().connection();
        const auto s = journal::read(db, id);
        return s ? *s : journal::Snapshot{};
    }

    // The tests treat index 0 as the newest entry: calculationsAreKeptWithTheirSnapshot checks
    // that ids fall down the list.
    QList<journal::Summary> entries() const
    {
        QSqlDatabase db = main().database().connection();
        return journal::list(db);
    }

private:
    test::AppFixture m_app;
};

// The list is found by its object name, so every helper below works on the same view that the user
// sees.
QTableView* listOf(JournalWindow* w)
{
    return w->findChild<QTableView*>(QStringLiteral("journalView"));
}

// Selects the rows of the list shown at these positions.
void selectRows(JournalWindow* w, const QList<int>& rows)
{
    // The selection is cleared first, so each call replaces it. Selecting the column-0 index with
    // the Rows flag selects the whole row. The positions are the view's positions after any
    // sorting or filtering.
    QTableView* view = listOf(w);
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Selects the entries with these ids.
void selectIds(JournalWindow* w, const QList<int>& ids, const QList<journal::Summary>& newestFirst)
{
    // Maps ids to view positions by their place in newestFirst. This holds only while the view is
    // unfiltered and in the same newest-first order. For example, ids {5} with list ids [7, 6, 5]
    // select row 2.
    QList<int> rows;
    for (int i = 0; i < newestFirst.size(); ++i) {
        if (ids.contains(newestFirst[i].id))
            rows << i;
    }
    selectRows(w, rows);
}

// Finds the push button by object name anywhere beneath w and clicks it with the left button.
void click(QWidget* w, const QString& button)
{
    QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
}

// The program writes decimals with a comma: "33,5" becomes "33.5" and then 33.5. Text that is not
// a number gives 0.
double num(const QString& text)
{
    return QString(text).replace(QChar(u','), QChar(u'.')).toDouble();
}

// Reads a cell's display text, that is, the text the user sees rather than any underlying value.
QString cell(QTableView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// The main grid's cells as it displays them, shown columns only, the title row first.
QList<QStringList> gridCells(const ResultsGrid& grid)
{
    // Row -1 stands for the header, so the returned list starts with the titles.
    const QTableView* table = grid.table();
    const QAbstractItemModel* model = table->model();
    QList<QStringList> cells;
    for (int r = -1; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c) {
            // Hidden columns are skipped, so the width matches what is shown. For example, 10
            // columns with background substances and 8 without them.
            if (!table->isColumnHidden(c))
                row << (r < 0 ? model->headerData(c, Qt::Horizontal).toString() : model->index(r, c).data().toString());
        }
        cells << row;
    }
    return cells;
}

QSet<QString> pdfWords(const QString& path)
{
    // The pattern is built once and shared by every call.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The PDF's text of all pages is split on whitespace into a set, so the order and the
    // repetition of numbers do not matter, only whether each text occurs somewhere.
    QSet<QString> words;
    for (const test::PdfPage& page : test::readPdf(path)) {
        for (const QString& t : page.text.split(blanks, Qt::SkipEmptyParts))
            words.insert(t);
    }
    return words;
}

// The sheets of a workbook as openpyxl reads them.
QJsonObject workbookSheets(const QString& path)
{
    // test::readWorkbook's result keeps the sheets under "cells", keyed by sheet name. Each sheet
    // is an array of rows, and each row is an array of objects with "value" and "type", as the
    // tests below read them.
    return test::readWorkbook(path).value(QStringLiteral("cells")).toObject();
}

QString userName()
{
    // The login name comes from `id -un`, that is, from the account and not from the environment.
    // entryShowsWhoWhenAndItsInputs sets USER to another value and still expects this name.
    QProcess p;
    p.start(QStringLiteral("id"), {QStringLiteral("-un")});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The letters after '&' of the buttons of a window; a caption without one gives an empty letter.
QStringList accelerators(const QWidget* window)
{
    // One letter is added per button, so an empty string marks a button without '&', and a set
    // smaller than the list marks a letter used twice. Letters are lowercased, so "&A" and "&a"
    // count as the same.
    QStringList letters;
    for (const QPushButton* b : window->findChildren<QPushButton*>()) {
        // findChildren is recursive and also reaches buttons of windows parented to this one, such
        // as the entry window under the journal.
        if (b->window() != window)
            continue; // a button of a window opened from this one
        const qsizetype amp = b->text().indexOf(u'&');
        letters << (amp < 0 ? QString() : b->text().mid(amp + 1, 1).toLower());
    }
    return letters;
}

} // namespace

class JournalTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    // The recorder is set up in the FailTheTest mode. Tests that expect an error message check
    // m_recorder.errors and then clear it.
    JournalTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    void calculationsAreKeptWithTheirSnapshot();
    void failedCalculationKeepsNothing_data();
    void failedCalculationKeepsNothing();
    void listFiltersAndSorts();
    void entryShowsItsResults();
    void reportAndExportOfAnEntryMatchTheOriginals();
    void pdfWorkbookAndChartsOfAnEntry_data();
    void pdfWorkbookAndChartsOfAnEntry();
    void loadIntoFormReproducesTheInputs();
    void compareShowsTheDifferences();
    void labelAndDelete();
    void listExport();
    void databaseOfThePreviousVersion();
    void enterKeepsTheEntries();
    void countsAgree_data();
    void countsAgree();
    void loadNamesWhatIsGone_data();
    void loadNamesWhatIsGone();
    void finalEntriesAndTheChangeLog();
    void entryShowsWhoWhenAndItsInputs();
    void batchLineCalculatesTheEntryAgain();
    void comparisonCopiesExportsAndPrints();
    void windowsBehaveAsDesktopWindows();
    void emptyJournalAndSelectionSaySo();
    void pagesStayWhenACalculationIsAdded();
};

void JournalTest::calculationsAreKeptWithTheirSnapshot()
{
    // A fresh program on a private database starts with an empty journal.
    StartedProgram p;
    QVERIFY(p.entries().isEmpty());

    // The first calculation is annual with the form's defaults. Then the area sEdit5 is set to 20,
    // which the snapshot keeps under the input name "S", and a Q2 2024 calculation follows.
    p.calculate();
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("20"));
    p.calculate(true, QStringLiteral("2"), QStringLiteral("2024"));

    const QList<journal::Summary> list = p.entries();
    QCOMPARE(list.size(), 2);
    // Newest first: the later calculation has the larger id.
    QVERIFY(list[0].id > list[1].id);
    // The period text is built from the quarter and the year, for example "2" and "2024" give "2
    // кв. 2024 г.".
    QCOMPARE(list[0].period, QStringLiteral("2 кв. 2024 г."));

    // The newest entry is the calculation on the screen now, so its snapshot must equal what the
    // main window shows.
    const journal::Snapshot s = p.entry(list[0].id);
    const ResultsView& results = p.main().results();
    QCOMPARE(s.title, results.title());
    QCOMPARE(s.territoryLine, results.territoryLine());
    // The total volume is the fourth of the snapshot's volumes, and the list's summary repeats it.
    QCOMPARE(s.volumes[3], results.volumeText(ResultsView::Volume::Total));
    QCOMPARE(list[0].totalVolume, s.volumes[3]);
    QCOMPARE(s.territoryType, QStringLiteral("Промышленно-урбанизированные"));
    QCOMPARE(s.kind, QStringLiteral("Машиностроительное предприятие"));
    QVERIFY(s.quarterly);
    QCOMPARE(s.year, QStringLiteral("2024"));
    QCOMPARE(s.quarter, QStringLiteral("2"));
    QVERIFY(!s.when.isNull());
    QVERIFY(!s.programVersion.isEmpty());
    QVERIFY(!s.dbUser.isEmpty());

    // Every row the main grid shows, field by field as the grid's selection reads it.
    const Statement* shown = results.grid().statement();
    QVERIFY(shown);
    // A snapshot has one result row per row of the grid's statement, and the summary's pollutant
    // count equals that number.
    QCOMPARE(s.results.size(), shown->rowCount());
    QCOMPARE(list[0].pollutants, shown->rowCount());
    for (int row = 0; row < shown->rowCount(); ++row) {
        // Each side is indexed by field name: the snapshot row follows reports::resultFields() and
        // the statement has its own fieldIndex, so the two layouts need not agree in order.
        for (const QString& field : {QStringLiteral("subs_code"), QStringLiteral("massa"), QStringLiteral("PDS"),
                                     QStringLiteral("d_massa"), QStringLiteral("temp_conc_p")}) {
            QCOMPARE(s.results[row][reports::resultFields().indexOf(field)],
                     shown->text(row, shown->fieldIndex(field)));
        }
    }

    // A missing input gives the text "<missing>", so a comparison fails showing that the input was
    // absent rather than empty.
    const auto input = [&s](const QString& key) {
        for (const auto& v : s.inputs) {
            if (v.name == key)
                return v.value;
        }
        return QStringLiteral("<missing>");
    };
    QCOMPARE(input(QStringLiteral("S")), QStringLiteral("20"));
    // The quarterly flag is kept as the word «да», not as a boolean.
    QCOMPARE(input(QStringLiteral("quarterly")), QStringLiteral("да"));
    QVERIFY(!s.coefficients.isEmpty());
    QVERIFY(!s.record.isEmpty());
}

void JournalTest::failedCalculationKeepsNothing_data()
{
    // fault holds SQL handed to the fixture, area is the text for sEdit5, and shown is the error
    // expected on screen. An empty shown means that no error message is expected.
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("shown");
    // An empty area is refused by the form's own validation before anything is written, so no
    // error is recorded.
    QTest::newRow("refused by the validation") << QStringList() << QString() << QString();
    // A trigger on temp raises a database exception on update, so writing the calculation record
    // fails with this text.
    QTest::newRow("the record cannot be written")
        << QStringList{QStringLiteral("CREATE EXCEPTION refused 'Запись расчета отклонена'"),
                       QStringLiteral("CREATE TRIGGER refuse FOR temp BEFORE UPDATE AS BEGIN EXCEPTION refused; END")}
        << QStringLiteral("50") << QStringLiteral("Запись расчета отклонена");
    // The entry is written last: the results and the record written before it go back with it.
    QTest::newRow("the entry cannot be written")
        << QStringList{QStringLiteral("CREATE EXCEPTION refused 'Журнал недоступен'"),
                       QStringLiteral("CREATE TRIGGER refuse FOR journal_result BEFORE INSERT AS BEGIN EXCEPTION "
                                      "refused; END")}
        << QStringLiteral("50") << QStringLiteral("Журнал недоступен");
}

void JournalTest::failedCalculationKeepsNothing()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, area);
    QFETCH(QString, shown);

    StartedProgram p(fault);
    // S from temp together with the summed mass in Concentration act as a fingerprint of the
    // stored calculation. Equal before and after means that whatever the refused run began writing
    // was undone.
    const auto stored = [&p] {
        QSqlQuery q(p.main().database().connection());
        q.exec(QStringLiteral("select S, (select sum(massa) from Concentration) from temp"));
        return q.next() ? q.value(0).toString() + QStringLiteral(" ") + q.value(1).toString() : QString();
    };
    const QString before = stored();
    p.setEdit(QStringLiteral("sEdit5"), area);
    p.form().open();
    // «OK» is clicked directly because calculate() would wait for the form to close, and a refused
    // run keeps it open.
    QTest::mouseClick(p.formChild<QPushButton>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    // Only rows with an expected text wait for exactly one error, which is then cleared so that it
    // does not fail the test.
    if (!shown.isEmpty()) {
        QTRY_COMPARE(m_recorder.errors.size(), 1);
        QVERIFY2(m_recorder.errors[0].contains(shown), qPrintable(m_recorder.errors[0]));
        m_recorder.errors.clear();
    }
    // The form staying open is how the program shows a refused run. No journal entry and an
    // unchanged fingerprint follow.
    QVERIFY(p.form().isVisible());
    QVERIFY(p.entries().isEmpty());
    QCOMPARE(stored(), before);
    // The refused run left the form open, so it is hidden by hand.
    p.form().hide();
}

void JournalTest::listFiltersAndSorts()
{
    StartedProgram p;
    // The annual calculation uses the year already in sEdit15, so its period text is that year
    // followed by " г.".
    const QString annual = p.formChild<QLineEdit>(QStringLiteral("sEdit15"))->text() + QStringLiteral(" г.");
    p.calculate();
    p.calculate(true, QStringLiteral("1"), QStringLiteral("2023"));
    p.calculate(true, QStringLiteral("3"), QStringLiteral("2023"));

    JournalWindow* w = p.journal();
    QTableView* view = listOf(w);
    QCOMPARE(view->model()->rowCount(), 3);
    // Column 5 holds the period; row 0 is the newest calculation.
    QCOMPARE(cell(view, 0, 5), QStringLiteral("3 кв. 2023 г."));
    QCOMPARE(cell(view, 2, 5), annual);

    auto* year = w->findChild<QComboBox*>(QStringLiteral("journalYear"));
    auto* period = w->findChild<QComboBox*>(QStringLiteral("journalPeriod"));
    // Choosing 2023 leaves the two 2023 quarters, and adding "1 кв." leaves one.
    year->setCurrentText(QStringLiteral("2023"));
    QCOMPARE(view->model()->rowCount(), 2);
    period->setCurrentText(QStringLiteral("1 кв."));
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(cell(view, 0, 5), QStringLiteral("1 кв. 2023 г."));
    // Index 0 of each combo shows everything, as the return to 3 rows confirms. The year is reset
    // before "Год" is chosen so that only the period filter applies.
    year->setCurrentIndex(0);
    period->setCurrentText(QStringLiteral("Год"));
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(cell(view, 0, 5), annual);
    period->setCurrentIndex(0);
    QCOMPARE(view->model()->rowCount(), 3);

    auto* text = w->findChild<QLineEdit*>(QStringLiteral("journalFilter"));
    // The text filter ignores case: "3 КВ" matches "3 кв. 2023 г.".
    text->setText(QStringLiteral("3 КВ"));
    QCOMPARE(view->model()->rowCount(), 1);
    // All three entries share the enterprise kind, so its name matches every row.
    text->setText(QStringLiteral("машиностроительное"));
    QCOMPARE(view->model()->rowCount(), 3);
    // A pollutant by its name and by its code, as the entries keep them.
    const journal::Snapshot kept = p.entry(p.entries().front().id);
    // Column 1 of a result row is the pollutant's name, uppercased here to test case, and column 0
    // is its code. All three runs share the same pollutants, so each of them matches.
    text->setText(kept.results.front().at(1).toUpper());
    QCOMPARE(view->model()->rowCount(), 3);
    text->setText(kept.results.front().at(0));
    QCOMPARE(view->model()->rowCount(), 3);
    text->setText(QStringLiteral("нет такого"));
    QCOMPARE(view->model()->rowCount(), 0);
    // With no rows the count label explains the empty result and list export is disabled.
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("journalCount"))->text(),
             QStringLiteral("Нет расчетов, подходящих под условия поиска."));
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("journalExport"))->isEnabled());
    text->clear();

    // Ascending on column 0 puts the oldest entry, the annual one, first.
    view->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(cell(view, 0, 5), annual);
    // Periods sort by year, then the year before its quarters.
    view->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(cell(view, 0, 5), QStringLiteral("1 кв. 2023 г."));
    QCOMPARE(cell(view, 1, 5), QStringLiteral("3 кв. 2023 г."));
    QCOMPARE(cell(view, 2, 5), annual);

    // A calculation made while the journal is open appears in it.
    view->sortByColumn(0, Qt::DescendingOrder);
    p.calculate(true, QStringLiteral("4"), QStringLiteral("2019"));
    // The view takes the new entry without being reopened.
    QCOMPARE(view->model()->rowCount(), 4);
    QCOMPARE(cell(view, 0, 5), QStringLiteral("4 кв. 2019 г."));
    w->close();
}

void JournalTest::entryShowsItsResults()
{
    StartedProgram p;
    p.calculate(true, QStringLiteral("4"), QStringLiteral("2022"));
    const ResultsView& results = p.main().results();

    JournalWindow* w = p.journal();
    selectRows(w, {0});
    click(w, QStringLiteral("journalOpen"));
    // The entry window is a child of the journal window and is found there by name.
    auto* entry = w->findChild<JournalEntryWindow*>(QStringLiteral("JournalEntryWindow"));
    QVERIFY(entry);
    QCOMPARE(entry->findChild<QLabel*>(QStringLiteral("entryTitle"))->text(), results.title());
    QCOMPARE(entry->findChild<QLineEdit*>(QStringLiteral("entryTotal"))->text(),
             results.volumeText(ResultsView::Volume::Total));
    // Entry windows only display a kept calculation: fields are read-only and the table takes no
    // double-click edits.
    QVERIFY(entry->findChild<QLineEdit*>(QStringLiteral("entryRain"))->isReadOnly());

    QTableView* table = entry->findChild<QTableView*>(QStringLiteral("entryResults"));
    QAbstractItemModel* grid = results.grid().table()->model();
    QCOMPARE(table->model()->rowCount(), grid->rowCount());
    // ResultsGrid::columnOf gives a field's column in the main grid. The entry table uses the same
    // column for the mass, while the code is checked in column 0 of the entry table against the
    // grid's own code column.
    const int mass = ResultsGrid::columnOf(QStringLiteral("MASSA"));
    for (int row = 0; row < grid->rowCount(); ++row) {
        QCOMPARE(cell(table, row, 0),
                 grid->index(row, ResultsGrid::columnOf(QStringLiteral("SUBS_CODE"))).data().toString());
        QCOMPARE(cell(table, row, mass), grid->index(row, mass).data().toString());
    }
    QVERIFY(!(table->editTriggers() & QAbstractItemView::DoubleClicked));
    entry->close();
    w->close();
}

void JournalTest::reportAndExportOfAnEntryMatchTheOriginals()
{
    StartedProgram p;
    // These are the names the toolbar gives the RTF report and the XML export of a Q2 2024
    // calculation.
    const QString reportName = QStringLiteral("Отчет дренолит 2кв. 2024г.rtf");
    const QString xmlName = QStringLiteral("Дренолит 2кв. 2024г.xml");
    p.calculate(true, QStringLiteral("2"), QStringLiteral("2024"));
    // sSpeedButton8 writes the report and sSpeedButton2 the XML. Each call waits for the export
    // window.
    p.clickToolbar(QStringLiteral("sSpeedButton8"));
    p.clickToolbar(QStringLiteral("sSpeedButton2"));
    const QByteArray originalReport = fileBytes(reportPath(reportName));
    const QByteArray originalXml = fileBytes(reportPath(xmlName));
    QVERIFY(!originalReport.isEmpty());
    QVERIFY(!originalXml.isEmpty());
    const int kept = p.entries().front().id;
    // Without a label an entry's files carry the moment it was calculated.
    const QString when = p.entries().front().when;
    const QString keptReport =
        reportName.chopped(4) + u' ' + QString(when).replace(u':', u'-') + QStringLiteral(".rtf");
    const QString keptXml = xmlName.chopped(4) + u' ' + QString(when).replace(u':', u'-') + QStringLiteral(".xml");

    // The reference data change, and a new calculation of the same period overwrites the files
    // and the current calculation.
    for (const QString& sql :
         {QStringLiteral("update Concentration set min_conc = min_conc * 3, max_conc = max_conc * 3, "
                         "med_conc = med_conc * 3, d_conc = d_conc * 3, t_conc = t_conc * 3, p_conc = p_conc * 3"),
          QStringLiteral("update subjects set Hd = Hd + 100, Ht = Ht + 50")})
        QCOMPARE(p.database().exec(sql), QString());
    p.calculate(true, QStringLiteral("2"), QStringLiteral("2024"));
    p.clickToolbar(QStringLiteral("sSpeedButton8"));
    p.clickToolbar(QStringLiteral("sSpeedButton2"));
    const QByteArray currentReport = fileBytes(reportPath(reportName));
    const QByteArray currentXml = fileBytes(reportPath(xmlName));
    // The same period's files are overwritten with different contents, proving that the data
    // change reached them.
    QVERIFY(currentReport != originalReport);
    QVERIFY(currentXml != originalXml);

    // The old entry's files take names of their own: the current calculation's stay.
    JournalWindow* w = p.journal();
    selectIds(w, {kept}, p.entries());
    click(w, QStringLiteral("journalReport"));
    click(w, QStringLiteral("journalXml"));
    // The recorder lists saved paths in native form. Exactly these two show that the old entry
    // wrote new names and left the current pair alone.
    QCOMPARE(m_recorder.saved, (QStringList{QDir::toNativeSeparators(reportPath(keptReport)),
                                            QDir::toNativeSeparators(reportPath(keptXml))}));
    // The old entry's report and XML come back byte for byte as first written, although the
    // reference data changed since.
    QCOMPARE(fileBytes(reportPath(keptReport)), originalReport);
    QCOMPARE(fileBytes(reportPath(keptXml)), originalXml);
    QCOMPARE(fileBytes(reportPath(reportName)), currentReport);
    QCOMPARE(fileBytes(reportPath(xmlName)), currentXml);

    // With a label, the label goes into the file names; the characters a name cannot hold do not.
    m_recorder.texts << QStringLiteral("ООО \"Ромашка\", площадка 2/3");
    click(w, QStringLiteral("journalLabel"));
    // The entry is selected again by id after labelling before the next action.
    selectIds(w, {kept}, p.entries());
    click(w, QStringLiteral("journalReport"));
    click(w, QStringLiteral("journalXml"));
    QCOMPARE(fileBytes(reportPath(QStringLiteral("Отчет дренолит 2кв. 2024г ООО _Ромашка_, площадка 2_3.rtf"))),
             originalReport);
    QCOMPARE(fileBytes(reportPath(QStringLiteral("Дренолит 2кв. 2024г ООО _Ромашка_, площадка 2_3.xml"))), originalXml);
    w->close();
}

void JournalTest::pdfWorkbookAndChartsOfAnEntry_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("columns");
    // Without background substances the rain and melt concentration columns are hidden, so 10
    // shown columns drop to 8.
    QTest::newRow("background substances") << true << 10;
    QTest::newRow("no background substances: rain and melt concentrations hidden") << false << 8;
}

void JournalTest::pdfWorkbookAndChartsOfAnEntry()
{
    QFETCH(bool, background);
    QFETCH(int, columns);
    StartedProgram p;
    // sCheckBox6 sets whether background substances are counted; the inputs sheet later shows it
    // as 1 or 0.
    p.formChild<QCheckBox>(QStringLiteral("sCheckBox6"))->setChecked(background);
    p.calculate(true, QStringLiteral("2"), QStringLiteral("2024"));
    const ResultsView& results = p.main().results();
    const QList<QStringList> old = gridCells(results.grid());
    const QString oldRain = results.volumeText(ResultsView::Volume::Rain);
    const QString oldTotal = results.volumeText(ResultsView::Volume::Total);
    // The header row has the expected width, and there is at least one pollutant row.
    QCOMPARE(old.first().size(), columns);
    QVERIFY(old.size() > 1);
    const int kept = p.entries().front().id;

    // Other reference data, another area and a new calculation: nothing of the old one is left
    // outside the journal.
    for (const QString& sql :
         {QStringLiteral("update Concentration set min_conc = min_conc * 3, max_conc = max_conc * 3, "
                         "med_conc = med_conc * 3, d_conc = d_conc * 3, t_conc = t_conc * 3, p_conc = p_conc * 3"),
          QStringLiteral("update subjects set Hd = Hd + 100, Ht = Ht + 50")})
        QCOMPARE(p.database().exec(sql), QString());
    // The area changes to 20, so the inputs sheet can show whether it holds the old record or the
    // current one.
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("20"));
    p.calculate(true, QStringLiteral("2"), QStringLiteral("2024"));
    QVERIFY(gridCells(results.grid()) != old);

    JournalWindow* w = p.journal();
    // The label «Площадка 1» ends up in the PDF and workbook names checked below.
    m_recorder.texts << QStringLiteral("Площадка 1");
    selectIds(w, {kept}, p.entries());
    click(w, QStringLiteral("journalLabel"));
    selectIds(w, {kept}, p.entries());
    click(w, QStringLiteral("journalPdf"));
    click(w, QStringLiteral("journalXlsx"));
    click(w, QStringLiteral("journalCharts"));
    const QString pdf = QStringLiteral("Отчет дренолит 2кв. 2024г Площадка 1.pdf");
    const QString xlsx = QStringLiteral("Дренолит 2кв. 2024г Площадка 1.xlsx");
    // Only the PDF and the workbook report where they were written, so there are exactly two
    // messages; the charts window adds none.
    QCOMPARE(m_recorder.messages.size(), 2);
    QVERIFY2(m_recorder.messages[0].contains(pdf), qPrintable(m_recorder.messages[0]));
    QVERIFY2(m_recorder.messages[1].contains(xlsx), qPrintable(m_recorder.messages[1]));

    // Every number of the old grid is in the PDF.
    const QSet<QString> words = pdfWords(reportPath(pdf));
    QVERIFY(!words.isEmpty());
    // Row 0 holds titles and is skipped. Only texts that parse as decimals are looked up, so names
    // and empty cells need not appear as single words.
    for (qsizetype r = 1; r < old.size(); ++r) {
        for (const QString& text : old.at(r)) {
            if (number::parseDecimal(text))
                QVERIFY2(words.contains(text), qPrintable(QStringLiteral("row %1: %2").arg(r).arg(text)));
        }
    }

    // The workbook's results sheet is the old grid: its columns and titles, its numbers as numbers.
    const QJsonObject book = workbookSheets(reportPath(xlsx));
    const QJsonArray sheet = book.value(QStringLiteral("Результаты")).toArray();
    // The sheet is longer than the grid because volume lines follow the results.
    QVERIFY(sheet.size() > old.size());
    for (qsizetype r = 0; r < old.size(); ++r) {
        const QJsonArray line = sheet.at(r).toArray();
        QCOMPARE(line.size(), columns);
        for (qsizetype c = 0; c < columns; ++c) {
            const QJsonObject cell = line.at(c).toObject();
            const QString& text = old.at(r).at(c);
            // The code and the name are texts: 001 stays 001.
            const std::optional<double> number = r > 0 && c > 1 ? number::parseDecimal(text) : std::nullopt;
            if (number)
                QVERIFY2(cell.value(QStringLiteral("value")).toDouble() == *number &&
                             cell.value(QStringLiteral("type")).toString() != QStringLiteral("str"),
                         qPrintable(QStringLiteral("row %1: %2").arg(r).arg(text)));
            else
                QCOMPARE(cell.value(QStringLiteral("value")).toString(), text);
        }
    }
    // The total line is found by its place after the grid: old.size() + 1 + 4, so 6 grid rows with
    // the header put it at row 11. It holds the caption in column 1 and the figure in column 2.
    const QJsonArray total = sheet.at(old.size() + 1 + 4).toArray();
    QCOMPARE(total.at(1).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Общий объем:"));
    QCOMPARE(total.at(2).toObject().value(QStringLiteral("value")).toDouble(), num(oldTotal));

    // The inputs sheet holds the entry's record, not the current one: the area changed since.
    const auto input = [&book](const QString& caption) {
        for (const QJsonValue& line : book.value(QStringLiteral("Исходные данные")).toArray()) {
            if (line.toArray().at(0).toObject().value(QStringLiteral("value")).toString() == caption)
                return line.toArray().at(1).toObject().value(QStringLiteral("value")).toVariant().toString();
        }
        return QStringLiteral("<missing>");
    };
    QString oldArea;
    // The entry's record keeps the area under "S" in any case of letters; it is the value to
    // expect in the inputs sheet.
    for (const journal::NamedValue& v : p.entry(kept).record) {
        if (v.name.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0)
            oldArea = v.value;
    }
    // The old area must be a number other than 20, or the check below could not tell the old
    // record from the current one.
    QVERIFY(number::parseDecimal(oldArea) && num(oldArea) != 20);
    QCOMPARE(num(input(QStringLiteral("Общая площадь территории S, га"))), num(oldArea));
    QCOMPARE(input(QStringLiteral("Учет фоновых веществ (1 - да, 0 - нет)")),
             background ? QStringLiteral("1") : QStringLiteral("0"));

    // The charts of the old rows and volumes.
    auto* charts = w->findChild<charts::ChartsWindow*>(QStringLiteral("ChartsWindow"));
    QVERIFY(charts);
    QTRY_VERIFY(charts->isVisible());
    // Charts hold one pollutant per grid data row, and the rain volume is the old one, not the
    // current.
    QCOMPARE(charts->data().pollutants.size(), old.size() - 1);
    QCOMPARE(charts->data().rainVolume, num(oldRain));
    const int code = 0;
    // The mass column is found by its title because gridCells drops hidden columns, so the grid's
    // own column numbers would not line up with it.
    const int mass = static_cast<int>(old.first().indexOf(results.grid().columnTitle(QStringLiteral("MASSA"))));
    QVERIFY(mass > 0);
    for (const charts::PollutantMasses& m : charts->data().pollutants) {
        // Each chart pollutant is matched to the old grid row with the same code, skipping the
        // title row, and its total must equal that row's mass.
        const auto row =
            std::find_if(old.begin() + 1, old.end(), [&](const QStringList& r) { return r[code] == m.code; });
        QVERIFY2(row != old.end(), qPrintable(m.code));
        QCOMPARE(m.total, num(row->at(mass)));
    }
    charts->close();
    w->close();
}

void JournalTest::loadIntoFormReproducesTheInputs()
{
    StartedProgram p;
    // Comma decimals are typed as a user would type them. sEdit9 is q and sCheckBox2 is the
    // specific flag, as the loaded values show.
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("33,5"));
    p.setEdit(QStringLiteral("sEdit9"), QStringLiteral("1,7"));
    p.formChild<QCheckBox>(QStringLiteral("sCheckBox2"))->setChecked(true);
    p.calculate(true, QStringLiteral("3"), QStringLiteral("2021"));
    // The form's values right after the calculation are what loading the entry must bring back.
    const InputValues kept = p.form().values();

    // Another territory, other values, another mode.
    auto* territory = p.formChild<QComboBox>(QStringLiteral("sComboBox8"));
    // The last territory, another area and every mode box flipped, so each field the load restores
    // must actually be written.
    territory->setCurrentIndex(territory->count() - 1);
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("1"));
    p.formChild<QCheckBox>(QStringLiteral("sCheckBox2"))->setChecked(false);
    p.formChild<QCheckBox>(QStringLiteral("sCheckBox5"))->setChecked(false);
    p.formChild<QCheckBox>(QStringLiteral("sCheckBox1"))->setChecked(true);

    JournalWindow* w = p.journal();
    selectRows(w, {0});
    // Loading opens the input form filled from the entry.
    click(w, QStringLiteral("journalLoad"));
    QTRY_VERIFY(p.form().isVisible());
    const InputValues loaded = p.form().values();
    QCOMPARE(loaded.territoryType, kept.territoryType);
    QCOMPARE(loaded.enterpriseKind, kept.enterpriseKind);
    // Text fields come back exactly as typed, comma included.
    QCOMPARE(loaded.S, QStringLiteral("33,5"));
    QCOMPARE(loaded.q, QStringLiteral("1,7"));
    QCOMPARE(loaded.specific, true);
    QCOMPARE(loaded.quarterly, true);
    QCOMPARE(loaded.manualVolumes, false);
    QCOMPARE(loaded.year, QStringLiteral("2021"));
    QCOMPARE(loaded.quarter, QStringLiteral("3"));
    QCOMPARE(loaded.region, kept.region);
    QCOMPARE(loaded.city, kept.city);
    QCOMPARE(loaded.Kq, kept.Kq);
    QCOMPARE(loaded.Hd, kept.Hd);
    QCOMPARE(loaded.Spall, kept.Spall);
    QCOMPARE(loaded.conc(), kept.conc());
    QCOMPARE(loaded.autoFill, kept.autoFill);

    // Calculated again as loaded, it gives the same results.
    QTest::mouseClick(p.formChild<QPushButton>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    QTRY_VERIFY(!p.form().isVisible());
    const QList<journal::Summary> list = p.entries();
    QCOMPARE(list.size(), 2);
    // Two entries with identical result rows show the load reproduced every input the results
    // depend on.
    QCOMPARE(p.entry(list[0].id).results, p.entry(list[1].id).results);
    w->close();
}

void JournalTest::compareShowsTheDifferences()
{
    StartedProgram p;
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("10"));
    p.calculate();
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("20"));
    p.calculate();
    const QList<journal::Summary> list = p.entries();
    // list[1] is the older calculation (area 10) and list[0] the newer one (area 20).
    const journal::Snapshot first = p.entry(list[1].id);
    const journal::Snapshot second = p.entry(list[0].id);

    JournalWindow* w = p.journal();
    selectRows(w, {0});
    // Comparing stays disabled with one row selected and is enabled with two.
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("journalCompare"))->isEnabled()); // two are needed
    selectRows(w, {0, 1});
    click(w, QStringLiteral("journalCompare"));
    auto* compare = w->findChild<JournalCompareWindow*>(QStringLiteral("JournalCompareWindow"));
    QVERIFY(compare);

    QTableView* inputs = compare->findChild<QTableView*>(QStringLiteral("compareInputs"));
    // A missing caption gives nullopt, so a renamed row fails differently from a row without a
    // difference.
    const auto differs = [inputs](const QString& caption) -> std::optional<bool> {
        for (int row = 0; row < inputs->model()->rowCount(); ++row) {
            const QModelIndex index = inputs->model()->index(row, 0);
            if (index.data().toString() == caption)
                return index.data(JournalCompareWindow::differsRole).toBool();
        }
        return std::nullopt;
    };
    // Only the area was changed, so territory and city agree, while the area and the total volume
    // that follows from it differ.
    QCOMPARE(differs(QStringLiteral("Общая площадь, га")), std::optional<bool>(true));
    QCOMPARE(differs(QStringLiteral("Тип территории")), std::optional<bool>(false));
    QCOMPARE(differs(QStringLiteral("Город")), std::optional<bool>(false));
    QCOMPARE(differs(QStringLiteral("Общий объем, м3")), std::optional<bool>(true));

    // Per pollutant: А is the earlier calculation, the difference is Б − А.
    QTableView* results = compare->findChild<QTableView*>(QStringLiteral("compareResults"));
    // Rows are matched by position with the first entry's results. Both runs have the same kind
    // and so the same pollutants in the same order.
    QCOMPARE(results->model()->rowCount(), first.results.size());
    bool anyDiffers = false;
    const qsizetype massa = reports::resultFields().indexOf(QStringLiteral("massa"));
    for (int row = 0; row < results->model()->rowCount(); ++row) {
        // Columns: 0 is the code, 2 is А's mass, 3 is Б's mass and 4 is the difference.
        const double a = num(first.results[row][massa]);
        const double b = num(second.results[row][massa]);
        QCOMPARE(cell(results, row, 0), first.results[row][0]);
        QCOMPARE(cell(results, row, 2), first.results[row][massa]);
        QCOMPARE(cell(results, row, 3), second.results[row][massa]);
        // The difference of the figures as shown, without the noise of binary fractions.
        const QString difference = cell(results, row, 4);
        // The allowed error grows with the difference: 2.5 allows 2.5e-9, while anything below 1
        // allows 1e-9.
        QVERIFY2(qAbs(num(difference) - (b - a)) <= 1e-9 * std::max(1.0, qAbs(b - a)), qPrintable(difference));
        // The difference text may be at most one character, for a sign, longer than the longer
        // operand. For example "0,1" and "0,4" allow at most four characters, such as "0,3".
        QVERIFY2(difference.size() <= std::max(first.results[row][massa].size(), second.results[row][massa].size()) + 1,
                 qPrintable(difference));
        // differsRole marks a result cell exactly when the two masses differ.
        QCOMPARE(results->model()->index(row, 4).data(JournalCompareWindow::differsRole).toBool(), a != b);
        anyDiffers = anyDiffers || a != b;
    }
    // At least one mass must change, or the loop above would have checked nothing that differs.
    QVERIFY(anyDiffers);
    compare->close();
    w->close();
}

void JournalTest::labelAndDelete()
{
    StartedProgram p;
    for (int i = 0; i < 3; ++i)
        p.calculate();
    JournalWindow* w = p.journal();
    QTableView* view = listOf(w);

    // Column 1 of the list shows the label of the middle entry.
    selectRows(w, {1});
    m_recorder.texts << QStringLiteral("ООО «Север», площадка 2");
    click(w, QStringLiteral("journalLabel"));
    QCOMPARE(cell(view, 1, 1), QStringLiteral("ООО «Север», площадка 2"));
    // Cancelled: the label stays.
    click(w, QStringLiteral("journalLabel"));
    QCOMPARE(cell(view, 1, 1), QStringLiteral("ООО «Север», площадка 2"));

    selectRows(w, {0, 1});
    // Answering «No» deletes nothing. The question names the count in the plural form for 2.
    m_recorder.answers << ui::Answer::No;
    click(w, QStringLiteral("journalDelete"));
    QCOMPARE(m_recorder.questions.last(),
             QStringLiteral("Удалить из журнала 2 расчета? Восстановить их будет нельзя."));
    QCOMPARE(view->model()->rowCount(), 3);

    // The last of the newest-first list is the oldest entry, row 2, which is not selected.
    const int survivor = p.entries().last().id;
    m_recorder.answers << ui::Answer::Yes;
    click(w, QStringLiteral("journalDelete"));
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(p.entries().size(), 1);
    QCOMPARE(p.entries().front().id, survivor);
    // The rows of the deleted entries went with them.
    QSqlQuery rows(p.main().database().connection());
    // rdb$database has one row, so the two counts come back as one sum. Result or value rows of
    // any entry other than the survivor must be gone.
    QVERIFY(rows.exec(QStringLiteral("select (select count(*) from journal_result where entry_id <> %1) + "
                                     "(select count(*) from journal_value where entry_id <> %1) from rdb$database")
                          .arg(survivor)));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), 0);

    // With one entry selected the question is in the singular, and the default answer offered is
    // «No».
    selectRows(w, {0});
    m_recorder.answers << ui::Answer::Yes;
    click(w, QStringLiteral("journalDelete"));
    QCOMPARE(m_recorder.questions.last(),
             QStringLiteral("Удалить из журнала 1 расчет? Восстановить его будет нельзя."));
    QCOMPARE(m_recorder.defaults.last(), ui::Answer::No);
    QCOMPARE(view->model()->rowCount(), 0);
    w->close();
}

void JournalTest::listExport()
{
    StartedProgram p;
    p.calculate();
    p.calculate(true, QStringLiteral("1"), QStringLiteral("2020"));
    JournalWindow* w = p.journal();
    selectRows(w, {0});
    // The label holds a ';' and quotes, so the CSV must quote the field and double its quotes:
    // «Цех; "А"» is written as «"Цех; ""А"""».
    m_recorder.texts << QStringLiteral("Цех; \"А\"");
    click(w, QStringLiteral("journalLabel"));
    click(w, QStringLiteral("journalExport"));

    const QByteArray csv = fileBytes(reportPath(journalListFileName()));
    // The file starts with the UTF-8 byte order mark, which is skipped before decoding.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    // Lines end with CRLF, and the one after the last line leaves an empty fourth piece.
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4); // title, two entries, the end of the last line
    QVERIFY(lines[0].startsWith(QStringLiteral("Дата и время;Метка;Тип территории;")));
    // The first data line is the labelled newest entry, the Q1 2020 one, so the file keeps the
    // list's order.
    QVERIFY(lines[1].contains(QStringLiteral(";\"Цех; \"\"А\"\"\";Промышленно-урбанизированные;")));
    QVERIFY(lines[1].contains(QStringLiteral(";1 кв. 2020 г.;")));
    w->close();
}

// A BASE.FDB made by the previous version, without the journal: the program upgrades it on
// start, shows its stored calculation as before, and keeps the next calculations.
void JournalTest::databaseOfThePreviousVersion()
{
    // Starts a program from test::quickStart in the current directory and collects the title, the
    // territory line, the total and every grid cell it shows. The program ends when the lambda
    // returns.
    const auto shownAtStart = [] {
        const Program program(test::quickStart());
        const ResultsView& results = program.mainWindow().results();
        QStringList shown{results.title(), results.territoryLine(), results.volumeText(ResultsView::Volume::Total)};
        const QAbstractItemModel* grid = results.grid().table()->model();
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column)
                shown << grid->index(row, column).data().toString();
        }
        return shown;
    };
    QStringList current;
    {
        // The expected screen comes from a freshly built database in its own working folder. The
        // block releases both before the older file is used.
        const test::TestDatabase built;
        const test::WorkingFolder folder(built.dir());
        current = shownAtStart();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BASE.FDB"));
    // The older database's path is fixed at build time. The copy is made writable by the owner so
    // that the program can upgrade it even when the source file is read-only.
    QVERIFY(QFile::copy(QStringLiteral(DRENOLIT_PREVIOUS_DATABASE), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const test::WorkingFolder folder(dir.path());
    // After the upgrade the stored calculation appears as it does with a freshly built database.
    QCOMPARE(shownAtStart(), current);

    Program program(test::quickStart());
    TForm2& form = program.inputForm();
    form.open();
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    QTRY_VERIFY(!form.isVisible());
    QSqlDatabase db = program.mainWindow().database().connection();
    // After the upgrade the journal starts empty, so the one calculation made gives exactly one
    // entry, matching the title now shown.
    const QList<journal::Summary> list = journal::list(db);
    QCOMPARE(list.size(), 1);
    QCOMPARE(journal::read(db, list[0].id)->title, program.mainWindow().results().title());
}

// Enter at the question deletes nothing: «Нет» is the default of the real message box.
void JournalTest::enterKeepsTheEntries()
{
    StartedProgram p;
    p.calculate();
    JournalWindow* w = p.journal();
    selectRows(w, {0});
    QString defaultButton;
    // The handler fires for the next QMessageBox: it records the default button's caption and
    // presses Return on the box.
    test::whenModal<QMessageBox>([&defaultButton](QMessageBox* box) {
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Without the recorder the real message box appears. The recorder is put back at once so later
    // checks and clean-up see it again.
    ui::setRecorder(nullptr);
    click(w, QStringLiteral("journalDelete"));
    ui::setRecorder(&m_recorder);
    // Return chose the default «Нет», so the entry stays in the database and in the list.
    QCOMPARE(defaultButton, QStringLiteral("Нет"));
    QCOMPARE(p.entries().size(), 1);
    QCOMPARE(listOf(w)->model()->rowCount(), 1);
    w->close();
}

void JournalTest::countsAgree_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The rows cover the Russian forms: numbers ending in 1 except 11 take «расчет», those ending
    // in 2 to 4 except 12 to 14 take «расчета», and all others «расчетов». So 21 gives «21 расчет»
    // and 111 «111 расчетов».
    for (const auto& [n, text] : {std::pair{1, "1 расчет"},
                                  {2, "2 расчета"},
                                  {4, "4 расчета"},
                                  {5, "5 расчетов"},
                                  {11, "11 расчетов"},
                                  {14, "14 расчетов"},
                                  {21, "21 расчет"},
                                  {22, "22 расчета"},
                                  {111, "111 расчетов"},
                                  {1001, "1001 расчет"}})
        QTest::newRow(text) << n << QString::fromUtf8(text);
}

void JournalTest::countsAgree()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(calculationsText(count), text);
}

void JournalTest::loadNamesWhatIsGone_data()
{
    QTest::addColumn<QStringList>("changes");
    // %city and %code in the SQL and in the message are replaced by the entry's city and its first
    // pollutant's code. kindLeft tells whether the enterprise kind survives the change.
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("kindLeft");
    const QString kind = QStringLiteral("Машиностроительное предприятие");
    // Renaming the kind leaves no kind under the stored name, so the load cannot restore it and
    // kindLeft is false.
    QTest::newRow("kind renamed") << QStringList{QStringLiteral("update objects set obj_name = 'Машзавод' where "
                                                                "obj_name = '%1'")
                                                     .arg(kind)}
                                  << QStringLiteral("Типа предприятия «%1» больше нет").arg(kind) << false;
    QTest::newRow("city deleted") << QStringList{QStringLiteral("delete from subjects where subj_name = '%city'")}
                                  << QStringLiteral("Города «%city» больше нет") << true;
    QTest::newRow("pollutant renamed") << QStringList{QStringLiteral(
                                              "update DirWater set name = 'Новое имя' where code1 = '%code'")}
                                       << QStringLiteral("теперь называется «Новое имя»") << true;
    QTest::newRow("pollutant deleted from the kind")
        << QStringList{QStringLiteral("delete from Concentration where subs_id = (select subs_id from substance "
                                      "where subs_code = '%code') and obj_id = (select obj_id from objects where "
                                      "obj_name = '%1')")
                           .arg(kind)}
        << QStringLiteral("больше нет у этого типа предприятия") << true;
}

void JournalTest::loadNamesWhatIsGone()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, said);
    QFETCH(bool, kindLeft);

    StartedProgram p;
    p.calculate();
    const journal::Snapshot kept = p.entry(p.entries().front().id);
    // journal::inputFrom turns the kept inputs back into form values, from which the city is
    // taken.
    const QString city = journal::inputFrom(kept.inputs).city;
    const QString code = kept.results.front().at(0);
    // The statement is taken by value because replace changes the string in place.
    for (QString sql : changes)
        QCOMPARE(p.database().exec(sql.replace(QStringLiteral("%city"), city).replace(QStringLiteral("%code"), code)),
                 QString());
    said.replace(QStringLiteral("%city"), city);

    JournalWindow* w = p.journal();
    selectRows(w, {0});
    click(w, QStringLiteral("journalLoad"));
    QTRY_VERIFY(p.form().isVisible());
    // Exactly one message is expected, naming what is gone, and the load still fills the rest of
    // the form.
    QCOMPARE(m_recorder.messages.size(), 1);
    QVERIFY2(m_recorder.messages[0].contains(said), qPrintable(m_recorder.messages[0]));
    const InputValues loaded = p.form().values();
    QCOMPARE(loaded.territoryType, journal::inputFrom(kept.inputs).territoryType);
    QCOMPARE(loaded.S, journal::inputFrom(kept.inputs).S);
    // The enterprise kind is empty exactly when it no longer exists.
    QCOMPARE(loaded.enterpriseKind.isEmpty(), !kindLeft);

    // Without a kind «OK» is refused as any run without one, and nothing replaces the calculation shown.
    const QString title = p.main().results().title();
    QTest::mouseClick(p.formChild<QPushButton>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    if (kindLeft) {
        QTRY_VERIFY(!p.form().isVisible());
        QCOMPARE(p.entries().size(), 2);
    } else {
        // A refused run changes nothing visible, so a short fixed wait precedes the checks that
        // the form is still open and no entry was added.
        QTest::qWait(50);
        QVERIFY(p.form().isVisible());
        QCOMPARE(p.entries().size(), 1);
        QCOMPARE(p.main().results().title(), title);
        auto* box = p.main().findChild<QWidget*>(QStringLiteral("Form8"));
        Q_UNUSED(box);
        // The refused form stays open and is hidden by hand.
        p.form().hide();
    }
    w->close();
}

void JournalTest::finalEntriesAndTheChangeLog()
{
    StartedProgram p;
    p.calculate();
    p.calculate();
    JournalWindow* w = p.journal();
    QTableView* view = listOf(w);
    // The final mark is a checkable button that reflects the selected entry.
    auto* finalButton = w->findChild<QPushButton*>(QStringLiteral("journalFinal"));

    selectRows(w, {0});
    QVERIFY(!finalButton->isChecked());
    QTest::mouseClick(finalButton, Qt::LeftButton);
    // Column 8 of the list shows the final mark.
    QCOMPARE(cell(view, 0, 8), QStringLiteral("окончательный"));
    QVERIFY(finalButton->isChecked());

    // Neither deleted nor relabelled, not even together with another entry.
    selectRows(w, {0, 1});
    m_recorder.answers << ui::Answer::Yes;
    click(w, QStringLiteral("journalDelete"));
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY2(m_recorder.errors[0].contains(QStringLiteral("окончательный")), qPrintable(m_recorder.errors[0]));
    m_recorder.errors.clear();
    QCOMPARE(p.entries().size(), 2);
    selectRows(w, {0});
    m_recorder.texts << QStringLiteral("новая");
    click(w, QStringLiteral("journalLabel"));
    // The queued text was not consumed: the label prompt never appeared, and a message explains
    // why instead.
    QCOMPARE(m_recorder.texts.size(), 1); // not even asked
    QVERIFY(m_recorder.messages.last().contains(QStringLiteral("окончательный")));
    // The unused text is cleared so that it cannot answer a later prompt.
    m_recorder.texts.clear();

    // Unmarked, it goes; the log keeps who did what.
    selectRows(w, {0});
    // Clicking again removes the mark and empties column 8, after which labelling and deleting
    // work.
    QTest::mouseClick(finalButton, Qt::LeftButton);
    QCOMPARE(cell(view, 0, 8), QString());
    m_recorder.texts << QStringLiteral("новая");
    click(w, QStringLiteral("journalLabel"));
    selectRows(w, {0});
    m_recorder.answers << ui::Answer::Yes;
    click(w, QStringLiteral("journalDelete"));
    QCOMPARE(p.entries().size(), 1);

    // The log lists the newest action first: deletion, label, unmark, mark. Column 1 is the system
    // user, column 2 the database user and column 3 the action.
    click(w, QStringLiteral("journalLog"));
    auto* log = w->findChild<JournalLogWindow*>(QStringLiteral("JournalLogWindow"));
    QVERIFY(log);
    QAbstractItemModel* rows = log->findChild<QTableView*>(QStringLiteral("journalLogView"))->model();
    QStringList actions;
    for (int r = 0; r < rows->rowCount(); ++r) {
        actions << rows->index(r, 3).data().toString();
        QCOMPARE(rows->index(r, 1).data().toString(), userName());
        QCOMPARE(rows->index(r, 2).data().toString(), QStringLiteral("SYSDBA"));
    }
    QCOMPARE(actions, (QStringList{QStringLiteral("удален"), QStringLiteral("метка"), QStringLiteral("отметка снята"),
                                   QStringLiteral("отмечен окончательным")}));
    // The deletion row carries the label the entry had when it was deleted, in column 6.
    QCOMPARE(rows->index(0, 6).data().toString(), QStringLiteral("новая"));
    log->close();
    w->close();
}

void JournalTest::entryShowsWhoWhenAndItsInputs()
{
    StartedProgram p;
    // USER holds another name only while the calculation runs. The entry must still show the
    // account name from `id -un` and never this one.
    qputenv("USER", "подставной");
    // One second of margin on each side allows for a stored time that keeps only whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    p.calculate();
    qunsetenv("USER");
    JournalWindow* w = p.journal();
    selectRows(w, {0});
    click(w, QStringLiteral("journalOpen"));
    auto* entry = w->findChild<JournalEntryWindow*>(QStringLiteral("JournalEntryWindow"));
    QVERIFY(entry);
    const QString info = entry->findChild<QLabel*>(QStringLiteral("entryInfo"))->text();
    QVERIFY2(info.contains(QStringLiteral("пользователь системы ") + userName()), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("пользователь базы данных SYSDBA")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("время сервера")), qPrintable(info));
    QVERIFY(!info.contains(QStringLiteral("подставной")));
    // The embedded engine's clock is this computer's.
    const QDateTime when = p.entry(p.entries().front().id).when;
    QVERIFY(when >= before && when <= QDateTime::currentDateTime().addSecs(1));

    QAbstractItemModel* inputs = entry->findChild<QTableView*>(QStringLiteral("entryInputs"))->model();
    QStringList captions;
    for (int r = 0; r < inputs->rowCount(); ++r)
        captions << inputs->index(r, 0).data().toString();
    // The entry's inputs carry readable captions. None of the program's variable names, or the
    // «Автозаполение» caption, may appear.
    for (const QString& caption :
         {QStringLiteral("Общая площадь, га"), QStringLiteral("Тип предприятия"),
          QStringLiteral("Доля водонепроницаемых покрытий, %"), QStringLiteral("Коэффициент Kq в расчете")})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
    const QStringList programNames{QStringLiteral("Pin"), QStringLiteral("Kin"), QStringLiteral("Vd"),
                                   QStringLiteral("Vt"),  QStringLiteral("Vp"),  QStringLiteral("V"),
                                   QStringLiteral("Kq"),  QStringLiteral("Kt"),  QStringLiteral("q20")};
    for (const QString& caption : captions) {
        QVERIFY2(!caption.contains(QStringLiteral("Автозаполение")), qPrintable(caption));
        QVERIFY2(!programNames.contains(caption), qPrintable(caption));
    }
    entry->close();
    w->close();
}

// The line copied from an entry, fed to drenolit-batch, gives the entry's numbers.
void JournalTest::batchLineCalculatesTheEntryAgain()
{
    StartedProgram p;
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("33,5"));
    p.setEdit(QStringLiteral("sEdit9"), QString()); // the form takes an empty q for 0; the batch would take 1,2
    // sCheckBox2 is off so that the batch line carries the same choice.
    p.formChild<QCheckBox>(QStringLiteral("sCheckBox2"))->setChecked(false);
    p.calculate(true, QStringLiteral("3"), QStringLiteral("2021"));
    JournalWindow* w = p.journal();
    selectRows(w, {0});
    // The label has ';' and quotes so that the batch output must quote it, which the line parsing
    // below relies on.
    m_recorder.texts << QStringLiteral("Цех; \"А\"");
    click(w, QStringLiteral("journalLabel"));
    selectRows(w, {0});
    // The batch line goes to the clipboard as a header line followed by the entry's line.
    click(w, QStringLiteral("journalBatchLine"));
    const QString lines = QApplication::clipboard()->text();
    QVERIFY(lines.startsWith(QStringLiteral("case;obj_type;obj_name;")));

    QTemporaryDir dir;
    QFile input(dir.filePath(QStringLiteral("строка.csv")));
    QVERIFY(input.open(QIODevice::WriteOnly));
    input.write(lines.toUtf8());
    input.close();
    QProcess batch;
    // The batch runs in the test's current directory, the same one the program uses.
    batch.setWorkingDirectory(QDir::currentPath());
    batch.start(QStringLiteral(DRENOLIT_BATCH_EXECUTABLE), {QStringLiteral("--quiet"), input.fileName()});
    // The run may take up to a minute. A non-zero exit shows the batch's error output.
    QVERIFY(batch.waitForFinished(60000));
    QVERIFY2(batch.exitCode() == 0, batch.readAllStandardError().constData());
    const QString printed = QString::fromUtf8(batch.readAllStandardOutput());
    // LF or CRLF line ends are both accepted, and blank lines are dropped. A header plus one line
    // per pollutant are expected.
    const QStringList out = printed.split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
    const journal::Snapshot kept = p.entry(p.entries().front().id);
    QVERIFY2(out.size() == kept.results.size() + 1,
             qPrintable(printed + QString::fromUtf8(batch.readAllStandardError())));
    const qsizetype massa = reports::resultFields().indexOf(QStringLiteral("massa"));
    const qsizetype pds = reports::resultFields().indexOf(QStringLiteral("PDS"));
    for (qsizetype r = 0; r < kept.results.size(); ++r) {
        // case;code;name;massa;PDS;...; the label is quoted, so it is taken off first.
        QString line = out[r + 1];
        QVERIFY2(line.startsWith(QStringLiteral("\"Цех; \"\"А\"\"\";")), qPrintable(line));
        // Everything up to the quote and ';' that close the quoted label is cut. For example
        // «"Цех; ""А""";001;…» leaves code, name, mass and PDS as cells 0 to 3.
        const QStringList cells = line.mid(line.indexOf(QStringLiteral("\";")) + 2).split(u';');
        QCOMPARE(cells.value(0), kept.results[r][0]);
        QCOMPARE(cells.value(2), kept.results[r][massa]);
        QCOMPARE(cells.value(3), kept.results[r][pds]);
    }
    w->close();
}

void JournalTest::comparisonCopiesExportsAndPrints()
{
    StartedProgram p;
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("10"));
    p.calculate();
    p.setEdit(QStringLiteral("sEdit5"), QStringLiteral("13,7"));
    p.calculate();
    JournalWindow* w = p.journal();
    selectRows(w, {0, 1});
    click(w, QStringLiteral("journalCompare"));
    auto* compare = w->findChild<JournalCompareWindow*>(QStringLiteral("JournalCompareWindow"));
    QVERIFY(compare);

    // Every line of both tables, not the one cell of the table that has the focus.
    auto* resultsView = compare->findChild<QTableView*>(QStringLiteral("compareResults"));
    // The current cell is a single difference in the results table. Ctrl+C must still copy both
    // tables, not that cell.
    resultsView->setFocus();
    resultsView->setCurrentIndex(resultsView->model()->index(0, 4));
    QTest::keyClick(resultsView, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    const int results = compare->findChild<QTableView*>(QStringLiteral("compareResults"))->model()->rowCount();
    const int inputs = compare->findChild<QTableView*>(QStringLiteral("compareInputs"))->model()->rowCount();
    // Blank lines are dropped by the split, and both tables' rows come with four more lines. For
    // example 5 results and 12 inputs give 21 lines.
    QCOMPARE(copied.size(), 2 + 1 + results + 1 + inputs);
    // Copied cells are tab-separated, and the areas appear as typed: 10 and 13,7.
    QVERIFY(copied.join(u'\n').contains(QStringLiteral("Общая площадь, га\t10\t13,7")));
    for (const QString& line : copied) {
        // Rows captioned «Использовано» and the autofill input are left out of the copy.
        QVERIFY2(!line.contains(QStringLiteral("Использовано")) && !line.contains(QStringLiteral("Автозаполение")),
                 qPrintable(line));
        // Differences are the program's number texts: no run of zeros or nines from binary noise.
        QVERIFY2(!line.contains(QStringLiteral("00000000")) && !line.contains(QStringLiteral("99999999")),
                 qPrintable(line));
    }

    // The workbook as a spreadsheet reads it: the figures are numbers.
    const QString xlsx = QDir::current().filePath(QStringLiteral("сравнение.xlsx"));
    // The queued name answers the save dialog, and its extension decides whether a workbook or a
    // CSV file is written.
    m_recorder.fileNames << xlsx;
    click(compare, QStringLiteral("compareExport"));
    QVERIFY(m_recorder.errors.isEmpty());
    const QJsonArray sheet = workbookSheets(xlsx).value(QStringLiteral("Сравнение")).toArray();
    // The sheet has two more rows than the copied lines: the blank lines between the parts, which
    // the clipboard split dropped.
    QCOMPARE(sheet.size(), copied.size() + 2); // and the two blank lines between the parts
    bool numbers = false;
    for (const QJsonValue& line : sheet) {
        // Column 2 holds the first calculation's figures, and at least one of them must be stored
        // as a number.
        const QJsonObject c = line.toArray().at(2).toObject();
        const QString type = c.value(QStringLiteral("type")).toString();
        numbers = numbers || type == QStringLiteral("float") || type == QStringLiteral("int");
    }
    QVERIFY(numbers);
    const QString csv = QDir::current().filePath(QStringLiteral("сравнение.csv"));
    m_recorder.fileNames << csv;
    click(compare, QStringLiteral("compareExport"));
    // The CSV file separates cells with ';' and keeps the areas in comma form.
    QVERIFY(fileBytes(csv).contains(QStringLiteral("Общая площадь, га;10;13,7").toUtf8()));

    int pages = 0;
    // The handler counts the preview's pages and then rejects the dialog, so nothing is printed.
    // -1 means that no preview widget was found.
    test::whenModal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* dialog) {
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        pages = preview ? preview->pageCount() : -1;
        dialog->reject();
    });
    click(compare, QStringLiteral("comparePrint"));
    QVERIFY(pages >= 1);
    compare->close();
    w->close();
}

void JournalTest::windowsBehaveAsDesktopWindows()
{
    StartedProgram p;
    p.calculate();
    p.calculate();
    JournalWindow* w = p.journal();
    // Waiting until the window is shown makes its screen and geometry valid.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect screen = w->screen()->availableGeometry();

    // Each new window: Alt letters on every button, none twice; Escape closes it.
    selectRows(w, {0});
    click(w, QStringLiteral("journalOpen"));
    click(w, QStringLiteral("journalCharts"));
    click(w, QStringLiteral("journalLog"));
    selectRows(w, {0, 1});
    click(w, QStringLiteral("journalCompare"));
    QList<QWidget*> windows{w};
    for (const QString& name : {QStringLiteral("JournalEntryWindow"), QStringLiteral("ChartsWindow"),
                                QStringLiteral("JournalLogWindow"), QStringLiteral("JournalCompareWindow")}) {
        QWidget* child = w->findChild<QWidget*>(name);
        QVERIFY2(child, qPrintable(name));
        QTRY_VERIFY(child->isVisible());
        windows << child;
    }
    for (QWidget* window : windows) {
        const QStringList letters = accelerators(window);
        // Every button of every window has an Alt letter, and no letter is used twice within a
        // window.
        QVERIFY2(!letters.contains(QString()), qPrintable(window->objectName()));
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        // Every window fits the screen, at this test's 150 % scaling too.
        QVERIFY2(screen.contains(window->frameGeometry()), qPrintable(window->objectName()));
    }
    auto* charts = w->findChild<charts::ChartsWindow*>(QStringLiteral("ChartsWindow"));
    const QString kind = p.entry(p.entries().front().id).kind;
    // The last calculation is annual, so the chart titles name the kind and «за год».
    QVERIFY2(charts->massChart()->title().contains(kind), qPrintable(charts->massChart()->title()));
    QVERIFY(charts->massChart()->title().contains(QStringLiteral("за год")));
    QVERIFY(charts->volumeChart()->title().contains(kind));
    for (QWidget* window : windows.mid(1)) {
        // QPointer becomes null if Escape destroys the window, so a window that was either
        // destroyed or hidden passes.
        const QPointer<QWidget> alive(window);
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY2(!alive || !alive->isVisible(), qPrintable(window->objectName()));
    }

    // The journal comes back where and as large as it was left.
    w->resize(700, 380);
    w->move(screen.topLeft() + QPoint(20, 30));
    const QRect left = w->geometry();
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    delete w;
    JournalWindow* again = p.journal();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QCOMPARE(again->size(), left.size());
    again->close();

    // The reference window asks about unsaved edits before Escape closes it.
    p.main().findChild<QAction*>(QStringLiteral("actionReference"))->trigger();
    auto* reference = p.main().findChild<ReferenceWindow*>();
    QVERIFY(reference);
    QTRY_VERIFY(reference->isVisible());
    QVERIFY(!accelerators(reference).contains(QString()));
    auto* cities = reference->findChild<QTableView*>(QStringLiteral("citiesView"));
    // Column 2 of the first city is edited through the model, which marks the reference window as
    // having unsaved edits.
    const QModelIndex hd = cities->model()->index(0, 2);
    QVERIFY(cities->model()->setData(hd, QStringLiteral("500"), Qt::EditRole));
    QVERIFY(reference->hasUnsavedEdits());
    QTest::keyClick(reference, Qt::Key_Escape); // no answer given: «Отмена», the window stays
    QCOMPARE(m_recorder.questions.last(), QStringLiteral("Справочники изменены. Сохранить изменения?"));
    QVERIFY(reference->isVisible());
    // «No» discards the edits: the window closes and no unsaved edits remain.
    m_recorder.answers << ui::Answer::No;
    QTest::keyClick(reference, Qt::Key_Escape);
    QTRY_VERIFY(!reference->isVisible());
    QVERIFY(!reference->hasUnsavedEdits());
}

void JournalTest::emptyJournalAndSelectionSaySo()
{
    StartedProgram p;
    JournalWindow* w = p.journal();
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("journalCount"))->text(),
             QStringLiteral("Журнал пуст: здесь появится каждый расчет, сделанный кнопкой «OK» формы ввода."));
    const QStringList acting{
        QStringLiteral("journalOpen"),  QStringLiteral("journalReport"),    QStringLiteral("journalXml"),
        QStringLiteral("journalPdf"),   QStringLiteral("journalXlsx"),      QStringLiteral("journalCharts"),
        QStringLiteral("journalLoad"),  QStringLiteral("journalBatchLine"), QStringLiteral("journalCompare"),
        QStringLiteral("journalLabel"), QStringLiteral("journalFinal"),     QStringLiteral("journalDelete"),
        QStringLiteral("journalExport")};
    // With no entries every action button is disabled, including list export.
    for (const QString& name : acting)
        QVERIFY2(!w->findChild<QPushButton*>(name)->isEnabled(), qPrintable(name));

    p.calculate();
    QCOMPARE(listOf(w)->model()->rowCount(), 1);
    // After a calculation, the hint asks for a selection. Export needs only rows, opening needs a
    // selected row, and comparing needs two.
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("journalHint"))->text().startsWith(QStringLiteral("Выделите")));
    QVERIFY(w->findChild<QPushButton*>(QStringLiteral("journalExport"))->isEnabled());
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("journalOpen"))->isEnabled());
    selectRows(w, {0});
    QVERIFY(w->findChild<QPushButton*>(QStringLiteral("journalOpen"))->isEnabled());
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("journalCompare"))->isEnabled());
    w->close();
}

// A long journal is read a page at a time; a calculation adds its one row to what was read.
void JournalTest::pagesStayWhenACalculationIsAdded()
{
    StartedProgram p;
    p.calculate();
    const int first = p.entries().front().id;
    // The block inserts 449 copies of the first entry's journal row with new ids from journal_seq,
    // labelled «копия» and a number, and not marked final. Together with the original there are
    // 450 entries. Only the journal rows are copied.
    QCOMPARE(
        p.database().exec(
            QStringLiteral(
                "execute block as declare i integer = 0; declare n integer; begin while (i < 449) do begin "
                "n = next value for journal_seq; "
                "insert into journal (id, created, label, territory_type, obj_name, place, quarterly, qyear, "
                "quarter, period, ruch, v, pollutants, search_text, final_mark) select :n, created, 'копия ' || :i, "
                "territory_type, obj_name, place, quarterly, qyear, quarter, period, ruch, v, pollutants, "
                "search_text || ' копия ' || :i, 0 from journal where id = %1; i = i + 1; end end")
                .arg(first)),
        QString());
    JournalWindow* w = p.journal();
    QTableView* view = listOf(w);
    // Only the first page is read when the window opens.
    QCOMPARE(view->model()->rowCount(), JournalModel::pageSize);
    // fetchMore is called until nothing is left, reading all 450 rows.
    while (view->model()->canFetchMore({}))
        view->model()->fetchMore({});
    QCOMPARE(view->model()->rowCount(), 450);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("journalCount"))->text(), QStringLiteral("Показано: 450 расчетов"));

    p.calculate();
    // A new calculation adds one row to what was read instead of reading the pages again. The new
    // entry at row 0 and the original at row 450 are the only rows without a label.
    QCOMPARE(view->model()->rowCount(), 451);
    QCOMPARE(cell(view, 0, 1), QString());
    QCOMPARE(cell(view, 450, 1), QString()); // the first entry is still the last row read
    w->close();
}

// The program's application object: what a handler throws is shown as the program shows it.
int main(int argc, char** argv)
{
    // A desktop at 150 %, and the windows' places kept apart from the user's own.
    // A 1920 × 1080 screen at 150 % is 1280 × 720 for the windows.
    qputenv("QT_SCALE_FACTOR", "1.5");
    // Saved window places go to a temporary configuration folder that is removed when the test
    // ends.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    // Only on the offscreen platform is a 1920 × 1080 screen described in a file and the platform
    // pointed at it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open(QIODevice::WriteOnly)) {
        screens.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    // The program's own application class is used, so what a handler throws reaches the user as it
    // would in the program.
    Application app(argc, argv);
    JournalTest test;
    // The command-line arguments go to QTest, so its options select tests and output as usual.
    return QTest::qExec(&test, argc, argv);
}
#include "JournalTest.moc"
