// The reference XLSX reader with any archive and, inside a well-formed archive, any shared strings,
// styles and sheet XML, cell references included: it reads a table or refuses with drenolit::Error,
// never anything else; every row has its row number, and below the header no row is wider than the
// header, whatever cell references the sheet has, so memory follows the file's size.

#include "FuzzCheck.h"
#include "reference/SheetFile.h"
#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>
#include <minizip/zip.h>

using namespace drenolit;
using namespace drenolit::reference;

namespace {

const QString& path()
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("fuzz.xlsx"));
    return file;
}

void addPart(zipFile zip, const char* name, const std::string& bytes)
{
    zip_fileinfo info{};
    zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
    zipCloseFileInZip(zip);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        // The parts a workbook is made of, each any text.
        const std::string strings = input.ConsumeRandomLengthString();
        const std::string styles = input.ConsumeRandomLengthString();
        const std::string sheet = input.ConsumeRemainingBytesAsString();
        zipFile zip = zipOpen(QFile::encodeName(path()).constData(), APPEND_STATUS_CREATE);
        if (!zip)
            return 0;
        addPart(zip, "xl/workbook.xml", "<workbook><sheets><sheet name=\"a\" sheetId=\"1\"/></sheets></workbook>");
        addPart(zip, "xl/sharedStrings.xml", strings);
        addPart(zip, "xl/styles.xml", styles);
        addPart(zip, "xl/worksheets/sheet1.xml", sheet);
        zipClose(zip, nullptr);
    } else {
        // The archive itself.
        const std::string bytes = input.ConsumeRemainingBytesAsString();
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
    }
    Sheet sheet;
    try {
        sheet = readXlsx(path());
    } catch (const Error&) {
        return 0;
    }
    FUZZ_CHECK(sheet.rows.size() == sheet.lines.size(),
               QStringLiteral("%1 rows, %2 lines").arg(sheet.rows.size()).arg(sheet.lines.size()));
    for (const QStringList& row : sheet.rows)
        FUZZ_CHECK(row.size() <= sheet.header.size(),
                   QStringLiteral("a row of %1 cells under a header of %2").arg(row.size()).arg(sheet.header.size()));
    return 0;
}
