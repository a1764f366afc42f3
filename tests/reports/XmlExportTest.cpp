// The XML export: exact bytes of the exchange file, value texts, escaping, code page, any name
// through a real XML reader, and write failures.

#include "reports/XmlExport.h"

#include "FailingDevice.h"
#include "TableRows.h"
#include "reports/Cp1251.h"
#include "store/Error.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace drenolit;
using drenolit::test::TableRows;

namespace {

// Field names for every table built in this file, in the order each row gives its values: code,
// name, massa, PDS.
const QStringList resultFields{QStringLiteral("SUBS_CODE"), QStringLiteral("NAME"), QStringLiteral("MASSA"),
                               QStringLiteral("PDS")};

// Reads a reference file from the folder set at build time by DRENOLIT_GOLDEN_DIR. A file that
// does not open gives an empty array, which the tests reject with ASSERT_FALSE(isEmpty()) or by a
// line count.
QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(DRENOLIT_GOLDEN_DIR "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Decodes windows-1251 bytes to Unicode and returns them as UTF-8. Comparisons against Qt literals
// then work on characters, and a failure prints readable text.
std::string fromCp1251(const QByteArray& bytes)
{
    QStringDecoder decode("windows-1251");
    return QString(decode.decode(bytes)).toStdString();
}

// Splits at '\n' only, so each line keeps its '\r'. The empty piece after the final newline is
// dropped: "a\r\nb\r\n" gives "a\r" and "b\r".
QList<QByteArray> lines(const QByteArray& bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Compares the whole export byte for byte with the reference file. The rows include an exponent
// value (3e-5) and a null PDS.
TEST(XmlExport, ThreeRowsGiveTheNineFixedLinesAndOneElementPerRowInOrder)
{
    const TableRows rows(resultFields, {
                                           {101, QStringLiteral("Взвешенные вещества"), 0.25, 0.25},
                                           {102, QStringLiteral("Нефтепродукты"), 3e-5, QVariant()},
                                           {103, QStringLiteral("Железо общее"), 12.0, 1.2e-6},
                                       });
    const QByteArray expected = golden("three-rows.xml");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(reports::exportXml(rows), expected);
}

TEST(XmlExport, NoRowsGiveExactlyTheNineFixedLines)
{
    const TableRows rows(resultFields, {});
    const QByteArray bytes = reports::exportXml(rows);
    EXPECT_EQ(bytes, golden("no-rows.xml"));
    // With no rows the file is only the fixed lines. Each row adds one line, so the one-row tests
    // below expect ten.
    EXPECT_EQ(lines(bytes).size(), 9);
}

TEST(XmlExport, EveryLineEndsInCrLfWithoutByteOrderMark)
{
    const TableRows rows(resultFields, {{1, QStringLiteral("Хлориды"), 1.5, 2.0}});
    const QByteArray bytes = reports::exportXml(rows);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Every line, the last one included, must keep a '\r', because lines() splits on '\n' and the
    // output ends in CRLF.
    for (const QByteArray& line : lines(bytes))
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
    // The name must appear as single-byte windows-1251 text, not as UTF-8.
    EXPECT_TRUE(bytes.contains("name=\"\xD5\xEB\xEE\xF0\xE8\xE4\xFB\"")) << "Хлориды in windows-1251";
}

// A row with code 7 and name Медь, the massa and PDS values handed to the table, and the element
// line expected for it.
struct ValueCase
{
    const char* label;
    QVariant massa;
    QVariant pds;
    QString element;
};

class XmlValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(XmlValues, AreWrittenAsTheFieldsGiveThem)
{
    const ValueCase& c = GetParam();
    const TableRows rows(resultFields, {{7, QStringLiteral("Медь"), c.massa, c.pds}});
    const QList<QByteArray> out = lines(reports::exportXml(rows));
    ASSERT_EQ(out.size(), 10);
    // out.at(5) is the sixth line, where the only row's element sits among the fixed lines. '\r'
    // is added because lines() keeps it.
    EXPECT_EQ(fromCp1251(out.at(5)), QString(c.element + u'\r').toStdString());
}

// 0.25 is written with a decimal comma. 3e-5 is written in exponent form, but 1e-4 as plain
// "0,0001". A null QVariant gives an empty attribute, and string values pass through unchanged,
// blanks included.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlValues,
    testing::Values(ValueCase{"quarter", 0.25, 0.25,
                              QStringLiteral("<F code=\"7\" name=\"Медь\" massa=\"0,25\" PDS=\"0,25\"/>")},
                    ValueCase{"exponent", 3e-5, 1e-4,
                              QStringLiteral("<F code=\"7\" name=\"Медь\" massa=\"3E-5\" PDS=\"0,0001\"/>")},
                    ValueCase{"nullDischarge", 12.0, QVariant(),
                              QStringLiteral("<F code=\"7\" name=\"Медь\" massa=\"12\" PDS=\"\"/>")},
                    ValueCase{"textValues", QStringLiteral("1,5"), QStringLiteral(" x "),
                              QStringLiteral("<F code=\"7\" name=\"Медь\" massa=\"1,5\" PDS=\" x \"/>")}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.label); });

// The code is escaped like the name. Quotes, '&' and '<' become entities, while '>' stays. Ё, №
// and € stay as code page characters. 中 becomes &#20013;, and the emoji, a surrogate pair in
// QString, becomes the single reference &#128512;. Tab and newline become &#9; and &#10;, which
// keeps the element on one line and stops an XML reader from normalizing them to spaces.
TEST(XmlExport, ReservedAndForeignCharactersBecomeReferences)
{
    const TableRows rows(resultFields,
                         {{QStringLiteral("A&B"), QStringLiteral("\"Ёж\" <№> 中 \U0001F600 €\tx\ny"), 1.0, 2.0}});
    const QList<QByteArray> out = lines(reports::exportXml(rows));
    ASSERT_EQ(out.size(), 10);
    EXPECT_EQ(fromCp1251(out.at(5)),
              QStringLiteral("<F code=\"A&amp;B\" name=\"&quot;Ёж&quot; &lt;№> &#20013; &#128512; €&#9;x&#10;y\" "
                             "massa=\"1\" PDS=\"2\"/>\r")
                  .toStdString());
}

struct NameCase
{
    const char* label;
    QString name;
    QString parsed; // what an XML reader gets back
};

// Lets gtest print a case by its label instead of its raw field bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.label;
}

