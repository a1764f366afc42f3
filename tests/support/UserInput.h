#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QWidget;

// Clicks as a user makes them, and the windows a user sees, for the window tests.
namespace drenolit::test {

// A click six pixels in from the left edge, at mid-height: on a check box or a radio button that
// is its indicator, where a user aims, whatever width its caption leaves to the right.
void clickNearLeftEdge(QAbstractButton* button);

// A click as the platform delivers it, through the widget's window, so that a window blocked by a
// modal one does not get it.
void clickThroughWindow(QWidget* widget);

// How many visible top-level windows carry the object name.
int visibleWindowsNamed(const QString& name);

// Answers the next modal widget of type Dialog as soon as it is up, while the action that opens it
// waits in its own event loop.
template <typename Dialog> void whenModal(std::function<void(Dialog*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

} // namespace drenolit::test
