/*
 * Parses RTF bytes in one pass into an RtfDocument of page settings, font and colour tables, and
 * table rows with their cell properties and text. Reader walks the bytes: braces save and restore
 * a GroupState, control words go through control() to apply(), and plain characters go to text().
 * Destination words in the group state route text into the font table, the colour table or the
 * body paragraph. Cell definitions gather between \trowd and \cellx, \cell fills the next
 * definition with the paragraph and its formatting, and \row stores the row at a running top.
 */
#include "RtfReader.h"

#include <QStringDecoder>
#include <cctype>

namespace drenolit::test {

// Walks rows, then cells within a row, in document order, and leaves out empty cells, so the
// list's positions need not match cell positions.
QStringList RtfDocument::cellTexts() const
{
    QStringList texts;
    for (const RtfRowView& row : rows) {
        for (const RtfCellView& cell : row.cells) {
            if (!cell.text.isEmpty())
                texts.append(cell.text);
        }
    }
    return texts;
}

// Sum of the row heights as read from \trrh; the reader also stacks each row's top from these
// heights, so this equals the last row's bottom.
int RtfDocument::totalHeight() const
{
    int h = 0;
    for (const RtfRowView& row : rows)
        h += row.height;
    return h;
}

namespace {

enum class Destination
{
    Body,
    FontTable,
    ColourTable,
    Skipped
};

struct GroupState final
{
    // A destination set by \fonttbl or \colortbl lives in the group's state, so it ends at that
    // group's closing brace; nested groups start from a copy and so inherit it.
    Destination destination = Destination::Body;
    int font = 0;
    // 24 half-points is the 12-point size restored by \plain.
    int halfPoints = 24;
    bool bold = false;
};

class Reader final
{
public:
    explicit Reader(const QByteArray& rtf) : m_in(rtf), m_decoder("windows-1251") {}

    // Returns as soon as the outermost group closes, and sets balanced only then; an unmatched '}'
    // or running out of input returns with balanced still false.
    RtfDocument read()
    {
        int depth = 0;
        while (m_pos < m_in.size()) {
            const char c = m_in.at(m_pos++);
            if (c == '{') {
                m_stack.append(m_state);
                ++depth;
            } else if (c == '}') {
                if (m_stack.isEmpty())
                    return m_doc;
                m_state = m_stack.takeLast();
                if (--depth == 0) {
                    // Trailing whitespace is allowed after the last brace; anything else marks the
                    // document unbalanced.
                    m_doc.balanced = m_in.mid(m_pos).trimmed().isEmpty();
                    return m_doc;
                }
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                // Line ends in RTF source are not text, so they are dropped.
                continue;
            } else {
                text(QString(QChar::fromLatin1(c)));
            }
        }
        return m_doc;
    }

private:
    void text(const QString& s)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (m_state.destination) {
        case Destination::Body:
            m_paragraph += s;
            break;
        case Destination::FontTable:
            m_fontName += s;
            // A font entry ends at ';'; e.g. after \f1 Arial; with an empty list, index 0 is
            // padded with "" and fonts[1] becomes "Arial".
            if (m_fontName.endsWith(u';')) {
                m_fontName.chop(1);
                while (m_doc.fonts.size() <= m_fontNumber)
                    m_doc.fonts.append(QString());
                m_doc.fonts[m_fontNumber] = m_fontName.trimmed();
                m_fontName.clear();
            }
            break;
        case Destination::ColourTable:
            // Each ';' closes one colour with the components seen since the last one; a bare first
            // ';' yields the 0,0,0 auto entry.
            if (s == u";") {
                m_doc.colours.append(m_colour);
                m_colour = {};
            }
            break;
        case Destination::Skipped:
            break;
        }
    }