class XmlNames : public testing::TestWithParam<NameCase>
{
};

// Whatever a name holds, the file stays well-formed XML of ten CRLF lines, and a reader gets the
// name back; a character XML cannot carry at all arrives as U+FFFD.
TEST_P(XmlNames, ReachAnXmlReader)
{
    const NameCase& c = GetParam();
    const TableRows rows(resultFields, {{101, c.name, 1.0, 2.0}});
    const QByteArray bytes = reports::exportXml(rows);

    const QList<QByteArray> out = lines(bytes);
    ASSERT_EQ(out.size(), 10);
    // Each of the ten lines has exactly one '\r', at its end. A CR inside a name must therefore
    // have been written as a reference.
    for (const QByteArray& line : out)
        EXPECT_TRUE(line.endsWith('\r') && !line.chopped(1).contains('\r')) << line.constData();

    // Reads the raw bytes, so the reader must handle the encoding the file declares. Only the row
    // element carries a name attribute, so exactly one name is expected.
    QXmlStreamReader reader(bytes);
    QStringList names;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.attributes().hasAttribute(QStringLiteral("name")))
            names.append(reader.attributes().value(QStringLiteral("name")).toString());
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(names, QStringList{c.parsed});

    // A second, independent reader: xmllint reads the bytes from standard input ("-"). Exit code 0
    // means the document is well-formed.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    // Unlike XmlParseTest, a missing xmllint fails this test instead of skipping it.
    ASSERT_TRUE(xmllint.waitForStarted()) << "xmllint (Debian package libxml2-utils) is needed";
    xmllint.write(bytes);
    xmllint.closeWriteChannel();
    ASSERT_TRUE(xmllint.waitForFinished());
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}

