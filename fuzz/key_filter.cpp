// The numeric and year key filters on a real edit: whatever keys arrive (editing keys, any
// character with any modifiers, Ctrl shortcuts and replays included), a numeric edit holds only digits
// and commas and a year edit only digits.

#include "FuzzCheck.h"
#include "input/KeyPressFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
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
// text the system gives it, or a character key (any UTF-16 unit) whose text is its character,
// or with Ctrl (without Alt) the control character of the letter, as X11 and Windows send it.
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
    return {upper, QString(c)};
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
        const auto modifiers = Qt::KeyboardModifiers(in.ConsumeIntegral<int>() &
                                                     (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                      Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier));
        const auto [key, text] = anyKeyPress(in, modifiers);
        const QString event = QStringLiteral("after key 0x%1, modifiers 0x%2, text %3")
                                  .arg(key, 0, 16)
                                  .arg(int(modifiers), 0, 16)
                                  .arg(fuzz::shown(text));
        for (QLineEdit* edit : {&numeric, &year}) {
            // Keys only: a paste shortcut brings nothing, so a comma copied from the numeric edit
            // cannot reach the year edit by this way (pasting has its own path and checks).
            QGuiApplication::clipboard()->clear();
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
            QApplication::sendEvent(edit, &release);
        }
        FUZZ_CHECK(onlyOf(numeric.text(), true),
                   fuzz::shown(numeric.text()) + QStringLiteral(" in a numeric edit ") + event);
        FUZZ_CHECK(onlyOf(year.text(), false), fuzz::shown(year.text()) + QStringLiteral(" in a year edit ") + event);
    }
    return 0;
}
