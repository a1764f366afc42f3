// The RTF writer: any text in any cell, in any font, style and layout the writer offers, gives a
// document that an independent reader accepts, and that reader gets every cell's text back.

#include "FuzzCheck.h"
#include "RtfCheck.h"
#include "reports/RtfWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace drenolit;
using namespace drenolit::reports;

namespace {

// Builds 0 to 40 UTF-16 units. A 0..5 draw picks the source of each unit, and draws 3, 4 and 5 all
// fall to the default, so about half the units are arbitrary.
QString anyText(FuzzedDataProvider& in)
{
    const int length = in.ConsumeIntegralInRange(0, 40);
    QString text;
    for (int i = 0; i < length; ++i) {
        // Mostly the characters a report holds, now and then any UTF-16 unit.
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            // The range of Cyrillic capital and small letters А to я.
            text += QChar(in.ConsumeIntegralInRange<char16_t>(0x410, 0x44F));
            break;
        case 1:
            text += QChar(in.ConsumeIntegralInRange<char16_t>(0, 0x7F));
            break;
        case 2:
            // The literal has nine characters, so draw 9 picks its terminating U+0000. The others
            // are the characters RTF treats specially, plus line breaks, tab, space and the
            // apostrophe.
            text += QChar(u"\\{}\n\r\t ?'"[in.ConsumeIntegralInRange(0, 9)]);
            break;
        default:
            // Any 16-bit value, lone surrogates and noncharacters included.
            text += QChar(in.ConsumeIntegral<char16_t>());
            break;
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    RtfPage page;
    page.height = in.ConsumeFloatingPointInRange(10.0, 3000.0);
    page.left = in.ConsumeFloatingPointInRange(0.0, 40.0);
    page.right = in.ConsumeFloatingPointInRange(0.0, 40.0);
    page.top = in.ConsumeFloatingPointInRange(0.0, 40.0);
    page.bottom = in.ConsumeFloatingPointInRange(0.0, 40.0);
    RtfWriter writer(page);

    QStringList expected;
    // Rows stack, each starting at the previous bottom. A height draw of 0 gives zero-height rows.
    double top = 0;
    const int rows = in.ConsumeIntegralInRange(0, 6);
    for (int r = 0; r < rows; ++r) {
        const double bottom = top + in.ConsumeFloatingPointInRange(0.0, 30.0);
        QList<RtfCell> cells;
        double right = 0;
        const int count = in.ConsumeIntegralInRange(0, 6);
        for (int c = 0; c < count; ++c) {
            RtfCell cell;
            // Right edges accumulate, so cells never move left, but a 0 draw gives a zero-width
            // cell.
            right += in.ConsumeFloatingPointInRange(0.0, 60.0);
            cell.right = right;
            cell.text = anyText(in);
            cell.font = in.ConsumeBool() ? RtfFont::Arial : RtfFont::TimesNewRoman;
            cell.points = in.ConsumeIntegralInRange(1, 72);
            cell.bold = in.ConsumeBool();
            cell.spacing = in.ConsumeIntegralInRange(-100, 100);
            cell.align = static_cast<RtfAlign>(in.ConsumeIntegralInRange(0, 3));
            cell.middle = in.ConsumeBool();
            cell.border = static_cast<RtfBorder>(in.ConsumeIntegralInRange(0, 2));
            if (in.ConsumeBool())
                cell.shading = RtfColour{in.ConsumeIntegralInRange(0, 255), in.ConsumeIntegralInRange(0, 255),
                                         in.ConsumeIntegralInRange(0, 255)};
            cell.merge = static_cast<RtfMerge>(in.ConsumeIntegralInRange(0, 2));
            cell.padding = in.ConsumeFloatingPointInRange(0.0, 5.0);
            cells.append(cell);
        }
        // A row of no height or no cells is left out; a continued cell prints nothing.
        if (RtfWriter::twips(bottom) > RtfWriter::twips(top) && !cells.isEmpty()) {
            for (const RtfCell& cell : cells)
                expected.append(cell.merge == RtfMerge::Continued ? QString() : cell.text);
        }
        // Every row is passed to the writer, the empty and zero-height ones included, so the
        // writer must drop those itself for the counts to match.
        writer.addRow(top, bottom, cells);
        top = bottom;
    }

    const QByteArray document = writer.document();
    const fuzz::RtfCheck check = fuzz::checkRtf(document);
    FUZZ_CHECK(check.ok, check.problem);
    // A cell dropped or invented anywhere fails here, before any texts are compared.
    FUZZ_CHECK(check.cellTexts.size() == expected.size(),
               QStringLiteral("%1 cells read, %2 written").arg(check.cellTexts.size()).arg(expected.size()));
    // Texts are compared position by position, so the reader must return the cells in the order
    // they were written.
    for (qsizetype i = 0; i < expected.size(); ++i)
        FUZZ_CHECK(check.cellTexts.at(i) == expected.at(i), fuzz::shown(expected.at(i)) +
                                                                QStringLiteral(" reads back as ") +
                                                                fuzz::shown(check.cellTexts.at(i)));
    return 0;
}
