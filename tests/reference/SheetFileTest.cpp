// CSV and XLSX files of the reference pages: what we write, other programs read, and the reverse.

#include "reference/SheetFile.h"

#include "store/Error.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drenolit;
using namespace drenolit::reference;

namespace {

// Three columns, only the second numeric, with rows that hold what each format must protect: the
// CSV delimiter, a line break and double quotes inside fields, a text in the numeric column, and a
// text in a text column that looks like a number. Several tests compare what they read back with a
// fresh call to this function.
Sheet sample()
{
    Sheet s;
    s.header = {QStringLiteral("Регион"), QStringLiteral("Нд, мм"), QStringLiteral("Примечание")};
    // One flag per header column. The openpyxl check shows what a true flag does: writeXlsx stores
    // '450,5' of this column as the number 450.5, while 'не число' in the same column stays a
    // text.
    s.numeric = {false, true, false};
    s.rows = {{QStringLiteral("Московская область"), QStringLiteral("450,5"), QStringLiteral("")},
              {QStringLiteral("с ; точкой с запятой"), QStringLiteral("0,0001"), QStringLiteral("две\nстроки")},
              {QStringLiteral("с \"кавычками\""), QStringLiteral("не число"), QStringLiteral("1E-5")}};
    return s;
}

// Runs a Python snippet with the file as its argument; returns its output.
QString runPython(const QString& code, const QString& path)
{
    // The interpreter gets the code and the path as separate arguments, with no shell in between,
    // so a path with spaces or Cyrillic letters reaches sys.argv[1] whole.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), code, path});
    // EXPECT rather than ASSERT: a failed or slow run is reported, and the test goes on with
    // whatever output there was. The script is given one minute.
    EXPECT_TRUE(py.waitForFinished(60000));
    // On a non-zero exit, the script's traceback from stderr is attached to the failure.
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput());
}

} // namespace

TEST(Csv, WritesWhatRussianExcelOpensAndReadsItBackWithLines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The buffer is written whole and then checked byte by byte: the UTF-8 byte order mark first,
    // CRLF after each record, ';' between fields, and quotes only around a field that holds ';', a
    // line break or a quote.
    writeCsv(sample(), &buffer);
    const QByteArray bytes = buffer.data();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The empty note gives a trailing ';' with nothing after it. The comma in 450,5 needs no
    // quotes because ';' is the delimiter.
    EXPECT_TRUE(bytes.contains(QStringLiteral("Московская область;450,5;\r\n").toUtf8()));
    // The line break inside the quoted note stays a bare LF, while the record itself ends in CRLF.
    EXPECT_TRUE(bytes.contains(QStringLiteral("\"с ; точкой с запятой\";0,0001;\"две\nстроки\"\r\n").toUtf8()));
    // Each quote inside the field is doubled, and the whole field is quoted.
    EXPECT_TRUE(bytes.contains(QStringLiteral("\"с \"\"кавычками\"\"\"").toUtf8()));

    // The buffer is reopened to read the same bytes from the start.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    const Sheet back = readCsv(&buffer);
    EXPECT_EQ(back.header, sample().header);
    EXPECT_EQ(back.rows, sample().rows);
    // The record after the two-line field starts on line 5.
    EXPECT_EQ(back.lines, (std::vector<int>{2, 3, 5}));
}

// A name that would be a formula is written with the apostrophe that keeps it a text, and the
// program's own import gives the name back without it; numbers keep their sign.
TEST(Csv, FormulaTextsComeBackAsTheyWere)
{
    Sheet s;
    s.header = {QStringLiteral("Наименование"), QStringLiteral("Нд, мм")};
    s.rows = {{QStringLiteral("=1+2"), QStringLiteral("-5")},
              {QStringLiteral("@SUM(A1)"), QStringLiteral("-0,5")},
              {QStringLiteral("'обычный апостроф"), QStringLiteral("+")}};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeCsv(s, &buffer);
    // Texts that begin with '=' or '@' get a leading apostrophe. '-5' and '-0,5' go out bare, so a
    // signed number keeps its value in the file.
    EXPECT_TRUE(buffer.data().contains("'=1+2;-5\r\n'@SUM(A1);-0,5\r\n"));
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    // The read-back must equal the input exactly. So the reader drops the apostrophe it added,
    // while a text that began with an apostrophe of its own, and a lone '+', come back unchanged.
    EXPECT_EQ(readCsv(&buffer).rows, s.rows);
}

