// The summary through the running program on a private copy of BASE.FDB: quarterly calculations
// and sites added up from the journal, checked against the entries' own numbers; refusals; a
// summary kept, reopened after its entries went, renamed and deleted; the journal's marks; its
// PDF, workbook and CSV read back by pdftotext and openpyxl.

#include "summarywindow/SummaryWindow.h"

#include "PdfText.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "input/TForm2.h"
#include "journal/Snapshot.h"
#include "journalwindow/JournalWindow.h"
#include "reports/RowSource.h"
#include "store/NumberText.h"
#include "summary/Summary.h"
#include "summary/SummaryViews.h"
#include "support/AppFixture.h"
#include "support/ReadBack.h"
#include "support/UiRecordingTest.h"
#include "support/WorkingFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace drenolit;

namespace {

// Owns one started program through its fixture and gives the tests its main window, its input
// form, calculations typed into that form, the journal window and the journal's entries as stored
// in the database.
class StartedProgram final
{
public:
    // Default construction builds the fixture with its default arguments, so each test starts from
    // a freshly started program on its own working copy.
    StartedProgram() = default;
    // Copying and moving are disabled because the accessors hand out references into m_app, which
    // has to stay where it is.
    Q_DISABLE_COPY_MOVE(StartedProgram)

    TForm1& main() const { return m_app.main(); }
    // The input form is reached through the fixture's program rather than by searching the main
    // window's children.
    TForm2& form() const { return m_app.program().inputForm(); }

    // Looks the widget up by object name among all of the form's descendants, and yields null when
    // no child of that type has that name.
    template <typename T> T* formChild(const QString& name) const { return form().findChild<T*>(name); }

