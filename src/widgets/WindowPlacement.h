#pragma once

class QString;
class QWidget;

namespace drenolit {

// Shows a modeless window of the program: centred over `over` when it comes up (on the desktop
// when `over` is null), only brought to the front when it is open already, where the user may
// have moved it.
void showModeless(QWidget* window, const QWidget* over);

} // namespace drenolit

namespace drenolit {

// What the program's own windows (journal, comparison, entry, charts, reference) do as desktop
// windows do: Escape closes them (their close event asks about unsaved edits where there are
// any), they come up where and as large as the user left them last time (kept per user under
// `key`), and never larger than the screen they open on.
void behaveAsDesktopWindow(QWidget* window, const QString& key);

// Shrinks and moves a window so that its frame lies within its screen's available area.
void fitToScreen(QWidget* window);

} // namespace drenolit
