#pragma once

class QApplication;
class QColor;
class QFont;
class QIcon;
class QString;

// The look of every window: Fusion with a calm blue office palette, Tahoma 8 pt where the
// system has it, dark grey label text and bold headings.
namespace drenolit::style {

// Sets the style, palette and font of the whole application. Call once, before any window exists.
void apply(QApplication& app);

// The program's font: Tahoma 8 pt, or the closest sans-serif the system offers.
QFont baseFont();
// The same family at the given size in points, bold.
QFont headingFont(int pointSize = 8);

// The twelve toolbar pictures, in the order of the image list.
enum class Icon
{
    Report,
    Print,
    Save,
    Export,
    Drop,
    Exit,
    Settings,
    Input,
    Table,
    Chart,
    Folder,
    Help,
};

QIcon toolbarIcon(Icon icon);

// Dark grey, the text colour of labels in every window.
QColor labelTextColour();

} // namespace drenolit::style
