/*
 * Places and shows the program's modeless windows and gives them desktop-window behaviour.
 * showModeless centres a window that is not yet visible, over another window or else on the
 * primary screen, and only raises and activates one that is already open. behaveAsDesktopWindow
 * attaches a Placement object owned by the window. Its event filter closes the window on a bare
 * Escape, restores the saved geometry on the first Show, and saves the geometry under the window's
 * key on every later Hide. fitToScreen, also run after each restore, shrinks the window to its
 * screen's available area and then shifts its frame inside it.
 */
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace drenolit {

void showModeless(QWidget* window, const QWidget* over)
{
    // Only a hidden window is placed, so an open one stays where the user moved it.
    if (!window->isVisible()) {
        window->winId(); // a platform window knows its frame, which the centring includes
        QRect frame = window->frameGeometry();
        if (over) {
            // moveCenter keeps the frame's size: a 400×300 frame over a window centred at
            // (960,540) gets its top-left at (760,390).
            frame.moveCenter(over->frameGeometry().center());
        } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            frame.moveCenter(screen->availableGeometry().center());
        }
        // For a top-level window move() positions the frame's corner, which matches the
        // frameGeometry used above.
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace drenolit

namespace drenolit {

namespace {

// Per user, beside nothing of the working folder: drenolit.ini holds the connection.
QSettings placementSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("drenolit"), QStringLiteral("windows"));
}

// Parented to the window, so it is deleted with it, and holds that window's settings key.
class Placement final : public QObject
{
public:
    Placement(QWidget* window, QString key) : QObject(window), m_window(window), m_key(std::move(key))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the window's own events count; events of its child controls pass untouched.
        if (watched != m_window)
            return false;
        // A key no control of the window took comes up to the window itself.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_window->close();
                return true;
            }
            return false;
        }
        // m_restored limits restoring to the first Show, so later shows keep the size of this
        // session. It also blocks saving for a window that was hidden without ever being shown.
        if (event->type() == QEvent::Show && !m_restored) {
            m_restored = true;
            const QByteArray geometry = placementSettings().value(m_key + QStringLiteral("/geometry")).toByteArray();
            if (!geometry.isEmpty())
                m_window->restoreGeometry(geometry);
            // A saved geometry may come from another or larger screen, so it is fitted after being
            // applied.
            fitToScreen(m_window);
        } else if (event->type() == QEvent::Hide && m_restored) {
            QSettings s = placementSettings();
            s.setValue(m_key + QStringLiteral("/geometry"), m_window->saveGeometry());
        }
        // Show and Hide are never consumed, so the window still handles them itself.
        return false;
    }

private:
    QWidget* m_window;
    QString m_key;
    bool m_restored = false;
};

} // namespace

void behaveAsDesktopWindow(QWidget* window, const QString& key)
{
    new Placement(window, key);
}

void fitToScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // Frame minus client size: a 1010×830 frame around a 1000×800 client gives margins of 10×30.
    const QSize margins = frame.size() - window->geometry().size();
    // The client is bounded so that the frame fits: an available 1920×1040 less 10×30 allows at
    // most 1910×1010.
    QSize size = window->size().boundedTo(available.size() - margins);
    // The minimum size wins over the screen, so a window whose minimum is larger keeps that size,
    // and only the moves below apply.
    size = size.expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // The frame is read again because the resize may have changed it.
    QRect placed = window->frameGeometry();
    // Right and bottom are pinned before left and top, so that a frame larger than the area ends
    // with its top-left corner and title bar on screen.
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    // The window is moved only when its corner actually changed.
    if (placed.topLeft() != window->frameGeometry().topLeft())
        window->move(placed.topLeft());
}

} // namespace drenolit
