#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace drenolit::reports {

enum class RtfFont
{
    TimesNewRoman,
    Arial
};
enum class RtfAlign
{
    Left,
    Centre,
    Right,
    Justify
};
enum class RtfBorder
{
    None,
    Bottom,
    Box
};
// A cell that spans several rows: its first part and the parts below it.
enum class RtfMerge
{
    None,
    First,
    Continued
};

struct RtfColour final
{
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const RtfColour&, const RtfColour&) = default;
};

// Page size and margins in millimetres.
struct RtfPage final
{
    double width = 210;
    double height = 297;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// One cell of a row. Its left edge is the right edge of the cell before it (or the left margin).
struct RtfCell final
{
    double right = 0; // mm from the left margin
    QString text;     // '\n' breaks the line
    RtfFont font = RtfFont::TimesNewRoman;
    int points = 12;
    bool bold = false;
    int spacing = 0; // twips added between characters; negative condenses
    RtfAlign align = RtfAlign::Left;
    bool middle = false; // vertical centring
    RtfBorder border = RtfBorder::None;
    std::optional<RtfColour> shading;
    RtfMerge merge = RtfMerge::None;
    double padding = 0; // mm, left and right
};

// A fixed millimetre layout as RTF: every band is a sequence of table rows of exact height, and
// every object a cell with its own borders and shading. LibreOffice and Word place such rows
// exactly; positioned frames and shapes do not survive long pages or lack vertical centring.
class RtfWriter final
{
public:
    explicit RtfWriter(const RtfPage& page);

    // One row from `top` to `bottom`, in mm from the top margin. Edges are rounded to twips from
    // these absolute positions, so rounding never accumulates down a long page.
    void addRow(double top, double bottom, const QList<RtfCell>& cells);

    // The whole document: header, the rows added so far and the closing paragraph.
    QByteArray document() const;

    static int twips(double mm);
    // Plain text as RTF: ASCII as is (\, { and } escaped), everything else as \uN with the
    // windows-1251 byte (or '?') for readers that ignore \u; '\n' as \line.
    static QByteArray escaped(const QString& text);

private:
    int colourIndex(const RtfColour& colour);

    RtfPage m_page;
    QList<RtfColour> m_colours; // index 1 + position in the colour table; black is index 1
    QByteArray m_body;
};

} // namespace drenolit::reports
