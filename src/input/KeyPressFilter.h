#pragma once

#include <QChar>
#include <QClipboard>
#include <QObject>
#include <functional>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace drenolit {

// Gives an edit a key handler in the desktop style: the handler sees the character of each key
// press before the edit applies it and may replace it, or drop it by setting the null character.
// Keys that type no character (arrows, Home, Delete, Tab, function keys) pass untouched; Ctrl with a
// letter arrives as its control character (Ctrl+V as 22), so clipboard and undo shortcuts reach
// the handler like any other character.
//
// Text that arrives by other ways (the paste keys that type no character, the context menu's
// paste, the X11 selection, a drop, an input method's commit, a key press typing several
// characters) goes through the same handler one character at a time, as if typed: what the
// handler drops never reaches the edit. Text the program sets is not filtered.
class KeyPressFilter final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QChar& key)>;

    KeyPressFilter(QLineEdit* edit, Handler handler);
    Q_DISABLE_COPY_MOVE(KeyPressFilter)

    // The character a key press types, the null character when it types none.
    static QChar typedCharacter(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filter(QEvent* event);
    bool keyPress(QKeyEvent& event);
    bool inputMethod(QInputMethodEvent& event);
    bool drop(QDropEvent& event);
    void contextMenu(QContextMenuEvent& event);
    // Hands an event to the edit past this filter.
    void pass(QEvent& event);
    void paste(QClipboard::Mode mode);
    // Types the text character by character through the handler.
    void enter(const QString& text);

    QLineEdit* m_edit;
    Handler m_handler;
    bool m_replaying = false;
};

// The numeric filter: ASCII digits, the comma and Backspace pass, a point becomes a comma,
// anything else is dropped.
void numericFilter(QChar& key);

// The year filter's character rule: ASCII digits and Backspace pass, anything else is dropped.
void yearCharacterFilter(QChar& key);

} // namespace drenolit
