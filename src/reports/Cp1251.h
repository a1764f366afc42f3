#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Windows-1251, the code page of the XML export and the byte fallback of the RTF report.
namespace drenolit::reports::cp1251 {

// The byte of one UTF-16 unit, or nothing when the code page has no such character.
std::optional<char> byteOf(char16_t unit);

// The text in windows-1251; every character the code page lacks becomes '?'.
QByteArray encode(const QString& text);

namespace detail {
// The built-in table used when Qt's converter lacks the code page.
std::optional<char> tableByteOf(char16_t unit);
} // namespace detail

} // namespace drenolit::reports::cp1251
