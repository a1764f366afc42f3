// The actions of the printed report, the spreadsheets and the charts on the main window over the
// results it shows: the PDF holds every number of the grid, the XLSX read back by openpyxl has the
// grid's shown columns, titles and digits, the charts window opens, the print preview paints the
// report's pages, the report settings dialog writes [Report] and the PDF prints it; failures are
// shown naming the file. The main window on a private copy of BASE.FDB.

#include "app/OutputActions.h"

#include "LargeCalculation.h"
#include "PdfText.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "charts/ChartsWindow.h"
#include "input/TForm2.h"
#include "outputs/ReportSettingsDialog.h"
#include "print/ReportSettings.h"
#include "store/ConnectionSettings.h"
#include "store/NumberText.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "support/UserInput.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

using namespace drenolit;
using namespace Qt::StringLiterals;

namespace {

// The main window with a toolbar carrying the output actions.
class Window final
{
public:
    // fixture holds SQL statements run on the private database before the windows open, as the
    // data rows show with their UPDATE temp statements.
    explicit Window(const QStringList& fixture = {},
                    test::AppFixture::Windows windows = test::AppFixture::Windows::MainWindow)
        : m_app(fixture, windows)
    {}
    Q_DISABLE_COPY_MOVE(Window)

    TForm1& main() const { return m_app.main(); }
    TForm2& form() const { return m_app.program().inputForm(); }

    // A computed quarterly calculation with the form's restored values.
    void calculateQuarter(const QString& quarter, const QString& year) const
    {
        // Sets the form's check boxes, year and quarter, opens the form, and clicks sBitBtn1 to
        // calculate; callers wait for the form to hide before reading results.
        form().findChild<QCheckBox*>(QStringLiteral("sCheckBox1"))->setChecked(false);
        form().findChild<QCheckBox*>(QStringLiteral("sCheckBox5"))->setChecked(true);
        form().findChild<QLineEdit*>(QStringLiteral("sEdit15"))->setText(year);
        form().findChild<QComboBox*>(QStringLiteral("sComboBox4"))->setCurrentText(quarter);
        form().open();
        QTest::mouseClick(form().findChild<QPushButton*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    }
    QAction* action(const QString& name) const { return main().findChild<QAction*>(name); }
    // Reports are looked up in "Отчеты" under the current directory, the folder failuresAreShown
    // blocks with a plain file.
    QString reportPath(const QString& name) const { return QDir::current().filePath(QStringLiteral("Отчеты/") + name); }

    // The grid's cells as it displays them, shown columns only, the title row first.
    QList<QStringList> gridCells() const
    {
        // Reads the model through the grid's own view, so hidden columns are known.
        const QTableView* table = main().results().grid().table();
        const QAbstractItemModel* model = table->model();
        QList<QStringList> cells;
        QStringList titles;
        // Hidden columns are skipped in both the titles and the rows, so the rows line up with the
        // titles.
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!table->isColumnHidden(c))
                titles << model->headerData(c, Qt::Horizontal).toString();
        }
        cells << titles;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (!table->isColumnHidden(c))
                    row << model->index(r, c).data().toString();
            }
            cells << row;
        }
        return cells;
    }

private:
    test::AppFixture m_app;
};

// The text of every page is split on whitespace into one set, which loses page and order. A number
// counts as present only if it appears as a whole token.
QSet<QString> pdfTokens(const QString& path)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QSet<QString> tokens;
    for (const test::PdfPage& page : test::readPdf(path)) {
        for (const QString& t : page.text.split(blanks, Qt::SkipEmptyParts))
            tokens.insert(t);
    }
    return tokens;
}

} // namespace

class OutputActionsTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    // The base class's m_recorder collects what the program shows (saved paths, messages, errors,
    // opened files) and supplies the answers to its dialogs (file names, choices in the done box).
    OutputActionsTest() : UiRecordingTest(ShownErrors::AreChecked) {}

private Q_SLOTS:
    void actions();
    void pdfHoldsEveryNumberOfTheGrid_data();
    void pdfHoldsEveryNumberOfTheGrid();
    void workbookMatchesTheGrid_data();
    void workbookMatchesTheGrid();
    void csvAndCharts();
    void printPreview();
    void reportSettings();
    void reportSettingsNotWritten();
    void failuresAreShown();
    void saveAs();
    void afterACalculation();
};