    // A calculation with the area `area` (its covered parts 1 ha each), for a quarter of 2024 or the year.
    void calculate(const QString& area, int quarter = 0) const
    {
        // The area goes in as the user would type it, so decimal commas such as "12,5" pass
        // through the form's own parsing.
        formChild<QLineEdit>(QStringLiteral("sEdit5"))->setText(area);
        formChild<QLineEdit>(QStringLiteral("sEdit14"))->setText(QStringLiteral("1"));
        formChild<QLineEdit>(QStringLiteral("sEdit7"))->setText(QStringLiteral("1"));
        // The checkbox makes the calculation quarterly; with quarter 0 it is cleared, and the
        // entry is annual.
        formChild<QCheckBox>(QStringLiteral("sCheckBox5"))->setChecked(quarter > 0);
        if (quarter > 0) {
            // Year and quarter are filled only for a quarterly run; the quarter is picked by its
            // text, so quarter 3 selects the item "3".
            formChild<QLineEdit>(QStringLiteral("sEdit15"))->setText(QStringLiteral("2024"));
            formChild<QComboBox>(QStringLiteral("sComboBox4"))->setCurrentText(QString::number(quarter));
        }
        // The form must be open before its button is clicked; the form hiding again is taken as
        // the sign that the calculation was done and journalled, and QTRY_VERIFY processes events
        // until then or fails on timeout.
        form().open();
        QTest::mouseClick(formChild<QPushButton>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
        QTRY_VERIFY(!form().isVisible());
    }

    // Triggering the main window's journal action produces the journal window, which is then
    // fetched as a direct child of the main window by its object name.
    JournalWindow* journal() const
    {
        main().findChild<QAction*>(QStringLiteral("actionJournal"))->trigger();
        return main().findChild<JournalWindow*>(QStringLiteral("JournalWindow"), Qt::FindDirectChildrenOnly);
    }

    // Reads the entries straight from the database, independent of any window, to give the numbers
    // that the summary is checked against.
    QList<journal::Snapshot> entries() const
    {
        QSqlDatabase db = main().database().connection();
        QList<journal::Snapshot> out;
        for (const journal::Summary& s : journal::list(db))
            out.prepend(*journal::read(db, s.id)); // oldest first
        return out;
    }

private:
    // The fixture is the only owner of the program, and the program and its windows go when
    // StartedProgram is destroyed.
    test::AppFixture m_app;
};

// The rows of the journal's list holding these entries, selected.
void select(JournalWindow* w, const QList<journal::Snapshot>& entries)
{
    // Each row is selected on its own and the window's selectedIds() is asked for its id, so the
    // mapping from row to id is the window's own rather than the one in a model column.
    QTableView* view = w->findChild<QTableView*>(QStringLiteral("journalView"));
    QList<int> rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        view->selectRow(row);
        // For example, if the rows hold ids 8, 7, 6 and 5 and the entries are 5 and 7, then rows 1
        // and 3 are collected.
        const int id = w->selectedIds().value(0);
        if (std::any_of(entries.begin(), entries.end(), [id](const journal::Snapshot& e) { return e.id == id; }))
            rows << row;
    }
    // The probing left a single row selected; it is cleared, and then the collected rows are added
    // one at a time with Select so that earlier rows stay selected.
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

SummaryWindow* summaryOf(JournalWindow* w)
{
    // Yields null until the journal's summary command has created the window.
    return w->findChild<SummaryWindow*>(QStringLiteral("SummaryWindow"), Qt::FindDirectChildrenOnly);
}

QTableView* viewOf(SummaryWindow* s)
{
    return s->findChild<QTableView*>(QStringLiteral("summaryView"));
}

QString cell(QTableView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

QString field(const QStringList& row, reports::ResultField f)
{
    // The field's enum value is used as the column index; value() gives an empty string for a
    // column the row lacks.
    return row.value(static_cast<int>(f));
}

// The summary's numbers against the entries' own: each entry's column holds its kept text, the
// sum is the sum of those texts' values, in every mass view.
void checkAgainstEntries(SummaryWindow* s, const QList<journal::Snapshot>& entries)
{
    QTableView* view = viewOf(s);
    auto* kind = s->findChild<QComboBox*>(QStringLiteral("summaryViewKind"));
    // The first five view kinds, in the combo box's order, are matched to these five mass fields
    // of an entry's result rows.
    const reports::ResultField fields[] = {reports::ResultField::Massa, reports::ResultField::DMassa,
                                           reports::ResultField::TMassa, reports::ResultField::PMassa,
                                           reports::ResultField::PDS};
    const int n = static_cast<int>(entries.size());
    for (int v = 0; v < 5; ++v) {
        kind->setCurrentIndex(v);
        // The columns are the code, one more leading column, one per entry from column 2, and the
        // total; with 4 entries that makes 7 columns, with the total in column 6.
        QCOMPARE(view->model()->columnCount(), n + 3);
        QVERIFY(view->model()->rowCount() > 0);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QString code = cell(view, row, 0);
            double sum = 0;
            for (int e = 0; e < n; ++e) {
                // own stays empty when an entry has no row for this code; the cell must then be
                // empty too, and it counts as 0 in the sum.
                QString own;
                for (const QStringList& r : entries[e].results) {
                    // If several result rows share a code, the last one's text is the one
                    // expected.
                    if (field(r, reports::ResultField::Code) == code)
                        own = field(r, fields[v]);
                }
                QCOMPARE(cell(view, row, 2 + e), own);
                sum += number::parseDecimal(own).value_or(0);
            }
            const std::optional<double> total = number::parseDecimal(cell(view, row, n + 2));
            QVERIFY2(total, qPrintable(code + QStringLiteral(": ") + cell(view, row, n + 2)));
            // The tolerance is relative to the sum but never below 1e-9 absolute, so sums near
            // zero are not held to an impossible precision.
            QVERIFY2(std::abs(*total - sum) <= 1e-9 * std::max(1.0, std::abs(sum)),
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(code, cell(view, row, n + 2)).arg(sum)));
        }
    }
    // View 5 holds the runoff volumes in four rows; only row 3 is checked here, against each
    // entry's fourth volume text, within a relative 1e-6 of their sum.
    kind->setCurrentIndex(5);
    QCOMPARE(view->model()->rowCount(), 4);
    double total = 0;
    for (int e = 0; e < n; ++e) {
        QCOMPARE(cell(view, 3, 2 + e), entries[e].volumes[3]);
        total += *number::parseDecimal(entries[e].volumes[3]);
    }
    QVERIFY(std::abs(*number::parseDecimal(cell(view, 3, n + 2)) - total) < 1e-6 * total);
    // Going back to the first view leaves the window as the later steps expect it.
    kind->setCurrentIndex(0);
}

QString reportPath(const QString& name)
{
    // Exports land in the "Отчеты" folder under the current folder, named after the summary.
    return QDir::current().filePath(QStringLiteral("Отчеты/") + name);
}

} // namespace

class SummaryWindowTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    SummaryWindowTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void fourQuartersAddUpToTheYearKeptPrintedAndOpened();
    void sitesAndRefusals();
};

void SummaryWindowTest::fourQuartersAddUpToTheYearKeptPrintedAndOpened()
{
    StartedProgram p;
    // Quarter q gets areas[q - 1]; the commas test decimal input, and the differing areas give
    // each quarter different numbers.
    const QStringList areas{QStringLiteral("10"), QStringLiteral("12,5"), QStringLiteral("7"), QStringLiteral("3,3")};
    for (int q = 1; q <= 4; ++q)
        p.calculate(areas[q - 1], q);
    // Oldest first, so entries[0] is quarter 1 and entries[3] is quarter 4.
    const QList<journal::Snapshot> entries = p.entries();
    QCOMPARE(entries.size(), 4);

    JournalWindow* w = p.journal();
    select(w, entries);
    auto* action = w->findChild<QAction*>(QStringLiteral("actionSummary"));
    QVERIFY(action);
    // The action is checked for its shortcut and caption as well as for its effect.
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QCOMPARE(action->text(), QStringLiteral("Сводка"));
    action->trigger();
    SummaryWindow* s = summaryOf(w);
    QVERIFY(s);
    QTRY_VERIFY(s->isVisible());
    QVERIFY(m_recorder.errors.isEmpty());
    QCOMPARE(s->findChild<QLabel*>(QStringLiteral("summaryTitle"))->text(),
             QStringLiteral("Сводка за 2024 г.: 4 расч."));
    // The journal lists newest first; the summary's columns are in the order of the list.
    QList<journal::Snapshot> columns = entries;
    // Reversing the database order gives the journal's newest-first order, which is the summary's
    // column order.
    std::reverse(columns.begin(), columns.end());
    checkAgainstEntries(s, columns);

    // Kept under a name: listed, and the journal marks its entries.
    m_recorder.texts << QStringLiteral("Завод за 2024 год");
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryKeep")), Qt::LeftButton);
    auto* kept = s->findChild<QListWidget*>(QStringLiteral("summaryKeptList"));
    QCOMPARE(kept->count(), 1);
    QVERIFY(kept->item(0)->text().startsWith(QStringLiteral("Завод за 2024 год — 2024 г., 4 расч.")));
    QTableView* list = w->findChild<QTableView*>(QStringLiteral("journalView"));
    // The list is refreshed before its tooltips are read, so it shows the marks that keeping
    // added; every row carries the mark because all four entries are in the summary.
    w->refresh();
    for (int row = 0; row < list->model()->rowCount(); ++row)
        QCOMPARE(list->model()->index(row, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Входит в сохраненную сводку"));

    // Its files, read back by independent readers.
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryPdf")), Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryXlsx")), Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryCsv")), Qt::LeftButton);
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // Three exports, three messages, and no errors.
    QCOMPARE(m_recorder.messages.size(), 3);
    const QList<test::PdfPage> pages = test::readPdf(reportPath(QStringLiteral("Сводка Завод за 2024 год.pdf")));
    QVERIFY(!pages.isEmpty());
    QString pdf;
    for (const test::PdfPage& page : pages)
        pdf += page.text;
    for (const QString& said :
         {QStringLiteral("Сводка «Завод за 2024 год» за 2024 г."), QStringLiteral("Масса всего, т"),
          QStringLiteral("Дождевой сток, т"), QStringLiteral("Талый сток, т"), QStringLiteral("Поливомоечный сток, т"),
          QStringLiteral("Объемы стока"), QStringLiteral("Итого"), QStringLiteral("Стр. 1 из %1").arg(pages.size())})
        QVERIFY2(pdf.contains(said), qPrintable(said));
    // Every sum as the window shows it, with the decimal comma.
    const QList<summary::View> views = summary::views(s->table());
    for (const summary::View& view : views) {
        for (const QStringList& row : view.rows)
            QVERIFY2(pdf.contains(row.last()), qPrintable(row.last()));
    }

    const QJsonObject book = test::readWorkbook(reportPath(QStringLiteral("Сводка Завод за 2024 год.xlsx")));
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    // Six sheets are expected, one for each view kind of the window's combo box.
    QCOMPARE(sheets.size(), 6);
    // A sheet per view, cell by cell: codes and names as texts, numbers as numbers of the window's value.
    for (qsizetype v = 0; v < views.size(); ++v) {
        const QJsonArray rows = book.value(QStringLiteral("cells")).toObject().value(sheets[v].toString()).toArray();
        // Two heading rows come before the data, so view row r is workbook row 2 + r.
        QCOMPARE(rows.size(), 2 + views[v].rows.size());
        for (qsizetype r = 0; r < views[v].rows.size(); ++r) {
            const QStringList& shown = views[v].rows[r];
            const QJsonArray cells = rows[2 + r].toArray();
            for (qsizetype c = 0; c < shown.size(); ++c) {
                const QJsonObject cell = cells[c].toObject();
                const QString where = QStringLiteral("%1, %2, %3").arg(sheets[v].toString()).arg(r).arg(c);
                // An empty cell in the window must be an empty cell in the workbook; columns
                // before firstNumber must be strings, and the rest numbers, with int allowed for
                // whole values.
                if (shown[c].isEmpty()) {
                    QVERIFY2(cell.value(QStringLiteral("value")).isNull(), qPrintable(where));
                } else if (c < summary::View::firstNumber) {
                    QCOMPARE(cell.value(QStringLiteral("type")).toString(), QStringLiteral("str"));
                    QCOMPARE(cell.value(QStringLiteral("value")).toString(), shown[c]);
                } else {
                    QVERIFY2(cell.value(QStringLiteral("type")).toString() == QStringLiteral("float") ||
                                 cell.value(QStringLiteral("type")).toString() == QStringLiteral("int"),
                             qPrintable(where));
                    QCOMPARE(cell.value(QStringLiteral("value")).toDouble(), *number::parseDecimal(shown[c]));
                }
            }
        }
    }

    QFile csv(reportPath(QStringLiteral("Сводка Завод за 2024 год.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file opens with a UTF-8 byte order mark, which is skipped before the text is decoded;
    // lines end in CRLF and fields are separated by semicolons.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY(text.startsWith(QStringLiteral("Сводка «Завод за 2024 год» за 2024 г.\r\n")));
    // The views one below another, the numbers as the window shows them.
    for (const summary::View& view : views) {
        for (const QStringList& row : view.rows)
            QVERIFY2(text.contains(row.join(u';') + QStringLiteral("\r\n")), qPrintable(row.join(u';')));
    }

    // Two of its entries go from the journal, after a question that names the summaries; the
    // summary keeps its numbers.
    const summary::Table before = s->table();
    // Entries 0 and 1 are quarters 1 and 2, both in the kept summary, which the question has to
    // report as two calculations.
    select(w, {entries[0], entries[1]});
    m_recorder.answers << ui::Answer::Yes;
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("journalDelete")), Qt::LeftButton);
    QVERIFY(m_recorder.questions.last().contains(QStringLiteral("Из них в сохраненных сводках: 2 расчета.")));
    QCOMPARE(p.entries().size(), 2);
    // Showing the surviving entry (quarter 3) replaces the table, so the comparison below only
    // passes if opening the kept summary brings its stored numbers back.
    s->showEntries({p.entries()[0].id});
    kept->setCurrentRow(0);
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryOpen")), Qt::LeftButton);
    QCOMPARE(s->table().lines, before.lines);
    QCOMPARE(s->table().volumes, before.volumes);

    // The queued text is the new name; the window title and the list item both follow it.
    m_recorder.texts << QStringLiteral("Завод, 2024");
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryRename")), Qt::LeftButton);
    QCOMPARE(s->windowTitle(), QStringLiteral("Сводка — Завод, 2024"));
    QVERIFY(kept->item(0)->text().startsWith(QStringLiteral("Завод, 2024 — ")));
    // Yes confirms the deletion, after which the kept list is empty.
    m_recorder.answers << ui::Answer::Yes;
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("summaryDelete")), Qt::LeftButton);
    QCOMPARE(kept->count(), 0);
    QVERIFY(m_recorder.errors.isEmpty());
    s->close();
    w->close();
}

