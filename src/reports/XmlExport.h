#pragma once

#include <QByteArray>

class QIODevice;

namespace drenolit::reports {

class RowSource;

// The results as the exchange file: windows-1251, CRLF after every line, no byte-order mark; one
// element per results row with code, name, total mass and permissible discharge, in row order.
// Values are written as the fields give them; '"', '&' and '<' become entity references; a tab,
// line feed, carriage return or a character windows-1251 lacks becomes a numeric character
// reference, and a character XML cannot hold at all becomes a reference to U+FFFD.
QByteArray exportXml(const RowSource& results);

// exportXml written to `device`; nothing is written when a field cannot be read, and a failed
// write throws drenolit::Error.
void writeXml(QIODevice* device, const RowSource& results);

} // namespace drenolit::reports
