// The results spreadsheets read back by independent readers: the XLSX by openpyxl (numbers as
// numbers equal to the grid's digits, with a format that shows those digits; only the shown
// columns under their titles; the volume boxes; every input), the CSV as bytes; a failed write
// reported with no file left behind.

#include "sheets/ResultsSheet.h"

#include "LargeCalculation.h"
#include "reports/ShownCalculation.h"
#include "sheets/CalculationInputs.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "support/ReadBack.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace drenolit;

namespace {

// Codes and names are texts in every reader, whatever their characters: 001 stays 001.
bool isTextField(const QString& field)
{
    // Matched case-insensitively, so "subs_code" counts as well as "SUBS_CODE".
    return QStringList{QStringLiteral("SUBS_CODE"), QStringLiteral("NAME"), QStringLiteral("obj_type"),
                       QStringLiteral("obj_name"),  QStringLiteral("subj"), QStringLiteral("subj_name"),
                       QStringLiteral("conc")}
        .contains(field, Qt::CaseInsensitive);
}

// A cell as openpyxl reads it against the grid's text: a number equal to the text's digits in a
// format showing them, a text (and every code or name) as it is, nothing for nothing.
void verifyCell(const QJsonValue& cell, const QString& gridText, const QString& where, bool text = false)
{
    const QJsonObject c = cell.toObject();
    const QString type = c.value(QStringLiteral("type")).toString();
    // An empty grid text must be an empty cell, which openpyxl reports as NoneType.
    if (gridText.isEmpty()) {
        QVERIFY2(type == QStringLiteral("NoneType"), qPrintable(where));
        return;
    }
    // Parses the grid's text with its decimal comma: "0,25" gives 0.25, and "Свинец" gives
    // nothing.
    const std::optional<double> number = number::parseDecimal(gridText);
    // Text that is not a number, and every field listed in isTextField, must be a string cell
    // equal to the grid text.
    if (!number || text) {
        QVERIFY2(type == QStringLiteral("str"), qPrintable(where + u' ' + type));
        QCOMPARE(c.value(QStringLiteral("value")).toString(), gridText);
        return;
    }
    QVERIFY2(type == QStringLiteral("float") || type == QStringLiteral("int"), qPrintable(where + u' ' + type));
    // Exact equality: the stored number must equal the double parsed from the grid's digits, e.g.
    // "3E-5".
    QVERIFY2(c.value(QStringLiteral("value")).toDouble() == *number, qPrintable(where + u' ' + gridText));
    // The cell's format must be the one numberFormat derives from the same text, e.g. "1,25E-6"
    // gives "0.00E-0".
    QCOMPARE(c.value(QStringLiteral("format")).toString(), sheets::numberFormat(gridText));
}

} // namespace

// Qt Test runs the private slots in declaration order. initTestCase prepares the two calculations
// every later slot uses.
class ResultsSheetTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void numberFormat_data();
    void numberFormat();
    void workbook_data();
    void workbook();
    void csv();
    void failedWriteLeavesNoFile();

private:
    // The stock test database. m_large gets largeCalculationSql applied on top; its workbook row
    // is named for 120 pollutants.
    std::unique_ptr<test::TestDatabase> m_stored;
    std::unique_ptr<test::TestDatabase> m_large;
    // A calculation opened on each database, read by every slot through shown().
    std::unique_ptr<test::OpenedCalculation> m_storedCalculation;
    std::unique_ptr<test::OpenedCalculation> m_largeCalculation;
    // Holds the written workbooks until the test object is destroyed.
    QTemporaryDir m_dir;
};

void ResultsSheetTest::initTestCase()
{
    m_stored = std::make_unique<test::TestDatabase>();
    m_large = std::make_unique<test::TestDatabase>();
    QVERIFY(m_stored->isValid() && m_large->isValid());
    // Each statement must return an empty error text; any message fails setup.
    for (const QString& sql : test::largeCalculationSql())
        QCOMPARE(m_large->exec(sql), QString());
    m_storedCalculation = std::make_unique<test::OpenedCalculation>(m_stored->path());
    m_largeCalculation = std::make_unique<test::OpenedCalculation>(m_large->path());
}