void SummaryWindowTest::sitesAndRefusals()
{
    StartedProgram p;
    // Three annual calculations and then quarters 1, 2 and 4 of 2024, with quarter 3 left out on
    // purpose.
    p.calculate(QStringLiteral("5"));
    p.calculate(QStringLiteral("8,25"));
    p.calculate(QStringLiteral("2"));
    p.calculate(QStringLiteral("4"), 1);
    p.calculate(QStringLiteral("4"), 2);
    p.calculate(QStringLiteral("6"), 4);
    const QList<journal::Snapshot> all = p.entries();
    // Oldest first, so the first three entries are the annual ones.
    const QList<journal::Snapshot> sites = all.mid(0, 3);
    JournalWindow* w = p.journal();

    // Three sites of the year.
    select(w, sites);
    w->findChild<QPushButton*>(QStringLiteral("journalSummary"))->click();
    SummaryWindow* s = summaryOf(w);
    QVERIFY(s);
    QCOMPARE(s->findChild<QLabel*>(QStringLiteral("summaryTitle"))->text(), QStringLiteral("Сводка за год: 3 расч."));
    QList<journal::Snapshot> columns = sites;
    std::reverse(columns.begin(), columns.end());
    checkAgainstEntries(s, columns);

    // Annual and quarterly together: refused, the summary shown stays.
    select(w, {all[2], all[3]});
    w->findChild<QPushButton*>(QStringLiteral("journalSummary"))->click();
    QCOMPARE(m_recorder.errors.size(), 1);
    QVERIFY(m_recorder.errors[0].startsWith(QStringLiteral("Годовые и квартальные расчеты не складываются")));
    QCOMPARE(s->table().entries.size(), 3);

    // Three quarters: asked first; declined, nothing new is shown; agreed, the quarters present.
    select(w, all.mid(3));
    // One answer is queued for each of the two clicks: No to the first question, Yes to the
    // second.
    m_recorder.answers << ui::Answer::No << ui::Answer::Yes;
    w->findChild<QPushButton*>(QStringLiteral("journalSummary"))->click();
    QCOMPARE(
        m_recorder.questions.last(),
        QStringLiteral("Нет расчета за 3 кв. 2024 г. Показать сумму за имеющиеся кварталы (1, 2, 4 кв. 2024 г.)?"));
    // After No the window still holds the annual summary, with period "год".
    QCOMPARE(s->table().entries.size(), 3);
    QCOMPARE(s->table().periodText, QStringLiteral("год"));
    w->findChild<QPushButton*>(QStringLiteral("journalSummary"))->click();
    // After Yes the period lists only the quarters present.
    QCOMPARE(s->table().periodText, QStringLiteral("1, 2, 4 кв. 2024 г."));
    QCOMPARE(s->findChild<QLabel*>(QStringLiteral("summaryNote"))->text().split(u'\n').first(),
             QStringLiteral("Нет расчета за 3 кв. 2024 г.: суммы за имеющиеся кварталы."));

    // Nothing selected.
    w->findChild<QTableView*>(QStringLiteral("journalView"))->clearSelection();
    // With nothing selected the user gets a message rather than an error.
    w->findChild<QPushButton*>(QStringLiteral("journalSummary"))->click();
    QVERIFY(m_recorder.messages.last().startsWith(QStringLiteral("Выберите в списке расчеты для сводки")));
    s->close();
    w->close();
}

QTEST_MAIN(SummaryWindowTest)
#include "SummaryWindowTest.moc"
