#pragma once

#include <QStringList>
#include <Qt>

class QCheckBox;
class QColor;
class QComboBox;
class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRect;
class QWidget;

// Building a window of fixed geometry: controls placed at design positions in client pixels, and
// what the program's small dialogs share.
namespace drenolit::form {

// The height of an edit, a list or a label in a row of the input form.
inline constexpr int rowHeight = 21;
// The height of a dialog's buttons and the side of its icon.
inline constexpr int buttonHeight = 25;
inline constexpr int iconSide = 32;

// The frame of the small dialogs: a dialog of fixed size.
inline constexpr Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;

// The window's label texts in the program's dark grey.
void useLabelTextColour(QWidget* window);
// The application font, bold.
QFont boldFont();

// The background of an edit or list in every state of its window.
void setBase(QWidget* widget, const QColor& colour);

// An opaque group box, so that it covers whatever lies beneath it.
QGroupBox* addGroup(QWidget* parent, const QString& name, const QRect& place);
QFrame* addPanel(QWidget* parent, const QString& name, const QRect& place);
// A static text as wide as its longest line; its buddy is the control it describes.
QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, QWidget* buddy = nullptr, int height = rowHeight);
// A right-aligned white edit of one row.
QLineEdit* addEdit(QWidget* parent, const QString& name, const QString& text, int x, int y, int width);
// A pale blue drop-down list of one row with nothing picked.
QComboBox* addList(QWidget* parent, const QString& name, const QStringList& items, int x, int y, int width);
QCheckBox* addCheck(QWidget* parent, const QString& name, const QString& caption, int x, int y, bool checked);
QRadioButton* addRadio(QWidget* parent, const QString& name, const QString& caption, int x, int y, bool checked);
QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place);
// A button added to a window's layout that Enter in the window does not press.
QPushButton* addButton(QWidget* parent, QLayout* layout, const QString& name, const QString& caption);
// A picture from the resources drawn at side x side pixels.
QLabel* addPicture(QWidget* parent, const QString& name, const QString& resource, const QRect& place, int side);

} // namespace drenolit::form