// A whole number gives "0". Each digit after the comma gives one more zero: "-2,5" gives "0.0".
// Exponent texts keep only their mantissa's fraction digits. Text and empty input give no format.
void ResultsSheetTest::numberFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::newRow("whole") << QStringLiteral("18440") << QStringLiteral("0");
    QTest::newRow("negative whole") << QStringLiteral("-5") << QStringLiteral("0");
    QTest::newRow("fraction") << QStringLiteral("0,0291360038") << QStringLiteral("0.0000000000");
    QTest::newRow("negative fraction") << QStringLiteral("-2,5") << QStringLiteral("0.0");
    QTest::newRow("exponent") << QStringLiteral("3E-5") << QStringLiteral("0E-0");
    QTest::newRow("exponent with fraction") << QStringLiteral("1,25E-6") << QStringLiteral("0.00E-0");
    QTest::newRow("large exponent") << QStringLiteral("1E15") << QStringLiteral("0E-0");
    QTest::newRow("text") << QStringLiteral("Свинец") << QString();
    QTest::newRow("nothing") << QString() << QString();
}

void ResultsSheetTest::numberFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QCOMPARE(sheets::numberFormat(text), format);
}

void ResultsSheetTest::workbook_data()
{
    // large picks the calculation. concentrations decides whether the rain and melt concentration
    // columns stay.
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("concentrations");
    QTest::newRow("stored calculation") << false << false;
    QTest::newRow("stored calculation, all columns") << false << true;
    QTest::newRow("120 pollutants") << true << false;
}

void ResultsSheetTest::workbook()
{
    QFETCH(bool, large);
    QFETCH(bool, concentrations);
    const test::OpenedCalculation& c = large ? *m_largeCalculation : *m_storedCalculation;
    reports::ShownCalculation shown = c.shown();
    // The grid hides the rain and melt concentrations unless background substances are counted.
    shown.columns.removeIf([&](const reports::ShownColumn& column) {
        return !concentrations &&
               (column.field == QStringLiteral("TEMP_CONC_D") || column.field == QStringLiteral("TEMP_CONC_T"));
    });
    // When the calculation offers only eight columns, the two concentration columns are added as
    // the eighth and ninth, with their titles.
    if (concentrations && shown.columns.size() == 8) {
        shown.columns.insert(7, {QStringLiteral("TEMP_CONC_D"), QStringLiteral("Концентрация (дождевые воды), мг/л")});
        shown.columns.insert(8, {QStringLiteral("TEMP_CONC_T"), QStringLiteral("Концентрация (талые воды), мг/л")});
    }
    const QString path = m_dir.filePath(QStringLiteral("Дренолит.xlsx"));
    // The file name has Cyrillic letters, so the writer and reader must handle a non-ASCII path.
    sheets::writeResultsXlsx(path, shown, *shown.inputs);
    const QJsonObject book = test::readWorkbook(path);
    // The results sheet comes first, then the inputs sheet.
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray(),
             QJsonArray({QStringLiteral("Результаты"), QStringLiteral("Исходные данные")}));

    const QJsonArray results =
        book.value(QStringLiteral("cells")).toObject().value(QStringLiteral("Результаты")).toArray();
    const QJsonArray titles = results.at(0).toArray();
    // Row 0 has one title cell per shown column, in the same order.
    QCOMPARE(titles.size(), shown.columns.size());
    for (int col = 0; col < shown.columns.size(); ++col)
        QCOMPARE(titles.at(col).toObject().value(QStringLiteral("value")).toString(), shown.columns.at(col).title);

    const reports::RowSource& rows = *shown.results;
    // Row 1 starts with the first code as text, which verifyCell then checks cell by cell.
    QCOMPARE(results.at(1).toArray().at(0).toObject().value(QStringLiteral("value")).toString(),
             rows.text(0, QStringLiteral("SUBS_CODE")));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QJsonArray cells = results.at(row + 1).toArray();
        for (int col = 0; col < shown.columns.size(); ++col) {
            const QString& field = shown.columns.at(col).field;
            verifyCell(cells.at(col), rows.text(row, field), QStringLiteral("row %1 %2").arg(row).arg(field),
                       isTextField(field));
            // QVERIFY and QCOMPARE inside verifyCell return only from verifyCell. Checking here
            // stops at the first bad cell instead of reporting every later one.
            if (QTest::currentTestFailed())
                return;
        }
    }
    // The volume boxes below the rows, after a blank row.
    const int volumesRow = rows.rowCount() + 2;
    QCOMPARE(results.at(volumesRow).toArray().at(0).toObject().value(QStringLiteral("value")).toString(),
             QStringLiteral("Объем стока, м3"));
    for (int v = 0; v < 4; ++v) {
        const QJsonArray line = results.at(volumesRow + 1 + v).toArray();
        verifyCell(line.at(2), shown.volumes.at(v), QStringLiteral("volume %1").arg(v));
    }

    const QJsonArray inputs =
        book.value(QStringLiteral("cells")).toObject().value(QStringLiteral("Исходные данные")).toArray();
    const QList<sheets::CalculationInput>& fields = sheets::calculationInputs();
    // One header line plus one line per calculation input.
    QCOMPARE(inputs.size(), fields.size() + 1);
    for (int i = 0; i < fields.size(); ++i) {
        const QJsonArray line = inputs.at(i + 1).toArray();
        QCOMPARE(line.at(0).toObject().value(QStringLiteral("value")).toString(), fields.at(i).caption);
        // Input values come from row 0 of the inputs source. Codes and names there are also
        // checked as text.
        verifyCell(line.at(1), shown.inputs->text(0, fields.at(i).field), fields.at(i).field,
                   isTextField(fields.at(i).field));
    }
}

