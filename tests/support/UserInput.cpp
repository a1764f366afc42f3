/*
 * Simulated clicks through QTest, and a count of visible windows by object name, for the window
 * tests.
 */
#include "support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace drenolit::test {

void clickNearLeftEdge(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void clickThroughWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    // The widget's centre is mapped into window coordinates and the click goes to the QWindow, so
    // it passes the platform's event delivery instead of reaching the widget directly.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

int visibleWindowsNamed(const QString& name)
{
    const auto windows = QApplication::topLevelWidgets();
    // Hidden top-level widgets are skipped, so a window that was closed but not deleted is not
    // counted.
    return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                          [&](QWidget* w) { return w->isVisible() && w->objectName() == name; }));
}

} // namespace drenolit::test
