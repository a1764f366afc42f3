// The numeric and year filters on real edits: whatever arrives (key presses with any modifiers,
// Ctrl shortcuts and replays included, a key typing several characters, a paste of any text by
// Shift+Insert or Ctrl+Insert, an input method's commit, a drop), a numeric edit holds only
// digits and commas and a year edit only digits.

#include "FuzzCheck.h"
#include "input/KeyPressFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace drenolit;

namespace {

QApplication* application = nullptr;

struct KeyPress final
{
    int key;
    QString text;
};

// A key press as a keyboard and the window system make it: an editing or moving key with the
// text the system gives it, or a character key (any UTF-16 unit) whose text is its character
// (now and then with more characters after it, as a compose sequence gives), or with Ctrl
// (without Alt) the control character of the letter, as X11 and Windows send it.
KeyPress anyKeyPress(FuzzedDataProvider& in, Qt::KeyboardModifiers modifiers)
{
    static const std::pair<Qt::Key, QStringView> editing[] = {
        {Qt::Key_Backspace, u"\b"}, {Qt::Key_Delete, u"\x7f"}, {Qt::Key_Left, u""},       {Qt::Key_Right, u""},
        {Qt::Key_Home, u""},        {Qt::Key_End, u""},        {Qt::Key_Tab, u"\t"},      {Qt::Key_Backtab, u""},
        {Qt::Key_Return, u"\r"},    {Qt::Key_Enter, u"\r"},    {Qt::Key_Escape, u"\x1b"}, {Qt::Key_Insert, u""},
        {Qt::Key_F2, u""},          {Qt::Key_Up, u""},
    };
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        const auto& [key, text] = editing[in.ConsumeIntegralInRange<std::size_t>(0, std::size(editing) - 1)];
        return {key, text.toString()};
    }
    const QChar c = in.ConsumeBool() ? QChar(in.ConsumeIntegralInRange<char16_t>(0x20, 0x7E))
                                     : QChar(in.ConsumeIntegral<char16_t>());
    const char16_t upper = c.toUpper().unicode();
    const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    if (control && upper >= u'@' && upper <= u'_')
        return {upper, QString(QChar(static_cast<char16_t>(upper - u'@')))};
    QString text(c);
    for (int more = in.ConsumeIntegralInRange(0, 15); more < 3 && in.remaining_bytes() > 0; ++more)
        text += QChar(in.ConsumeIntegral<char16_t>());
    return {upper, text};
}

QString anyText(FuzzedDataProvider& in)
{
    const std::string bytes = in.ConsumeRandomLengthString(16);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void send(QLineEdit* edit, QEvent&& event)
{
    QApplication::sendEvent(edit, &event);
}

bool onlyOf(const QString& text, bool commaAllowed)
{
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (commaAllowed && c == u',')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    QLineEdit numeric;
    QLineEdit year;
    new KeyPressFilter(&numeric, numericFilter);
    new KeyPressFilter(&year, yearCharacterFilter);

    while (in.remaining_bytes() > 0) {
        QString event;
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: { // a paste by the keys that type no character
            const QString text = anyText(in);
            const bool insert = in.ConsumeBool();
            event = QStringLiteral("after pasting ") + fuzz::shown(text);
            for (QLineEdit* edit : {&numeric, &year}) {
                QGuiApplication::clipboard()->setText(text);
                if (QGuiApplication::clipboard()->supportsSelection())
                    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
                const int key = insert ? Qt::Key_Insert : Qt::Key_V;
                const auto modifiers =
                    insert ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers(Qt::ControlModifier);
                send(edit, QKeyEvent(QEvent::KeyPress, key, modifiers, QString()));
                send(edit, QKeyEvent(QEvent::KeyRelease, key, modifiers, QString()));
            }
            break;
        }
        case 1: { // an input method's commit
            const QString text = anyText(in);
            event = QStringLiteral("after the input method committed ") + fuzz::shown(text);
            for (QLineEdit* edit : {&numeric, &year}) {
                QInputMethodEvent commit;
                commit.setCommitString(text);
                send(edit, std::move(commit));
            }
            break;
        }
        case 2: { // a drop of text from elsewhere
            const QString text = anyText(in);
            event = QStringLiteral("after dropping ") + fuzz::shown(text);
            for (QLineEdit* edit : {&numeric, &year}) {
                QMimeData mime;
                mime.setText(text);
                send(edit, QDropEvent(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier));
            }
            break;
        }
        default: { // a key press
            const auto modifiers = Qt::KeyboardModifiers(
                in.ConsumeIntegral<int>() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                             Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier));
            const auto [key, text] = anyKeyPress(in, modifiers);
            event = QStringLiteral("after key 0x%1, modifiers 0x%2, text %3")
                        .arg(key, 0, 16)
                        .arg(int(modifiers), 0, 16)
                        .arg(fuzz::shown(text));
            for (QLineEdit* edit : {&numeric, &year}) {
                // Whatever the clipboard holds, a key's own paste (Ctrl+V) brings it through the filter.
                send(edit, QKeyEvent(QEvent::KeyPress, key, modifiers, text));
                send(edit, QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
            }
            break;
        }
        }
        FUZZ_CHECK(onlyOf(numeric.text(), true),
                   fuzz::shown(numeric.text()) + QStringLiteral(" in a numeric edit ") + event);
        FUZZ_CHECK(onlyOf(year.text(), false), fuzz::shown(year.text()) + QStringLiteral(" in a year edit ") + event);
    }
    return 0;
}
