#pragma once

class QWidget;

namespace drenolit {

// Shows a modeless window of the program: centred over `over` when it comes up (on the desktop
// when `over` is null), only brought to the front when it is open already, where the user may
// have moved it.
void showModeless(QWidget* window, const QWidget* over);

} // namespace drenolit