TEST(Csv, ReadsWithoutBomSkipsBlankLinesAndRefusesOtherEncodings)
{
    QByteArray plain = QStringLiteral("А;Б\n\n1;2\n3;\n").toUtf8();
    QBuffer buffer(&plain);
    buffer.open(QIODevice::ReadOnly);
    const Sheet s = readCsv(&buffer);
    EXPECT_EQ(s.rows,
              (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3"), QString()}}));
    EXPECT_EQ(s.lines, (std::vector<int>{3, 4}));

    QByteArray cp1251("\xd0\xe5\xe3\xe8\xee\xed;\xc3\xee\xf0\xee\xe4\r\n"); // "Регион;Город" in windows-1251
    QBuffer legacy(&cp1251);
    legacy.open(QIODevice::ReadOnly);
    try {
        readCsv(&legacy);
        // Reached only when readCsv returned instead of throwing Error.
        FAIL() << "a windows-1251 file was read as UTF-8";
    } catch (const Error& e) {
        // The message must name UTF-8, the encoding the file has to be saved in.
        EXPECT_TRUE(e.text().contains(QStringLiteral("UTF-8"))) << e.text().toStdString();
    }
}

TEST(Xlsx, WrittenFileReadsTheSameInOpenpyxlAndHere)
{
    QTemporaryDir dir;
    // The file name and the sheet title both have Cyrillic letters and spaces.
    const QString path = dir.filePath(QStringLiteral("Регионы и города.xlsx"));
    writeXlsx(sample(), path, QStringLiteral("Регионы и города"));
    // openpyxl prints the first sheet's title, then one repr per row. repr writes a line break
    // inside a cell as a backslash and an n, so splitting the output on real line breaks gives one
    // line per row.
    const QString out = runPython(QStringLiteral("import sys, openpyxl\n"
                                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                                 "ws = wb.worksheets[0]\n"
                                                 "print(ws.title)\n"
                                                 "for row in ws.iter_rows(values_only=True): print(repr(row))\n"),
                                  path);
    const QStringList lines = out.split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("Регионы и города"));
    EXPECT_EQ(lines.value(1), QStringLiteral("('Регион', 'Нд, мм', 'Примечание')"));
    // Numbers are numbers for Excel; texts that only look like numbers elsewhere stay texts.
    EXPECT_EQ(lines.value(2), QStringLiteral("('Московская область', 450.5, None)"));
    EXPECT_EQ(lines.value(3), QStringLiteral("('с ; точкой с запятой', 0.0001, 'две\\nстроки')"));
    EXPECT_EQ(lines.value(4), QStringLiteral("('с \"кавычками\"', 'не число', '1E-5')"));

    // Read back here, numbers return with a decimal comma, and the empty trailing note is dropped
    // from the first row, which leaves two fields. XLSX rows carry their sheet row numbers, 2 to
    // 4, with no shift from the two-line cell.
    const Sheet back = readXlsx(path);
    EXPECT_EQ(back.header, sample().header);
    EXPECT_EQ(back.rows.at(0), (QStringList{QStringLiteral("Московская область"), QStringLiteral("450,5")}));
    EXPECT_EQ(back.rows.at(1), sample().rows.at(1));
    EXPECT_EQ(back.rows.at(2), sample().rows.at(2));
    EXPECT_EQ(back.lines, (std::vector<int>{2, 3, 4}));
}

// Files as other spreadsheet programs save them: openpyxl's shared strings, and a workbook put
// together by hand the way LibreOffice and Excel also write it (inline strings, rich-text runs with
// phonetic hints, an absolute sheet target, skipped cells, booleans and exponent numbers).
TEST(Xlsx, ReadsFilesOfOtherPrograms)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("openpyxl.xlsx"));
    // openpyxl writes texts as shared strings. The all-None row does not come back as a row, so
    // the rows kept report sheet rows 2 and 4.
    runPython(QStringLiteral("import sys, openpyxl\n"
                             "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Лист1'\n"
                             "ws.append(['Код', 'Наименование', 'Мин.'])\n"
                             "ws.append(['001', 'Взвешенные вещества', 0.78])\n"
                             "ws.append([None, None, None])\n"
                             "ws.append(['002', 'Нефтепродукты', 12])\n"
                             "wb.save(sys.argv[1])\n"),
              made);
    const Sheet a = readXlsx(made);
    EXPECT_EQ(a.header, (QStringList{QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Мин.")}));
    ASSERT_EQ(a.rows.size(), 2u);
    // '001' stays a text with its zeros. The floats come back as 0,78 and 12: decimal comma, and
    // no ',0' after a whole number.
    EXPECT_EQ(a.rows[0],
              (QStringList{QStringLiteral("001"), QStringLiteral("Взвешенные вещества"), QStringLiteral("0,78")}));
    EXPECT_EQ(a.rows[1].value(2), QStringLiteral("12"));
    EXPECT_EQ(a.lines, (std::vector<int>{2, 4}));

    const QString hand = dir.filePath(QStringLiteral("hand.xlsx"));
    // A package built by hand. The workbook names its sheet through relationship rId7, whose
    // target is an absolute path. Shared string 0 is split into two rich-text runs plus a phonetic
    // hint that must not join the text. String 1 keeps its leading and trailing spaces.
    runPython(
        QStringLiteral(
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
            "z.writestr('[Content_Types].xml', '<?xml version=\"1.0\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
            "z.writestr('xl/workbook.xml', '<?xml version=\"1.0\"?><workbook "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
            "name=\"Данные\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>')\n"
            "z.writestr('xl/_rels/workbook.xml.rels', '<?xml version=\"1.0\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId7\" "
            "Type=\"x\" Target=\"/xl/worksheets/data.xml\"/></Relationships>')\n"
            "z.writestr('xl/sharedStrings.xml', '<?xml version=\"1.0\"?><sst "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><r><t>Рег</t></r><r><rPr><b/></"
            "rPr><t>ион</t></r><rPh><t>x</t></rPh></si><si><t xml:space=\"preserve\"> Город </t></si></sst>')\n"
            "z.writestr('xl/worksheets/data.xml', '<?xml version=\"1.0\"?><worksheet "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"D1\" "
            "t=\"inlineStr\"><is><t>Kq</t></is></c></row>"
            "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Удмуртия</t></is></c><c r=\"B3\" t=\"b\"><v>1</v></c><c "
            "r=\"D3\"><v>7.1E-1</v></c></row>"
            "</sheetData></worksheet>')\n"
            "z.close()\n"),
        hand);
    const Sheet b = readXlsx(hand);
    // Row 1 has no C1 cell, so the third header field is empty, and the inline string in D1 fills
    // the fourth.
    EXPECT_EQ(b.header,
              (QStringList{QStringLiteral("Регион"), QStringLiteral(" Город "), QString(), QStringLiteral("Kq")}));
    ASSERT_EQ(b.rows.size(), 1u);
    // Only row 3 holds data. B3 is the boolean 1, read as 'да'. The missing C3 is empty. D3's
    // 7.1E-1 becomes 0,71.
    EXPECT_EQ(b.rows[0],
              (QStringList{QStringLiteral("Удмуртия"), QStringLiteral("да"), QString(), QStringLiteral("0,71")}));
    EXPECT_EQ(b.lines, (std::vector<int>{3}));
}

TEST(Xlsx, ADamagedFileIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file begins like a ZIP archive but cannot be unpacked.
    f.write("PK\x03\x04 not really a zip");
    f.close();
    try {
        readSheet(path);
        FAIL() << "a damaged file was read";
    } catch (const Error& e) {
        // The message must name the file that was refused.
        EXPECT_TRUE(e.text().contains(QStringLiteral("broken.xlsx"))) << e.text().toStdString();
    }
}

namespace {

// A minimal workbook around the sheet XML given (rows inside sheetData), written by Python's zipfile.
QString workbookWith(const QTemporaryDir& dir, const QString& name, const QString& rowsExpression)
{
    // rowsExpression is Python code. Its value, a string, becomes the sheet rows after the fixed
    // header row, whose one cell A1 holds Код. The package has no content types, no relationships
    // and no namespaces, and readXlsx still reads it, as the far.xlsx case shows.
    const QString path = dir.filePath(name);
    runPython(QStringLiteral("import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                             "z.writestr('xl/workbook.xml', '<workbook><sheets><sheet name=\"a\" sheetId=\"1\"/>"
                             "</sheets></workbook>')\n"
                             "rows = %1\n"
                             "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
                             "t=\"inlineStr\"><is><t>Код</t></is></c></row>' + rows + '</sheetData></worksheet>')\n"
                             "z.close()\n")
                  .arg(rowsExpression),
              path);
    return path;
}

} // namespace

// A small archive that would inflate to gigabytes, or a cell reference past the last column that
// overflowed the column number: refused with a message before memory is spent on them.
TEST(Xlsx, FilesMadeToExhaustMemoryAreRefused)
{
    QTemporaryDir dir;
    // Each case holds the Python expression for the rows and a part of the expected message. The
    // first case is 40 MiB of spaces, which deflate to a small archive. The second has a column of
    // seven letters. XFE is one column past XFD, the last column of the xlsx format (16384).
    const std::pair<const char*, const char*> refused[] = {
        {"' ' * (40 * 1024 * 1024)", "больше 200 МБ"},
        {"'<row r=\"2\"><c r=\"AAAAAAA2\"><v>1</v></c></row>'", "ссылается на ячейку «AAAAAAA2» за последним столбцом"},
        {"'<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>'", "за последним столбцом"},
    };
    for (const auto& [rows, message] : refused) {
        // Each case overwrites bomb.xlsx, since zipfile opens it with mode 'w'.
        const QString path = workbookWith(dir, QStringLiteral("bomb.xlsx"), QString::fromUtf8(rows));
        try {
            readXlsx(path);
            // ADD_FAILURE rather than FAIL, so the loop still tries the remaining cases.
            ADD_FAILURE() << "read: " << rows;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(message))) << e.text().toStdString();
        }
    }

    // The last column itself is a cell like any other; below the header it is not kept.
    const Sheet far =
        readXlsx(workbookWith(dir, QStringLiteral("far.xlsx"),
                              QStringLiteral("'<row r=\"2\"><c r=\"A2\"><v>5</v></c><c r=\"XFD2\"><v>1</v>"
                                             "</c></row>' * 1000")));
    // The row string is repeated 1000 times, so all rows are numbered 2, each with A2 = 5 and XFD2
    // = 1. The header has one column, so every row comes back with that one field: the XFD cell is
    // read but not kept.
    ASSERT_EQ(far.rows.size(), 1000u);
    EXPECT_EQ(far.rows.back(), QStringList{QStringLiteral("5")});
}

TEST(Csv, AFileFarBeyondAnyTableIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF\xD0\x9A\xD0\xBE\xD0\xB4\r\n");
    // 201 MiB is 210,763,776 bytes, just over the 200 MB named in the message. resize extends the
    // file without writing data, and readSheet must refuse it on its size alone.
    ASSERT_TRUE(f.resize(201LL * 1024 * 1024)); // sparse: no disk is spent on it
    f.close();
    try {
        readSheet(path);
        FAIL() << "a 201 MB file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("больше 200 МБ"))) << e.text().toStdString();
    }
}