    void control()
    {
        // m_pos is just past the backslash here.
        const char c = m_in.at(m_pos);
        if (c == '\'') {
            const QByteArray byte = QByteArray::fromHex(m_in.mid(m_pos + 1, 2));
            m_pos += 3;
            text(m_decoder.decode(byte));
            return;
        }
        // Control symbols such as \\, \{ and \} stand for the character itself.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            text(QString(QChar::fromLatin1(c)));
            return;
        }
        QByteArray word;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in.at(m_pos))))
            word += m_in.at(m_pos++);
        QByteArray digits;
        if (m_pos < m_in.size() && m_in.at(m_pos) == '-')
            digits += m_in.at(m_pos++);
        while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in.at(m_pos))))
            digits += m_in.at(m_pos++);
        // One space after a control word is its delimiter, not text, so it is consumed.
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos;
        const bool hasParam = !digits.isEmpty() && digits != "-";
        apply(word, hasParam ? digits.toInt() : 0, hasParam);
    }

    void apply(const QByteArray& w, int n, bool hasParam)
    {
        const QString name = QString::fromLatin1(w);
        if (w == "fonttbl") {
            m_state.destination = Destination::FontTable;
        } else if (w == "colortbl") {
            m_state.destination = Destination::ColourTable;
        } else if (w == "f" && m_state.destination == Destination::FontTable) {
            m_fontNumber = n;
        } else if (w == "red") {
            m_colour.red = n;
        } else if (w == "green") {
            m_colour.green = n;
        } else if (w == "blue") {
            m_colour.blue = n;
        } else if (m_state.destination != Destination::Body) {
            return;
        } else if (w == "u") {
            text(QString(QChar(static_cast<char16_t>(n < 0 ? n + 0x10000 : n))));
            m_skip = 1;
        } else if (w == "line") {
            text(QStringLiteral("\n"));
        } else if (w == "trowd") {
            m_defs.clear();
            m_def = {};
            m_rowHeight = 0;
        } else if (w == "trrh") {
            // A negative \trrh means an exact height in RTF; the height kept is its magnitude.
            m_rowHeight = n < 0 ? -n : n;
        } else if (w == "clvmgf") {
            m_def.merge = QStringLiteral("first");
        } else if (w == "clvmrg") {
            m_def.merge = QStringLiteral("continued");
        } else if (w == "clvertalc") {
            m_def.middle = true;
        } else if (w == "clbrdrt" || w == "clbrdrl" || w == "clbrdrb" || w == "clbrdrr") {
            // Appends the last letter of the word, so \clbrdrt\clbrdrl\clbrdrb\clbrdrr gives
            // "tlbr" in the order written.
            m_def.borders += QChar::fromLatin1(w.back());
        } else if (w == "clcbpat") {
            m_def.shading = n;
        } else if (w == "cellx") {
            // \cellx gives an absolute right edge, so a cell's left edge is the previous cell's
            // right edge, or 0 for the first.
            m_def.left = m_defs.isEmpty() ? 0 : m_defs.last().right;
            m_def.right = n;
            m_defs.append(m_def);
            m_def = {};
        } else if (w == "pard") {
            m_align = 'l';
        } else if (w == "plain") {
            m_state.font = 0;
            m_state.halfPoints = 24;
            m_state.bold = false;
        } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            m_align = w.at(1);
        } else if (w == "f") {
            m_state.font = n;
        } else if (w == "fs") {
            m_state.halfPoints = n;
        } else if (w == "b") {
            // \b and \b1 turn bold on; only \b0 turns it off.
            m_state.bold = !hasParam || n != 0;
        } else if (w == "cell") {
            // Cells beyond those defined by \cellx are counted but their text and formatting are
            // dropped.
            if (m_cell < m_defs.size()) {
                RtfCellView& cell = m_defs[m_cell];
                cell.text = m_paragraph;
                cell.align = m_align;
                cell.font = m_state.font;
                cell.halfPoints = m_state.halfPoints;
                cell.bold = m_state.bold;
            }
            ++m_cell;
            m_paragraph.clear();
        } else if (w == "row") {
            // The row gets a copy of the current definitions; a row without its own \trowd would
            // reuse them, text included.
            m_doc.rows.append({m_top, m_rowHeight, m_defs});
            m_top += m_rowHeight;
            m_cell = 0;
            m_paragraph.clear();
        } else if (hasParam) {
            // Any other body word with a parameter, such as \paperw11906, is kept by name; a later
            // repeat overwrites it.
            m_doc.settings.insert(name, n);
        }
    }

    // Refers to the caller's bytes, which outlive the Reader because readRtf only uses it as a
    // temporary.
    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QStringDecoder m_decoder;
    RtfDocument m_doc;
    GroupState m_state;
    // One saved state per open group; popped on each '}'.
    QList<GroupState> m_stack;
    int m_skip = 0;
    QString m_fontName;
    int m_fontNumber = 0;
    RtfColourView m_colour;
    // The definitions of the current row, which \cell fills in by position m_cell.
    QList<RtfCellView> m_defs;
    RtfCellView m_def;
    int m_rowHeight = 0;
    // Running top of the next row, the sum of earlier row heights.
    int m_top = 0;
    int m_cell = 0;
    char m_align = 'l';
    QString m_paragraph;
};

} // namespace

// Each call uses a fresh Reader, so no state carries between documents.
RtfDocument readRtf(const QByteArray& rtf)
{
    return Reader(rtf).read();
}

} // namespace drenolit::test
