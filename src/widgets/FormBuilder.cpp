/*
 * Creates each control as a child of the given parent, which then owns it, sets its object name,
 * fixed geometry in client pixels and palette, and returns it so that the caller can connect or
 * adjust it further. Windows built this way have no layouts, so every position and size comes from
 * the caller. The one exception is the second addButton, which hands placement to a layout.
 * setBase and useLabelTextColour change only palettes.
 */
#include "widgets/FormBuilder.h"

#include "widgets/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace drenolit::form {

void useLabelTextColour(QWidget* window)
{
    // A default palette, not the window's own, with only WindowText changed. Children that set no
    // palette of their own inherit it through Qt's palette propagation.
    QPalette grey;
    grey.setColor(QPalette::WindowText, style::labelTextColour());
    window->setPalette(grey);
}

QFont boldFont()
{
    QFont bold;
    bold.setBold(true);
    return bold;
}

void setBase(QWidget* widget, const QColor& colour)
{
    // Starting from the widget's palette keeps its other roles. Setting all three colour groups
    // keeps the background from changing when the window loses focus or the widget is disabled.
    QPalette p = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    widget->setPalette(p);
}

QGroupBox* addGroup(QWidget* parent, const QString& name, const QRect& place)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setAutoFillBackground(true);
    return box;
}

QFrame* addPanel(QWidget* parent, const QString& name, const QRect& place)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(place);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, QWidget* buddy, int height)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The width is that of the widest line plus 4 pixels. For "Код\nМасса" it is the wider of the
    // two words. The height stays as passed, so a text of several lines needs a larger height from
    // the caller.
    int width = 0;
    for (const QString& line : text.split(u'\n'))
        width = std::max(width, label->fontMetrics().horizontalAdvance(line));
    label->setGeometry(x, y, width + 4, height);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit* addEdit(QWidget* parent, const QString& name, const QString& text, int x, int y, int width)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setGeometry(x, y, width, rowHeight);
    setBase(edit, Qt::white);
    return edit;
}

QComboBox* addList(QWidget* parent, const QString& name, const QStringList& items, int x, int y, int width)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->addItems(items);
    // Adding items to an empty combo box makes the first one current. Resetting to -1 leaves the
    // list blank until a choice is made.
    list->setCurrentIndex(-1);
    list->setGeometry(x, y, width, rowHeight);
    // Button and Base take the same colour, so the box looks alike whichever role the style paints
    // a non-editable combo box with.
    QPalette p = list->palette();
    p.setColor(QPalette::Button, QColor(239, 246, 255));
    p.setColor(QPalette::Base, QColor(239, 246, 255));
    list->setPalette(p);
    return list;
}

QCheckBox* addCheck(QWidget* parent, const QString& name, const QString& caption, int x, int y, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    // The size follows the caption and font, and only the position is fixed by the caller.
    box->adjustSize();
    box->move(x, y);
    return box;
}

QRadioButton* addRadio(QWidget* parent, const QString& name, const QString& caption, int x, int y, bool checked)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setChecked(checked);
    button->adjustSize();
    button->move(x, y);
    return button;
}

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QPushButton* addButton(QWidget* parent, QLayout* layout, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

QLabel* addPicture(QWidget* parent, const QString& name, const QString& resource, const QRect& place, int side)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(place);
    // The pixmap's size comes from side, not from place, so the label's geometry and the drawn
    // picture are set separately.
    picture->setPixmap(QIcon(resource).pixmap(QSize(side, side)));
    return picture;
}

} // namespace drenolit::form
