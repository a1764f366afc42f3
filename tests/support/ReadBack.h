#pragma once

#include <QJsonObject>
#include <QString>

namespace drenolit::test {

// A workbook as openpyxl reads it (tests/sheets/read_xlsx.py): "sheets", the sheets' names, and
// "cells", per sheet its rows of cells {value, type, format}; empty, with openpyxl's complaint as a
// warning, when it cannot read the file.
QJsonObject readWorkbook(const QString& path);

} // namespace drenolit::test