// Line breaks, including "\r\n", and the tab come back exactly. Control characters, NUL, a lone
// surrogate and U+FFFE come back as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlNames,
    testing::Values(
        NameCase{"cyrillic", QStringLiteral("Взвешенные вещества"), QStringLiteral("Взвешенные вещества")},
        NameCase{"reserved", QStringLiteral("\"A\" & <B> 'C'"), QStringLiteral("\"A\" & <B> 'C'")},
        NameCase{"outsideTheCodePage", QStringLiteral("中 \U0001F600 ½ ê"), QStringLiteral("中 \U0001F600 ½ ê")},
        NameCase{"unassignedByte", QString(QChar(0x98)), QString(QChar(0x98))},
        NameCase{"lineBreaksAndTab", QStringLiteral("a\nb\r\nc\td"), QStringLiteral("a\nb\r\nc\td")},
        NameCase{"controlCharacter", QStringLiteral("a\u0001b\u001Fc"), QStringLiteral("a\uFFFDb\uFFFDc")},
        NameCase{"nul", QString(QStringLiteral("a")) + QChar(0) + u'b', QStringLiteral("a\uFFFDb")},
        NameCase{"loneSurrogate", QString(QStringLiteral("a")) + QChar(0xD800) + u'b', QStringLiteral("a\uFFFDb")},
        NameCase{"nonCharacter", QString(QStringLiteral("a")) + QChar(0xFFFE) + u'b', QStringLiteral("a\uFFFDb")}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(XmlExport, AFailedWriteIsReported)
{
    const TableRows rows(resultFields, {{101, QStringLiteral("Цинк"), 0.5, 0.5}});
    // The test expects exactly 100 bytes to have reached this device when writeXml throws Error.
    test::FailingDevice device(100);
    EXPECT_THROW(reports::writeXml(&device, rows), Error);
    EXPECT_EQ(device.written().size(), 100);
}

// Writing to a working device gives the same bytes as exportXml.
TEST(XmlExport, AWholeWriteSucceeds)
{
    const TableRows rows(resultFields, {{101, QStringLiteral("Цинк"), 0.5, 0.5}});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    reports::writeXml(&buffer, rows);
    EXPECT_EQ(buffer.data(), reports::exportXml(rows));
}

TEST(XmlExport, AnUnreadableFieldWritesNothing)
{
    // Lower-case field names with no PDS column. The throw must come before any byte reaches the
    // buffer.
    const TableRows rows({QStringLiteral("subs_code"), QStringLiteral("name"), QStringLiteral("massa")},
                         {{101, QStringLiteral("Цинк"), 0.5}});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(reports::writeXml(&buffer, rows), Error);
    EXPECT_TRUE(buffer.data().isEmpty());
}

// The built-in table serves Qt builds without the code page; it must agree with Qt's converter.
TEST(Cp1251, TableAgreesWithQtsConverter)
{
    // Stateless, so each byte is decoded on its own and no state carries from one byte to the
    // next.
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid());
    int mapped = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        const QString unit = decoder.decode(QByteArrayView(&byte, 1));
        ASSERT_EQ(unit.size(), 1);
        // Bytes the decoder reports as the replacement character have no mapping and are skipped.
        if (unit.at(0) == QChar::ReplacementCharacter)
            continue;
        ++mapped;
        // The internal table and the public byteOf must both map the character back to the byte it
        // came from.
        EXPECT_EQ(reports::cp1251::detail::tableByteOf(unit.at(0).unicode()), std::optional<char>(byte))
            << "byte " << b;
        EXPECT_EQ(reports::cp1251::byteOf(unit.at(0).unicode()), std::optional<char>(byte)) << "byte " << b;
    }
    // At least 127 of the 128 upper bytes must map, so a decoder that replaced most bytes cannot
    // pass by checking nothing.
    EXPECT_GE(mapped, 127);
}

} // namespace