void ResultsSheetTest::csv()
{
    const reports::ShownCalculation shown = m_largeCalculation->shown();
    const QByteArray bytes = sheets::resultsCsv(shown);
    // The CSV starts with three marker bytes, which are cut off before decoding. Lines are
    // separated by CRLF and cells by ';'.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QStringList titles;
    for (const reports::ShownColumn& c : shown.columns)
        titles << c.title;
    QCOMPARE(lines.at(0), titles.join(u';'));
    const reports::RowSource& rows = *shown.results;
    bool sawComma = false;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QStringList cells = lines.at(row + 1).split(u';');
        QCOMPARE(cells.size(), shown.columns.size());
        for (int col = 0; col < shown.columns.size(); ++col) {
            QCOMPARE(cells.at(col), rows.text(row, shown.columns.at(col).field));
            sawComma = sawComma || cells.at(col).contains(u',');
            // No cell may contain a '.', and at least one cell must contain a comma. Numbers keep
            // the grid's decimal comma, and the check is not vacuous.
            QVERIFY(!cells.at(col).contains(u'.'));
        }
    }
    QVERIFY(sawComma);
    // As in the workbook, a blank line follows the rows. The volume title comes next; four lines
    // below it is the total, with its label.
    QCOMPARE(lines.at(rows.rowCount() + 2), QStringLiteral("Объем стока, м3"));
    QCOMPARE(lines.at(rows.rowCount() + 6), QStringLiteral("Общий объем:;") + shown.volumes.at(3));
}

void ResultsSheetTest::failedWriteLeavesNoFile()
{
    const reports::ShownCalculation shown = m_storedCalculation->shown();
    QTemporaryDir folder;
    // A folder where the file should be: the workbook is written, but cannot take its place.
    const QString blocked = folder.filePath(QStringLiteral("Дренолит.xlsx"));
    QVERIFY(QDir().mkdir(blocked));
    // The target's parent folder does not exist.
    const QString missing = folder.filePath(QStringLiteral("нет папки/Дренолит.xlsx"));
    // Both paths must throw an Error whose text names that path.
    for (const QString& path : {blocked, missing}) {
        try {
            sheets::writeResultsXlsx(path, shown, *shown.inputs);
            QFAIL("no error");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
    }
    // Afterwards the folder holds only the blocking directory. No temporary or partial workbook is
    // left beside it, and the directory itself is not replaced.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("Дренолит.xlsx")});
    QVERIFY(QFileInfo(blocked).isDir());
}

QTEST_MAIN(ResultsSheetTest)
#include "ResultsSheetTest.moc"
