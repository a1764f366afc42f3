#include "input/KeyPressFilter.h"

#include "widgets/Handler.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace drenolit {

namespace {

constexpr char16_t backspace = 8;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

KeyPressFilter::KeyPressFilter(QLineEdit* edit, Handler handler)
    : QObject(edit), m_edit(edit), m_handler(std::move(handler))
{
    edit->installEventFilter(this);
}

QChar KeyPressFilter::typedCharacter(const QKeyEvent& event)
{
    // Delete is an editing key and Tab moves the focus; neither reaches a key handler.
    if (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab ||
        event.text().isEmpty())
        return {};
    const QChar c = event.text().at(0);
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        const char16_t upper = c.toUpper().unicode();
        if (upper >= u'@' && upper <= u'_')
            return QChar(static_cast<char16_t>(upper - u'@'));
        if (event.key() == Qt::Key_Backspace)
            return QChar(char16_t(0x7F));
    }
    if (event.key() == Qt::Key_Backspace)
        return QChar(backspace);
    return c;
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit || m_replaying || !m_edit->isEnabled())
        return false;
    // A filter answers whether it took the event, so it keeps its own boundary: what the key
    // handler throws is shown, and the event counts as taken, as if the handler had dropped it.
    try {
        return filter(event);
    } catch (...) {
        ui::showException(std::current_exception());
        return true;
    }
}

bool KeyPressFilter::filter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(*static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return inputMethod(*static_cast<QInputMethodEvent*>(event));
    case QEvent::Drop:
        return drop(*static_cast<QDropEvent*>(event));
    case QEvent::ContextMenu:
        if (m_edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        contextMenu(*static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection() || m_edit->isReadOnly())
            return false;
        m_edit->deselect();
        paste(QClipboard::Selection);
        return true;
    default:
        return false;
    }
}

bool KeyPressFilter::keyPress(QKeyEvent& key)
{
    const QChar typed = typedCharacter(key);
    if (typed.isNull()) {
        // Shift+Insert, and Ctrl+V where it types no character, paste without a key character.
        if (!key.matches(QKeySequence::Paste))
            return false;
        const bool selection = key.key() == Qt::Key_Insert &&
                               key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        if (!m_edit->isReadOnly())
            paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        return true;
    }
    // The edit would take all of a key's text if its first character passed.
    if (key.text().size() > 1 && typed == key.text().at(0)) {
        enter(key.text());
        return true;
    }

    QChar decided = typed;
    m_handler(decided);
    if (decided == typed)
        return false;
    if (decided.isNull())
        return true;

    // A replaced character reaches the edit as a key press of its own.
    QKeyEvent replaced(QEvent::KeyPress, decided.unicode() < 0x80 ? decided.toUpper().unicode() : 0,
                       key.modifiers() & ~Qt::ControlModifier, QString(decided));
    pass(replaced);
    return true;
}

bool KeyPressFilter::inputMethod(QInputMethodEvent& event)
{
    if (event.commitString().isEmpty() && event.replacementLength() == 0)
        return false;
    // The edit itself would let a commit into a read-only edit.
    if (m_edit->isReadOnly()) {
        event.ignore();
        return true;
    }
    // The edit takes the replacement, then the committed text as typed, then the new preedit.
    QInputMethodEvent replacement;
    replacement.setCommitString(QString(), event.replacementStart(), event.replacementLength());
    pass(replacement);
    enter(event.commitString());
    if (!event.preeditString().isEmpty() || !event.attributes().isEmpty()) {
        QInputMethodEvent preedit(event.preeditString(), event.attributes());
        pass(preedit);
    }
    event.accept();
    return true;
}

bool KeyPressFilter::drop(QDropEvent& event)
{
    const QString text = event.mimeData()->text();
    // A move inside the edit carries text that is in the edit already.
    if (text.isNull() || m_edit->isReadOnly() || event.source() == m_edit)
        return false;
    QDragLeaveEvent leave; // takes the drop cursor away
    pass(leave);
    m_edit->deselect();
    m_edit->setCursorPosition(m_edit->cursorPositionAt(event.position().toPoint()));
    event.acceptProposedAction();
    enter(text);
    return true;
}

void KeyPressFilter::contextMenu(QContextMenuEvent& event)
{
    QMenu* menu = m_edit->createStandardContextMenu();
    // The paste item is the one wired to the edit's paste; its text may be translated. Qt wires it
    // by signature, to the argument-less form of the signal, which only a signature can name.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste())))
            connect(action, &QAction::triggered, this, ui::guarded([this] { paste(QClipboard::Clipboard); }));
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.globalPos());
}

void KeyPressFilter::pass(QEvent& event)
{
    // A handler may throw; the filter must still work afterwards.
    const QScopedValueRollback replaying(m_replaying, true);
    QCoreApplication::sendEvent(m_edit, &event);
}

void KeyPressFilter::paste(QClipboard::Mode mode)
{
    if (!m_edit->isReadOnly())
        enter(QGuiApplication::clipboard()->text(mode));
}

void KeyPressFilter::enter(const QString& text)
{
    for (const QChar c : text) {
        QChar decided = c;
        m_handler(decided);
        // Backspace and other control characters edit when typed; in text they are no characters.
        if (decided.isNull() || !decided.isPrint() || m_edit->isReadOnly())
            continue;
        m_edit->insert(QString(decided));
    }
}

void numericFilter(QChar& key)
{
    if (isAsciiDigit(key) || key == u',' || key == QChar(backspace))
        return;
    key = key == u'.' ? QChar(u',') : QChar();
}

void yearCharacterFilter(QChar& key)
{
    if (!isAsciiDigit(key) && key != QChar(backspace))
        key = QChar();
}

} // namespace drenolit