void OutputActionsTest::actions()
{
    // Checks each output action by object name, then its visible text.
    Window w;
    const struct
    {
        const char16_t* name;
        const char16_t* text;
    } expected[] = {
        {u"actionPrint", u"Печать и PDF"},
        {u"actionPdf", u"Сохранить PDF"},
        {u"actionXlsx", u"Выгрузить в Excel"},
        {u"actionCsv", u"Выгрузить в CSV"},
        {u"actionCharts", u"Диаграммы"},
        {u"actionReportSettings", u"Настройки отчета..."},
        {u"actionPdfSaveAs", u"Сохранить PDF как…"},
        {u"actionXlsxSaveAs", u"Выгрузить в Excel как…"},
        {u"actionCsvSaveAs", u"Выгрузить в CSV как…"},
    };
    for (const auto& e : expected) {
        QAction* a = w.action(QString::fromUtf16(e.name));
        QVERIFY2(a, qPrintable(QString::fromUtf16(e.name)));
        QCOMPARE(a->text(), QString::fromUtf16(e.text));
    }
    // Printing is bound to Ctrl+P.
    QCOMPARE(w.action(QStringLiteral("actionPrint"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    // On the toolbar after the reports folder and before the help, the existing buttons in their order.
    QWidget* toolbar = w.main().findChild<QWidget*>(QStringLiteral("sPanel1"));
    // children() keeps creation order, so this list pins the order of the toolbar's buttons.
    QStringList buttons;
    for (QObject* child : toolbar->children())
        if (auto* b = qobject_cast<QToolButton*>(child))
            buttons << b->objectName();
    QCOMPARE(buttons, (QStringList{u"sSpeedButton1"_s, u"sSpeedButton2"_s, u"sSpeedButton8"_s, u"sSpeedButton11"_s,
                                   u"journalButton"_s, u"referenceButton"_s, u"outputsButton"_s, u"chartsButton"_s,
                                   u"sSpeedButton7"_s, u"sSpeedButton12"_s}));
    // The outputs button's menu; an empty name marks a separator between groups.
    auto* outputs = toolbar->findChild<QToolButton*>(QStringLiteral("outputsButton"));
    QStringList menu;
    for (QAction* a : outputs->menu()->actions())
        menu << a->objectName();
    QCOMPARE(menu, (QStringList{u"actionPrint"_s, u"actionPdf"_s, u"actionXlsx"_s, u"actionCsv"_s, QString(),
                                u"actionPdfSaveAs"_s, u"actionXlsxSaveAs"_s, u"actionCsvSaveAs"_s, QString(),
                                u"actionReportSettings"_s}));
    // The charts button triggers the same QAction as the menu entry.
    QCOMPARE(toolbar->findChild<QToolButton*>(QStringLiteral("chartsButton"))->defaultAction(),
             w.action(QStringLiteral("actionCharts")));
}

void OutputActionsTest::pdfHoldsEveryNumberOfTheGrid_data()
{
    // Each row pairs the SQL run on the database with the PDF name expected.
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("stored calculation") << QStringList() << QStringLiteral("Отчет дренолит.pdf");
    // Quarter 2 of 2024 yields "2кв. 2024г" in the file name.
    QTest::newRow("quarterly")
        << QStringList{QStringLiteral(
               "UPDATE temp SET Quarterly = 1, quarter = 2, QYear = 2024, phonov_uchet = 1 WHERE id = 1")}
        << QStringLiteral("Отчет дренолит 2кв. 2024г.pdf");
    // A calculation with 120 pollutants, so the report runs across many rows.
    QTest::newRow("120 pollutants") << test::largeCalculationSql() << QStringLiteral("Отчет дренолит.pdf");
}

void OutputActionsTest::pdfHoldsEveryNumberOfTheGrid()
{
    QFETCH(QStringList, fixture);
    QFETCH(QString, fileName);
    Window w(fixture);
    w.action(QStringLiteral("actionPdf"))->trigger();
    const QString path = w.reportPath(fileName);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // Exactly one save is recorded, as a native absolute path.
    QCOMPARE(m_recorder.saved, QStringList{QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())});
    // The one message names that same path after "Файл сохранен:\n".
    QCOMPARE(m_recorder.messages, QStringList{QStringLiteral("Файл сохранен:\n") + m_recorder.saved.first()});

    const QSet<QString> tokens = pdfTokens(path);
    const QList<QStringList> cells = w.gridCells();
    QVERIFY(cells.size() > 1);
    // Row 0 holds the titles, so it is skipped; every cell that parses as a decimal has to appear
    // as a whole token in the PDF.
    for (qsizetype r = 1; r < cells.size(); ++r) {
        for (const QString& cell : cells.at(r)) {
            if (number::parseDecimal(cell))
                QVERIFY2(tokens.contains(cell), qPrintable(QStringLiteral("row %1: %2").arg(r).arg(cell)));
        }
    }
}

void OutputActionsTest::workbookMatchesTheGrid_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<int>("columns");
    // With phonov_uchet 0 two columns are hidden, giving 8; with 1 all 10 are shown.
    QTest::newRow("concentrations of rain and melt hidden")
        << QStringList{QStringLiteral("UPDATE temp SET phonov_uchet = 0 WHERE id = 1")} << 8;
    QTest::newRow("all columns") << QStringList{QStringLiteral("UPDATE temp SET phonov_uchet = 1 WHERE id = 1")} << 10;
}

void OutputActionsTest::workbookMatchesTheGrid()
{
    QFETCH(QStringList, fixture);
    QFETCH(int, columns);
    Window w(fixture);
    w.action(QStringLiteral("actionXlsx"))->trigger();
    const QString path = w.reportPath(QStringLiteral("Дренолит.xlsx"));
    QVERIFY(QFile::exists(path));

    QProcess p;
    // DRENOLIT_READ_XLSX is a script path supplied at build time; it prints JSON with a "cells"
    // object keyed by sheet, each cell holding "value" and "type".
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(DRENOLIT_READ_XLSX), path});
    // The script gets up to 60 seconds and must exit with 0.
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    const QJsonArray sheet = QJsonDocument::fromJson(p.readAllStandardOutput())
                                 .object()
                                 .value(QStringLiteral("cells"))
                                 .toObject()
                                 .value(QStringLiteral("Результаты"))
                                 .toArray();
    const QList<QStringList> cells = w.gridCells();
    QCOMPARE(cells.first().size(), columns);
    for (qsizetype r = 0; r < cells.size(); ++r) {
        const QJsonArray line = sheet.at(r).toArray();
        // Every sheet row has exactly the grid's shown columns.
        QCOMPARE(line.size(), columns);
        for (qsizetype c = 0; c < columns; ++c) {
            const QJsonObject cell = line.at(c).toObject();
            const QString& text = cells.at(r).at(c);
            // The code and the name are texts: 001 stays 001.
            const std::optional<double> number = r > 0 && c > 1 ? number::parseDecimal(text) : std::nullopt;
            if (number)
                QVERIFY2(cell.value(QStringLiteral("value")).toDouble() == *number &&
                             cell.value(QStringLiteral("type")).toString() != QStringLiteral("str"),
                         qPrintable(text));
            else
                QCOMPARE(cell.value(QStringLiteral("value")).toString(), text);
        }
    }
    // The volume boxes under the rows, as numbers.
    const QJsonArray total = sheet.at(cells.size() + 1 + 4).toArray();
    QCOMPARE(total.at(1).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Общий объем:"));
    // The boxes are empty while the stored results are shown: the record's total stands there.
    QCOMPARE(w.main().results().volumeText(ResultsView::Volume::Total), QString());
    // The sheet's total equals the record's field V.
    QCOMPARE(total.at(2).toObject().value(QStringLiteral("value")).toDouble(),
             w.main().ADOQueryForReport().fieldFloat(QStringLiteral("V")));
}

