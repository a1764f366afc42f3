#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken property stops the fuzzer like a crash, with the reason on stderr; libFuzzer then
// keeps the input as crash-<hash> for replay.
#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "Property broken at %s:%d: %s\n  %s\n", __FILE__, __LINE__, #condition,               \
                         qUtf8Printable(QString(detail)));                                                             \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace drenolit::fuzz {

// Text for messages: every unit as U+XXXX where it is not printable ASCII.
inline QString shown(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QStringLiteral("\"") + out + QStringLiteral("\"");
}

} // namespace drenolit::fuzz
