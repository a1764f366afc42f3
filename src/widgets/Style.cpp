/*
 * Chooses a font family once, builds one palette, and installs style, palette, font and window
 * icon on the whole application through apply. headingFont derives from baseFont, so every font
 * shares the chosen family. toolbarIcon maps each Icon enumerator to a resource file by position.
 * The font family is found by querying the font database, so the first call to baseFont,
 * headingFont or apply must come after the application object exists.
 */
#include "widgets/Style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>

namespace drenolit::style {

namespace {

// Shared by the palette's WindowText, Text, ButtonText and ToolTipText roles and by
// labelTextColour, so changing it recolours all of them together.
const QColor labelText(0x42, 0x48, 0x50);

QString fontFamily()
{
    // Tahoma is the family the windows are laid out for; the others have close metrics.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")}) {
            if (installed.contains(f, Qt::CaseInsensitive))
                return f;
        }
        // None of the listed families is installed, so the platform's default family is used.
        return QFont().defaultFamily();
    }();
    return family;
}

QPalette officePalette()
{
    // Colours set without a group apply to every group; the Inactive and Disabled overrides must
    // come after them, or these calls would overwrite them.
    QPalette p;
    const QColor window(0xE4, 0xEC, 0xF6);
    const QColor button(0xEE, 0xF3, 0xFA);
    const QColor highlight(0xC9, 0xDD, 0xF6);
    const QColor highlightText(0x1C, 0x2A, 0x3A);

    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, labelText);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF1, 0xF6, 0xFC));
    p.setColor(QPalette::Text, labelText);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, labelText);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xF6, 0xF9, 0xFD));
    p.setColor(QPalette::Mid, QColor(0xB4, 0xC6, 0xDC));
    p.setColor(QPalette::Dark, QColor(0x8E, 0xA4, 0xC0));
    p.setColor(QPalette::Shadow, QColor(0x5E, 0x6E, 0x84));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightText);
    p.setColor(QPalette::Link, QColor(0x1F, 0x5F, 0xA8));
    p.setColor(QPalette::LinkVisited, QColor(0x5A, 0x3F, 0x9E));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE6));
    p.setColor(QPalette::ToolTipText, labelText);
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x93, 0x9E));

    // A selection keeps its colour when the grid loses the focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, highlightText);

    const QColor disabled(0x9A, 0xA3, 0xAE);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    // A disabled field's background takes the window colour, so it blends into the panel around
    // it.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

} // namespace

QFont baseFont()
{
    QFont f(fontFamily());
    // Every window is laid out for 8 pt, whatever family was found.
    f.setPointSize(8);
    return f;
}

QFont headingFont(int pointSize)
{
    QFont f = baseFont();
    f.setPointSize(pointSize);
    f.setBold(true);
    return f;
}

QColor labelTextColour()
{
    return labelText;
}

void apply(QApplication& app)
{
    // When the Fusion style cannot be created, the platform's default style stays, but the
    // palette, font and icon are still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(officePalette());
    QApplication::setFont(baseFont());
    app.setWindowIcon(toolbarIcon(Icon::Drop));
}

QIcon toolbarIcon(Icon icon)
{
    // One name per enumerator in the same order, twelve in all; the number prefix equals the
    // enumerator's value, e.g. Icon::Drop is 4 and picks 04-drop.
    static const QStringList names{
        QStringLiteral("00-report"),   QStringLiteral("01-print"),  QStringLiteral("02-save"),
        QStringLiteral("03-export"),   QStringLiteral("04-drop"),   QStringLiteral("05-exit"),
        QStringLiteral("06-settings"), QStringLiteral("07-input"),  QStringLiteral("08-table"),
        QStringLiteral("09-chart"),    QStringLiteral("10-folder"), QStringLiteral("11-help"),
    };
    // For Icon::Help the path is :/icons/11-help.svg; at() asserts that the index is in range.
    return QIcon(QStringLiteral(":/icons/") + names.at(static_cast<int>(icon)) + QStringLiteral(".svg"));
}

} // namespace drenolit::style
