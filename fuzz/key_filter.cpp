// The numeric and year key filters on a real edit: whatever keys arrive (any key code, any
// modifiers, any text, Ctrl shortcuts and replays included), a numeric edit holds only digits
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

// Keys that edit or move rather than type, and a few that type: each with some weight.
constexpr Qt::Key someKeys[] = {
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,  Qt::Key_Right, Qt::Key_Home,   Qt::Key_End,
    Qt::Key_Tab,       Qt::Key_Return, Qt::Key_Enter, Qt::Key_A,     Qt::Key_C,      Qt::Key_V,
    Qt::Key_X,         Qt::Key_Z,      Qt::Key_Y,     Qt::Key_Comma, Qt::Key_Period, Qt::Key_0,
    Qt::Key_9,         Qt::Key_Minus,  Qt::Key_Space, Qt::Key_E,     Qt::Key_Escape, Qt::Key_unknown,
};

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
        const int key = in.ConsumeBool() ? someKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(someKeys) - 1)]
                                         : in.ConsumeIntegral<int>();
        const auto modifiers = Qt::KeyboardModifiers(in.ConsumeIntegral<int>() &
                                                     (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                      Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier));
        // One character at most: what a key press carries (text of several characters is the
        // input method's way in, not a key's).
        const int length = in.ConsumeIntegralInRange(0, 1);
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(in.ConsumeIntegral<char16_t>());
        for (QLineEdit* edit : {&numeric, &year}) {
            // Keys only: a paste shortcut brings nothing, so a comma copied from the numeric edit
            // cannot reach the year edit by this way (pasting has its own path and checks).
            QGuiApplication::clipboard()->clear();
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
            QApplication::sendEvent(edit, &release);
        }
        FUZZ_CHECK(onlyOf(numeric.text(), true), fuzz::shown(numeric.text()) + QStringLiteral(" in a numeric edit"));
        FUZZ_CHECK(onlyOf(year.text(), false), fuzz::shown(year.text()) + QStringLiteral(" in a year edit"));
    }
    return 0;
}
