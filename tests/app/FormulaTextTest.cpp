// Texts that stay texts: every CSV the program and the batch write, and the grid's Ctrl+C, read
// back by LibreOffice's Russian CSV import (as a user opens them) and then by openpyxl. A name
// starting with '=', '+', '-' or '@' must not become a formula, a negative number must stay a
// number. Skips with one line where LibreOffice Calc is missing.

#include "app/TForm1.h"
#include "batch/CaseResult.h"
#include "batch/Outputs.h"
#include "journal/List.h"
#include "reference/SheetFile.h"
#include "support/AppFixture.h"
#include "support/UiRecordingTest.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace drenolit;

namespace {

// The names a user or an imported file may give, each one a formula to a spreadsheet.
const QStringList formulaNames{QStringLiteral("=1+2"), QStringLiteral("=HYPERLINK(\"http://example.com\";\"x\")"),
                               QStringLiteral("+7 вещество"), QStringLiteral("-вещество"), QStringLiteral("@SUM(A1)")};

// Every cell of the first sheet: its value and openpyxl's data type ('f' for a formula).
const char* const readCells = R"(
import json, sys, openpyxl
out = {}
for path in sys.argv[1:]:
    sheet = openpyxl.load_workbook(path).worksheets[0]
    out[path] = [[{"value": c.value, "type": c.data_type} for c in row] for row in sheet.iter_rows()]
json.dump(out, sys.stdout, ensure_ascii=False, default=str)
)";

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// LibreOffice's CSV import of the files with the separator given (as a number), UTF-8 (76),
// Russian (1049); the workbooks it makes beside them.
QString convert(const QString& soffice, const QString& folder, int separator, const QStringList& files)
{
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice,
             QStringList{QStringLiteral("-env:UserInstallation=file://") + folder +
                             QStringLiteral("/profile%1").arg(separator),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"),
                         QStringLiteral("--infilter=Text - txt - csv (StarCalc):%1,34,76,1,,1049").arg(separator),
                         QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder} +
                 files);
    if (!lo.waitForFinished(300000))
        return QStringLiteral("LibreOffice did not finish in 5 minutes");
    return lo.exitCode() == 0 ? QString() : QString::fromUtf8(lo.readAll());
}

} // namespace

class FormulaTextTest final : public test::UiRecordingTest
{
    Q_OBJECT

public:
    FormulaTextTest() : UiRecordingTest(ShownErrors::FailTheTest) {}

private Q_SLOTS:
    void everyCsvReadsBackWithoutFormulas();
};

