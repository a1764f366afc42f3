#pragma once

#include <QString>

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

} // namespace drenolit::test
