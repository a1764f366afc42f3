#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace drenolit {

void showModeless(QWidget* window, const QWidget* over)
{
    if (!window->isVisible()) {
        window->winId(); // a platform window knows its frame, which the centring includes
        QRect frame = window->frameGeometry();
        if (over) {
            frame.moveCenter(over->frameGeometry().center());
        } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            frame.moveCenter(screen->availableGeometry().center());
        }
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace drenolit
