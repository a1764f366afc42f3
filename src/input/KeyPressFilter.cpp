#include "input/KeyPressFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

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
    if (watched != m_edit || event->type() != QEvent::KeyPress || m_replaying || !m_edit->isEnabled())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QChar typed = typedCharacter(*key);
    if (typed.isNull())
        return false;

    QChar decided = typed;
    m_handler(decided);
    if (decided == typed)
        return false;
    if (decided.isNull())
        return true;

    // A replaced character reaches the edit as a key press of its own.
    QKeyEvent replaced(QEvent::KeyPress, decided.unicode() < 0x80 ? decided.toUpper().unicode() : 0,
                       key->modifiers() & ~Qt::ControlModifier, QString(decided));
    m_replaying = true;
    QCoreApplication::sendEvent(m_edit, &replaced);
    m_replaying = false;
    return true;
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
