#pragma once

#include <QString>
#include <QStringList>

// Cells of the CSV files and the clipboard text the program writes for spreadsheets. A text a
// spreadsheet would take for a formula (it starts with '=', '+', '-', '@', a tab or a carriage
// return) gets a leading apostrophe, which spreadsheets read as "this is a text"; a number, also a
// negative one, stays as it is.
namespace drenolit::csv {

// The cell as a spreadsheet must not run it: the text, with the apostrophe where it is needed.
QString safeText(const QString& text);

// The text without the apostrophe safeText() put in front, for reading the program's own files
// back.
QString withoutSafePrefix(const QString& text);

// A field of a ';'-separated line: safeText(), quoted when it holds ';', '"' or a line break.
QString field(const QString& text);

// The fields joined by ';', with `end` after them.
QString line(const QStringList& fields, const QString& end = QStringLiteral("\r\n"));

} // namespace drenolit::csv
