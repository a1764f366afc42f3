// The RTF writer: text escapes, twips without drift down a long page, and cell properties as a
// reader of RTF sees them.

#include "reports/RtfWriter.h"

#include "RtfReader.h"

#include <gtest/gtest.h>

using namespace drenolit;
using drenolit::reports::RtfWriter;

namespace {

// label names each test case, so it must be unique and usable as a test name.
struct EscapeCase
{
    const char* label;
    QString text;
    QByteArray rtf;
};

class RtfEscapes : public testing::TestWithParam<EscapeCase>
{
};

// Compares bytes exactly, so a needless escape fails as much as a missing one.
TEST_P(RtfEscapes, KeepEveryCharacterReadable)
{
    EXPECT_EQ(RtfWriter::escaped(GetParam().text).toStdString(), GetParam().rtf.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfEscapes,
                         testing::Values(EscapeCase{"ascii", QStringLiteral("2,5 * S - m) %"), "2,5 * S - m) %"},
                                         EscapeCase{"rtfSpecials", QStringLiteral("a\\b{c}"), "a\\\\b\\{c\\}"},
                                         // The byte after \u is the windows-1251 fallback that \uc1 skips.
                                         EscapeCase{"cyrillic", QStringLiteral("Нд"), "\\u1053\\'cd\\u1076\\'e4"},
                                         EscapeCase{"yoAndNumero", QStringLiteral("ё№"), "\\u1105\\'b8\\u8470\\'b9"},
                                         EscapeCase{"latinLookAlikes", QStringLiteral("Hд"), "H\\u1076\\'e4"},
                                         EscapeCase{"notInCodePage", QStringLiteral("中"), "\\u20013?"},
                                         EscapeCase{"aboveSignedRange", QStringLiteral("\uFB01"), "\\u-1279?"},
                                         EscapeCase{"lineBreak", QStringLiteral("за\n "),
                                                    "\\u1079\\'e7\\u1072\\'e0\\line  "},
                                         EscapeCase{"doubledBlank", QStringLiteral("a  b"), "a  b"}),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.label); });

// Each 5 mm row is 5 × 1440 / 25.4 ≈ 283.46 twips; adding a rounded 283 per row would put row 570
// at 161310 instead of 161575, 265 twips short. The reader stacks tops from row heights, so each
// top only matches when heights are taken from rounded absolute edges. The page is 3000 mm high so
// all 2850 mm of rows fit.
TEST(RtfWriter, RowEdgesDoNotDriftDownALongPage)
{
    RtfWriter writer({210, 3000, 30, 20, 20, 20});
    reports::RtfCell cell;
    cell.right = 160;
    const int rows = 570;
    for (int i = 0; i < rows; ++i)
        writer.addRow(5.0 * i, 5.0 * (i + 1), {cell});
    const test::RtfDocument doc = test::readRtf(writer.document());
    ASSERT_EQ(doc.rows.size(), rows);
    for (int i = 0; i < rows; ++i)
        ASSERT_EQ(doc.rows.at(i).top, RtfWriter::twips(5.0 * i)) << "row " << i;
    EXPECT_EQ(doc.totalHeight(), RtfWriter::twips(5.0 * rows));
}

// The expected settings are millimetres × 1440 / 25.4, rounded: 210 → 11905.5 → 11906, 3000 →
// 170078.7 → 170079, 30 → 1700.8 → 1701, 20 → 1133.9 → 1134.
TEST(RtfWriter, PageAndFontsReachTheReader)
{
    RtfWriter writer({210, 3000, 30, 20, 20, 20});
    const test::RtfDocument doc = test::readRtf(writer.document());
    EXPECT_TRUE(doc.balanced);
    EXPECT_EQ(doc.settings.value(QStringLiteral("paperw")), 11906);
    EXPECT_EQ(doc.settings.value(QStringLiteral("paperh")), 170079);
    EXPECT_EQ(doc.settings.value(QStringLiteral("margl")), 1701);
    EXPECT_EQ(doc.settings.value(QStringLiteral("margr")), 1134);
    EXPECT_EQ(doc.settings.value(QStringLiteral("margt")), 1134);
    EXPECT_EQ(doc.settings.value(QStringLiteral("margb")), 1134);
    // The font order fixes the numbers the cells use: 0 for Times New Roman, 1 for Arial.
    EXPECT_EQ(doc.fonts, QStringList({QStringLiteral("Times New Roman"), QStringLiteral("Arial")}));
}

