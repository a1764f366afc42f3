// The reference CSV reader with any bytes, as users' spreadsheets and damaged files give them: it
// reads a table or refuses with drenolit::Error, never anything else; every row has its file line,
// and the lines increase from the one after the header.

#include "FuzzCheck.h"
#include "reference/SheetFile.h"
#include "store/Error.h"

#include <QBuffer>

using namespace drenolit;
using namespace drenolit::reference;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Sheet sheet;
    try {
        sheet = readCsv(&in);
    } catch (const Error&) {
        return 0;
    }
    FUZZ_CHECK(sheet.rows.size() == sheet.lines.size(),
               QStringLiteral("%1 rows, %2 lines").arg(sheet.rows.size()).arg(sheet.lines.size()));
    int previous = 1;
    for (int line : sheet.lines) {
        FUZZ_CHECK(line > previous, QStringLiteral("line %1 after %2").arg(line).arg(previous));
        previous = line;
    }
    FUZZ_CHECK(previous <= bytes.count('\n') + bytes.count('\r') + 1, QStringLiteral("line %1").arg(previous));
    return 0;
}