void OutputActionsTest::csvAndCharts()
{
    Window w;
    w.action(QStringLiteral("actionCsv"))->trigger();
    QFile csv(w.reportPath(QStringLiteral("Дренолит.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // mid(3) drops the byte order mark; lines are split at CRLF.
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"));
    const QList<QStringList> cells = w.gridCells();
    for (qsizetype r = 0; r < cells.size(); ++r)
        QCOMPARE(lines.at(r), cells.at(r).join(u';'));

    w.action(QStringLiteral("actionCharts"))->trigger();
    auto* charts = w.main().findChild<charts::ChartsWindow*>(QStringLiteral("ChartsWindow"));
    QVERIFY(charts);
    // QTRY_VERIFY polls until the window is shown or its timeout runs out.
    QTRY_VERIFY(charts->isVisible());
    // One pollutant per grid row, leaving out the title row.
    QCOMPARE(charts->data().pollutants.size(), cells.size() - 1);
    charts->close();
    QVERIFY(m_recorder.errors.isEmpty());
}

void OutputActionsTest::printPreview()
{
    Window w;
    int pages = 0;
    int landscapePages = 0;
    // whenModal runs the handler once the preview dialog is open; the handler has to close it, or
    // trigger would not return. Without a preview widget the count is -1.
    test::whenModal<QPrintPreviewDialog>([&pages, &landscapePages](QPrintPreviewDialog* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("PrintPreview"));
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        pages = preview ? preview->pageCount() : -1;
        // Turned to landscape, the report is laid out again on the lower, wider pages.
        if (preview) {
            preview->setLandscapeOrientation();
            landscapePages = preview->pageCount();
        }
        dialog->reject();
    });
    w.action(QStringLiteral("actionPrint"))->trigger();
    QVERIFY(m_recorder.errors.isEmpty());
    // Landscape must take more pages than portrait.
    QVERIFY2(landscapePages > pages, qPrintable(QStringLiteral("%1 / %2").arg(landscapePages).arg(pages)));

    w.action(QStringLiteral("actionPdf"))->trigger();
    // The portrait preview counts the same pages as the saved PDF.
    QCOMPARE(pages, static_cast<int>(test::readPdf(w.reportPath(QStringLiteral("Отчет дренолит.pdf"))).size()));
    QVERIFY(pages > 1);
}

void OutputActionsTest::reportSettings()
{
    Window w;
    QFile ini(QStringLiteral("drenolit.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // A [Database] section comes first, so the test can check that writing [Report] keeps it.
    ini.write("; connection\n[Database]\nDatabase=BASE.FDB\nUser=SYSDBA\n");
    ini.close();
    test::whenModal<outputs::ReportSettingsDialog>([](outputs::ReportSettingsDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("organisation"))->setText(QStringLiteral("ООО «Исток», цех 2"));
        dialog->findChild<QLineEdit*>(QStringLiteral("position"))->setText(QStringLiteral("Инженер-эколог"));
        dialog->findChild<QLineEdit*>(QStringLiteral("executor"))->setText(QStringLiteral("Сидоров П. П."));
        dialog->findChild<QCheckBox*>(QStringLiteral("chartsPage"))->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    w.action(QStringLiteral("actionReportSettings"))->trigger();

    const print::ReportSettings saved = print::ReportSettings::load(QStringLiteral("drenolit.ini"));
    QCOMPARE(saved.organisation, QStringLiteral("ООО «Исток», цех 2"));
    QCOMPARE(saved.executor, QStringLiteral("Сидоров П. П."));
    // The date was left empty, and the charts page is on.
    QVERIFY(saved.date.isEmpty() && saved.chartsPage);
    // The connection settings around the section are kept.
    QCOMPARE(ConnectionSettings::load().database, QStringLiteral("BASE.FDB"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The original text is kept byte for byte; the new section follows after a blank line.
    QVERIFY(ini.readAll().startsWith("; connection\n[Database]\nDatabase=BASE.FDB\nUser=SYSDBA\n\n[Report]\n"));
    ini.close();

    w.action(QStringLiteral("actionPdf"))->trigger();
    const QList<test::PdfPage> pages = test::readPdf(w.reportPath(QStringLiteral("Отчет дренолит.pdf")));
    QVERIFY(pages.size() > 2);
    // The signature block is on the page before the charts page.
    const QString signature = pages.at(pages.size() - 2).text.simplified();
    for (const QString& value :
         {QStringLiteral("ООО «Исток», цех 2"), QStringLiteral("Инженер-эколог"), QStringLiteral("Сидоров П. П.")})
        QVERIFY2(signature.contains(value), qPrintable(value));
    // The charts page comes last, after the signature block, inside the margins as every page.
    QVERIFY(pages.last().text.contains(QStringLiteral("Массы загрязняющих веществ по видам стока")));
    // mm converts millimetres to PDF points: 72 / 25.4 ≈ 2.835.
    constexpr double mm = 72 / 25.4;
    for (const test::PdfPage& page : pages) {
        // Every word lies between 20 and 195 mm across and 20 and 277 mm down, each bound widened
        // by half a point; 20 mm ≈ 56.7 pt, 195 mm ≈ 552.8 pt and 277 mm ≈ 785.2 pt.
        const QRectF area(QPointF(20 * mm - 0.5, 20 * mm - 0.5), QPointF(195 * mm + 0.5, 277 * mm + 0.5));
        for (const test::PdfWord& word : page.words)
            QVERIFY2(area.contains(word.box),
                     qPrintable(QStringLiteral("«%1» on page %2").arg(word.text).arg(word.page)));
    }
}

void OutputActionsTest::reportSettingsNotWritten()
{
    Window w;
    // A folder where the settings file should be: the dialog says so and stays open.
    QVERIFY(QDir().mkdir(QStringLiteral("drenolit.ini")));
    bool stayedOpen = false;
    test::whenModal<outputs::ReportSettingsDialog>([this, &stayedOpen](outputs::ReportSettingsDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("organisation"))->setText(QStringLiteral("ООО «Исток»"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // Checked inside the handler, while the dialog is still modal: after OK it is still
        // visible and exactly one error has been shown.
        stayedOpen = dialog->isVisible() && m_recorder.errors.size() == 1;
        // The dialog is closed here, or the trigger below would not return.
        dialog->reject();
    });
    w.action(QStringLiteral("actionReportSettings"))->trigger();
    QVERIFY(stayedOpen);
    QVERIFY2(m_recorder.errors.value(0).contains(QStringLiteral("drenolit.ini")),
             qPrintable(m_recorder.errors.value(0)));
    // The folder is left in place, not replaced by a file.
    QVERIFY(QFileInfo(QStringLiteral("drenolit.ini")).isDir());
}

void OutputActionsTest::failuresAreShown()
{
    Window w;
    // A file where the reports folder should be: nothing can be written into it.
    QFile blocker(QStringLiteral("Отчеты"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& name : {QStringLiteral("actionPdf"), QStringLiteral("actionXlsx"), QStringLiteral("actionCsv")})
        w.action(name)->trigger();
    // Each of the three actions reports one error, and each names the folder.
    QCOMPARE(m_recorder.errors.size(), 3);
    for (const QString& error : m_recorder.errors)
        QVERIFY2(error.contains(QStringLiteral("Отчеты")), qPrintable(error));
    // No success message is shown.
    QVERIFY(m_recorder.messages.isEmpty());
    QVERIFY(QFileInfo(QStringLiteral("Отчеты")).isFile());
}

// After a calculation the outputs carry its period, its template and its volumes, not the
// stored record's (a quarterly calculation with volumes typed by hand).
void OutputActionsTest::afterACalculation()
{
    // The stored record is quarter 1 of 2012, while the calculation asks for quarter 3, so outputs
    // taken from the record would show the wrong quarter.
    Window w({QStringLiteral("update temp set ruch=1, Quarterly=1, quarter=1, QYear=2012 where id=1")},
             test::AppFixture::Windows::Program);
    w.calculateQuarter(QStringLiteral("3"), QStringLiteral("2012"));
    // The form hides once the calculation is done.
    QTRY_VERIFY(!w.form().isVisible());
    QVERIFY(!w.main().storedResultsShown());

    w.action(QStringLiteral("actionPdf"))->trigger();
    w.action(QStringLiteral("actionXlsx"))->trigger();
    QVERIFY2(m_recorder.errors.isEmpty(), qPrintable(m_recorder.errors.join(u'\n')));
    // The file name carries the calculated quarter 3, not the stored quarter 1.
    const QString pdf = w.reportPath(QStringLiteral("Отчет дренолит 3кв. 2012г.pdf"));
    const QSet<QString> tokens = pdfTokens(pdf);
    QVERIFY(tokens.contains(QStringLiteral("квартал")) && tokens.contains(QStringLiteral("2012")));
    // The computed-volumes template: its area caption is printed.
    QVERIFY(tokens.contains(QStringLiteral("площадь")));
    const QList<QStringList> cells = w.gridCells();
    for (qsizetype r = 1; r < cells.size(); ++r) {
        for (const QString& cell : cells.at(r)) {
            if (number::parseDecimal(cell))
                QVERIFY2(tokens.contains(cell), qPrintable(cell));
        }
    }

    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(DRENOLIT_READ_XLSX), w.reportPath(QStringLiteral("Дренолит 3кв. 2012г.xlsx"))});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    const QJsonArray sheet = QJsonDocument::fromJson(p.readAllStandardOutput())
                                 .object()
                                 .value(QStringLiteral("cells"))
                                 .toObject()
                                 .value(QStringLiteral("Результаты"))
                                 .toArray();
    // Each of the four volume boxes is filled, and sheet rows cells.size() + 2 to + 5, column 2,
    // hold their values as numbers.
    for (int v = 0; v < 4; ++v) {
        const QString box = w.main().results().volumeText(static_cast<ResultsView::Volume>(v));
        QVERIFY(!box.isEmpty());
        QCOMPARE(sheet.at(cells.size() + 2 + v).toArray().at(2).toObject().value(QStringLiteral("value")).toDouble(),
                 number::toDecimal(box));
    }
}

// «Сохранить как…» writes the same files where the user says, through a link there as a shell
// would, and the done box opens the file or its folder.
void OutputActionsTest::saveAs()
{
    Window w;
    QTemporaryDir elsewhere;
    // No extension is typed, so ".pdf" is added, as the saved path shows.
    const QString pdf = elsewhere.filePath(QStringLiteral("мой отчет")); // no extension typed
    const QString xlsx = elsewhere.filePath(QStringLiteral("книга.xlsx"));
    const QString linked = elsewhere.filePath(QStringLiteral("ссылка.csv"));
    // ссылка.csv is a symbolic link to данные.csv, which does not exist yet.
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("данные.csv")), linked));
    // Names go to the save dialogs in order, and the choices go to the done box: open the file,
    // open the folder, then close.
    m_recorder.fileNames << pdf << xlsx << linked;
    m_recorder.savedChoices << ui::SavedChoice::OpenFile << ui::SavedChoice::OpenFolder << ui::SavedChoice::Close;
    w.action(QStringLiteral("actionPdfSaveAs"))->trigger();
    w.action(QStringLiteral("actionXlsxSaveAs"))->trigger();
    w.action(QStringLiteral("actionCsvSaveAs"))->trigger();
    QVERIFY(m_recorder.errors.isEmpty());

    const QString native = QDir::toNativeSeparators(elsewhere.path());
    QCOMPARE(m_recorder.saved,
             (QStringList{native + QStringLiteral("/мой отчет.pdf"), native + QStringLiteral("/книга.xlsx"),
                          native + QStringLiteral("/ссылка.csv")}));
    // The PDF opens as a file and the workbook opens as its folder; Close opens nothing.
    QCOMPARE(m_recorder.opened, (QStringList{elsewhere.filePath(QStringLiteral("мой отчет.pdf")), elsewhere.path()}));
    QVERIFY(test::readPdf(pdf + QStringLiteral(".pdf")).size() > 0);
    // The link stays a link, and the data is written to its target.
    QVERIFY(QFileInfo(linked).isSymLink());
    QFile csv(elsewhere.filePath(QStringLiteral("данные.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBF"));

    // Cancelled: nothing written, nothing said.
    w.action(QStringLiteral("actionCsvSaveAs"))->trigger();
    // The count stays at 3, since the cancelled save records nothing.
    QCOMPARE(m_recorder.saved.size(), 3);
}

QTEST_MAIN(OutputActionsTest)
#include "OutputActionsTest.moc"
