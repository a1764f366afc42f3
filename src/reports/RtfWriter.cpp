#include "reports/RtfWriter.h"

#include "reports/Cp1251.h"

#include <cmath>

namespace drenolit::reports {

namespace {

QByteArray number(int n)
{
    return QByteArray::number(n);
}

QByteArray hexByte(char byte)
{
    static const char digits[] = "0123456789abcdef";
    const auto b = static_cast<unsigned char>(byte);
    // The high nibble comes first; byte 0xA5 gives \'a5.
    return QByteArray("\\'") + digits[b >> 4] + digits[b & 0x0F];
}

QByteArray borders(RtfBorder border)
{
    static const QByteArray line = QByteArrayLiteral("\\brdrs\\brdrw10");
    switch (border) {
    case RtfBorder::None:
        return {};
    case RtfBorder::Bottom:
        return "\\clbrdrb" + line;
    case RtfBorder::Box:
        return "\\clbrdrt" + line + "\\clbrdrl" + line + "\\clbrdrb" + line + "\\clbrdrr" + line;
    }
    return {};
}

QByteArray alignment(RtfAlign align)
{
    switch (align) {
    case RtfAlign::Left:
        return QByteArrayLiteral("\\ql");
    case RtfAlign::Centre:
        return QByteArrayLiteral("\\qc");
    case RtfAlign::Right:
        return QByteArrayLiteral("\\qr");
    case RtfAlign::Justify:
        return QByteArrayLiteral("\\qj");
    }
    return {};
}

} // namespace

RtfWriter::RtfWriter(const RtfPage& page) : m_page(page)
{
    // Black is always at position 0, so colourIndex gives it 1. Index 0 of the written table is
    // the empty entry after \colortbl.
    m_colours.append(RtfColour{0, 0, 0});
}

int RtfWriter::twips(double mm)
{
    // 25.4 mm is 1440 twips; 10 mm gives 566.93, rounded to 567.
    return static_cast<int>(std::lround(mm * 1440.0 / 25.4));
}

QByteArray RtfWriter::escaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
        } else {
            // \u takes a signed 16-bit number; the one byte after it is what old readers show.
            const int signedUnit = u >= 0x8000 ? static_cast<int>(u) - 0x10000 : static_cast<int>(u);
            out += "\\u" + number(signedUnit);
            // Code units below 0x80 that reach here are control characters or DEL. They skip the
            // lookup and fall back to '?'.
            const std::optional<char> byte = u >= 0x80 ? cp1251::byteOf(u) : std::nullopt;
            out += byte ? hexByte(*byte) : QByteArray("?");
        }
    }
    return out;
}

int RtfWriter::colourIndex(const RtfColour& colour)
{
    const qsizetype i = m_colours.indexOf(colour);
    // RTF index = list position + 1, because the colour table written by document() starts with
    // the empty default entry.
    if (i >= 0)
        return static_cast<int>(i) + 1;
    m_colours.append(colour);
    return static_cast<int>(m_colours.size());
}

void RtfWriter::addRow(double top, double bottom, const QList<RtfCell>& cells)
{
    // Both edges are rounded separately: top 10 and bottom 20.05 give 567 and 1137, a height of
    // 570.
    const int height = twips(bottom) - twips(top);
    // A row of zero or negative height, or one with no cells, is dropped without output.
    if (height <= 0 || cells.isEmpty())
        return;

    // A negative \trrh makes the height exact instead of a minimum. Zero gap and padding keep each
    // cell edge where \cellx puts it.
    QByteArray row = "\\trowd\\trgaph0\\trleft0\\trrh-" + number(height) + "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\n";
    for (const RtfCell& cell : cells) {
        if (cell.merge == RtfMerge::First)
            row += "\\clvmgf";
        else if (cell.merge == RtfMerge::Continued)
            row += "\\clvmrg";
        if (cell.middle)
            row += "\\clvertalc";
        row += borders(cell.border);
        if (cell.shading)
            row += "\\clcbpat" + number(colourIndex(*cell.shading));
        if (cell.padding > 0) {
            // Word's cell padding names swap left and top: \clpadt is the left padding.
            const QByteArray pad = number(twips(cell.padding));
            row += "\\clpadt" + pad + "\\clpadft3\\clpadr" + pad + "\\clpadfr3";
        }
        // \cellx gives only the right edge; the left edge is the previous cell's right edge.
        row += "\\cellx" + number(twips(cell.right)) + '\n';
    }
    for (const RtfCell& cell : cells) {
        // Blank and continued cells still need their own \cell so the count matches the \cellx
        // list. Their paragraph is 1 point (\fs counts half-points).
        if (cell.text.isEmpty() || cell.merge == RtfMerge::Continued) {
            row += "\\pard\\plain\\intbl\\fs2\\cell\n";
            continue;
        }
        // \f0 and \f1 follow the font table order in document(); 12 points become \fs24.
        row += "\\pard\\plain\\intbl" + alignment(cell.align) + (cell.font == RtfFont::Arial ? "\\f1" : "\\f0") +
               "\\fs" + number(cell.points * 2) + (cell.bold ? "\\b" : "") +
               (cell.spacing != 0 ? QByteArray("\\expndtw" + number(cell.spacing)) : QByteArray()) + ' ' +
               escaped(cell.text) + "\\cell\n";
    }
    row += "\\row\n";
    m_body += row;
}

QByteArray RtfWriter::document() const
{
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}}\n"
                     "{\\colortbl;";
    // Written in registration order, so the numbers colourIndex handed out match this table.
    for (const RtfColour& c : m_colours)
        doc += "\\red" + number(c.red) + "\\green" + number(c.green) + "\\blue" + number(c.blue) + ';';
    doc += "}\n";
    const QByteArray size = number(twips(m_page.width)) + "\\paperh" + number(twips(m_page.height));
    const QByteArray margins = number(twips(m_page.left)) + "\\margr" + number(twips(m_page.right)) + "\\margt" +
                               number(twips(m_page.top)) + "\\margb" + number(twips(m_page.bottom));
    doc += "\\paperw" + size + "\\margl" + margins + '\n';
    // The same size and margins are repeated as section properties after the document-wide ones.
    doc += "\\sectd\\pgwsxn" + number(twips(m_page.width)) + "\\pghsxn" + number(twips(m_page.height)) + "\\marglsxn" +
           number(twips(m_page.left)) + "\\margrsxn" + number(twips(m_page.right)) + "\\margtsxn" +
           number(twips(m_page.top)) + "\\margbsxn" + number(twips(m_page.bottom)) + '\n';
    doc += m_body;
    // A tiny closing paragraph: a normal one after a long table would spill onto a second page.
    doc += "\\pard\\plain\\fs2\\sl-20\\slmult0\\par}\n";
    return doc;
}

} // namespace drenolit::reports