void FormulaTextTest::everyCsvReadsBackWithoutFormulas()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/libreoffice/program/libsclo.so")))
        QSKIP("LibreOffice Calc (libreoffice-calc-nogui) is not installed");
    QTemporaryDir out;
    QVERIFY(out.isValid());

    // The stored calculation's first pollutants renamed as a user might in «Справочники».
    QStringList fixture;
    for (int i = 0; i < formulaNames.size(); ++i)
        fixture << QStringLiteral("UPDATE DirWater SET name = '%1' WHERE code1 = '00%2'")
                       .arg(QString(formulaNames.at(i)).replace(u'\'', QStringLiteral("''")))
                       .arg(i + 1);
    test::AppFixture app(fixture, test::AppFixture::Windows::MainWindow);
    TForm1& main = app.main();
    QTableView* table = main.results().grid().table();
    QStringList shownNames;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        shownNames << table->model()->index(r, 1).data().toString();
    for (const QString& name : formulaNames)
        QVERIFY2(shownNames.contains(name), qPrintable(name));

    // The grid's Ctrl+C, as pasted into a spreadsheet (tab-separated).
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QString clip = out.filePath(QStringLiteral("clipboard.txt"));
    QVERIFY(writeBytes(clip, QApplication::clipboard()->text().toUtf8()));

    // «Выгрузить в CSV».
    main.findChild<QAction*>(QStringLiteral("actionCsv"))->trigger();
    const QString results = out.filePath(QStringLiteral("results.csv"));
    QVERIFY(QFile::copy(QDir::current().filePath(QStringLiteral("Отчеты/Дренолит.csv")), results));

    // The journal's «Экспорт списка».
    journal::Summary entry;
    entry.when = QStringLiteral("17.12.2026 10:00:00");
    entry.label = formulaNames.at(0);
    entry.kind = formulaNames.at(3);
    entry.totalVolume = QStringLiteral("-2,5");
    const QString list = out.filePath(QStringLiteral("list.csv"));
    QVERIFY(writeBytes(list, journal::listCsv({entry})));

    // The reference window's CSV export.
    reference::Sheet sheet;
    sheet.header = {QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Нд")};
    for (const QString& name : formulaNames)
        sheet.rows.push_back({QStringLiteral("001"), name, QStringLiteral("-5")});
    QBuffer referenceBytes;
    referenceBytes.open(QIODevice::WriteOnly);
    reference::writeCsv(sheet, &referenceBytes);
    const QString referenceCsv = out.filePath(QStringLiteral("reference.csv"));
    QVERIFY(writeBytes(referenceCsv, referenceBytes.data()));

    // The batch's CSV: a label and a pollutant name of formulas, a negative number.
    batch::CaseResult c;
    c.line = 2;
    c.label = formulaNames.at(1);
    QStringList row(batch::resultFields().size());
    row[int(batch::ResultField::Code)] = QStringLiteral("001");
    row[int(batch::ResultField::Name)] = formulaNames.at(4);
    row[int(batch::ResultField::Massa)] = QStringLiteral("-1,25");
    c.results = {row};
    QBuffer batchBytes;
    batchBytes.open(QIODevice::WriteOnly);
    auto output = batch::csvOutput(batchBytes, QStringLiteral("buffer"), false);
    output->write(c);
    output->finish();
    const QString batchCsv = out.filePath(QStringLiteral("batch.csv"));
    QVERIFY(writeBytes(batchCsv, batchBytes.data()));

    QString failure = convert(soffice, out.path(), 59, {results, list, referenceCsv, batchCsv});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = convert(soffice, out.path(), 9, {clip});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QStringList books;
    for (const char* name : {"results", "list", "reference", "batch", "clipboard"})
        books << out.filePath(QString::fromLatin1(name) + QStringLiteral(".xlsx"));
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(readCells)} + books);
    QVERIFY(reader.waitForFinished(120000));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonObject cells = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();

    QStringList textsSeen;
    int negativeNumbers = 0;
    for (const QString& book : books) {
        const QJsonArray rows = cells.value(book).toArray();
        QVERIFY2(!rows.isEmpty(), qPrintable(book));
        for (const QJsonValue& r : rows) {
            for (const QJsonValue& v : r.toArray()) {
                const QJsonObject cell = v.toObject();
                const QString type = cell.value(QStringLiteral("type")).toString();
                QVERIFY2(type != QStringLiteral("f"), qPrintable(book + QStringLiteral(": formula ") +
                                                                 cell.value(QStringLiteral("value")).toString()));
                if (type == QStringLiteral("s"))
                    textsSeen << cell.value(QStringLiteral("value")).toString();
                if (type == QStringLiteral("n") && cell.value(QStringLiteral("value")).toDouble() < 0)
                    ++negativeNumbers;
            }
        }
    }
    // Each name arrives as a text, with the apostrophe that kept it one.
    for (const QString& name : formulaNames)
        QVERIFY2(textsSeen.contains(u'\'' + name), qPrintable(name));
    // -2,5 of the list, -5 five times in the reference export, -1,25 in the batch's file.
    QCOMPARE(negativeNumbers, 7);
}

QTEST_MAIN(FormulaTextTest)
#include "FormulaTextTest.moc"