// Right edges are absolute millimetres: 10 → 566.9 → 567, 40 → 2267.7 → 2268, 160 → 9070.9 → 9071
// twips.
TEST(RtfWriter, CellPropertiesReachTheReader)
{
    RtfWriter writer({210, 3000, 30, 20, 20, 20});
    reports::RtfCell gap;
    gap.right = 10;
    reports::RtfCell boxed;
    boxed.right = 40;
    boxed.text = QStringLiteral("Код \nвещества");
    boxed.font = reports::RtfFont::Arial;
    boxed.points = 10;
    boxed.align = reports::RtfAlign::Centre;
    boxed.border = reports::RtfBorder::Box;
    boxed.shading = reports::RtfColour{216, 216, 216};
    reports::RtfCell underlined;
    underlined.right = 160;
    underlined.text = QStringLiteral("Итого");
    underlined.bold = true;
    underlined.middle = true;
    underlined.align = reports::RtfAlign::Right;
    underlined.border = reports::RtfBorder::Bottom;
    underlined.merge = reports::RtfMerge::First;
    writer.addRow(0, 5, {gap, boxed, underlined});
    underlined.merge = reports::RtfMerge::Continued;
    writer.addRow(5, 9, {gap, boxed, underlined});

    const test::RtfDocument doc = test::readRtf(writer.document());
    ASSERT_TRUE(doc.balanced);
    ASSERT_EQ(doc.rows.size(), 2);
    const QList<test::RtfCellView>& cells = doc.rows.at(0).cells;
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells.at(0).left, 0);
    EXPECT_EQ(cells.at(0).right, 567);
    // A cell with no border set draws no sides at all.
    EXPECT_TRUE(cells.at(0).borders.isEmpty());

    EXPECT_EQ(cells.at(1).right, 2268);
    EXPECT_EQ(cells.at(1).text, QStringLiteral("Код \nвещества"));
    EXPECT_EQ(cells.at(1).borders, QStringLiteral("tlbr"));
    // Index 0 is the auto colour, so a real shading must point past it and still inside the table.
    ASSERT_GT(cells.at(1).shading, 0);
    ASSERT_LT(cells.at(1).shading, doc.colours.size());
    EXPECT_EQ(doc.colours.at(cells.at(1).shading).red, 216);
    EXPECT_EQ(cells.at(1).align, 'c');
    EXPECT_EQ(cells.at(1).font, 1);
    // 10 points are written as 20 half-points.
    EXPECT_EQ(cells.at(1).halfPoints, 20);
    EXPECT_FALSE(cells.at(1).bold);

    EXPECT_EQ(cells.at(2).right, 9071);
    EXPECT_EQ(cells.at(2).text, QStringLiteral("Итого"));
    EXPECT_EQ(cells.at(2).borders, QStringLiteral("b"));
    EXPECT_EQ(cells.at(2).merge, QStringLiteral("first"));
    EXPECT_TRUE(cells.at(2).middle);
    EXPECT_TRUE(cells.at(2).bold);
    EXPECT_EQ(cells.at(2).align, 'r');
    // A cell that sets neither font nor size comes out as font 0 at 24 half-points.
    EXPECT_EQ(cells.at(2).font, 0);
    EXPECT_EQ(cells.at(2).halfPoints, 24);

    // The lower part of a merged cell keeps the frame, or the merged cell loses its bottom line.
    const test::RtfCellView& lower = doc.rows.at(1).cells.at(2);
    EXPECT_EQ(lower.merge, QStringLiteral("continued"));
    EXPECT_EQ(lower.borders, QStringLiteral("b"));
    // The same text is passed for the continued part, yet the reader finds none there.
    EXPECT_TRUE(lower.text.isEmpty());
}

} // namespace
