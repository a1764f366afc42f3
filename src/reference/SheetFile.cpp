/*
 * Reads and writes a reference table as a Sheet in two formats: semicolon CSV, parsed here
 * character by character, and XLSX. XLSX files are written through Workbook and read straight from
 * the zip archive with minizip and QXmlStreamReader. A read goes shared strings, date styles,
 * first worksheet: the small parts are read whole with Archive::part, then the worksheet is
 * streamed through PartDevice so its XML is never held at once. Archive keeps one current part, so
 * each whole read closes its part before the next opens. Both readers skip blank rows, take the
 * first remaining row as the header and record each later row's line or row number.
 */
#include "reference/SheetFile.h"

#include "reference/ReferenceData.h"
#include "sheets/Workbook.h"
#include "store/CsvText.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "store/SafeFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <minizip/unzip.h>
#include <optional>

namespace drenolit::reference {

namespace {

void writeLine(QIODevice* device, const QStringList& fields)
{
    const QByteArray bytes = csv::line(fields).toUtf8();
    // A short write, when fewer bytes go out than the line holds, throws with the device's error
    // text instead of leaving a truncated file unnoticed.
    if (device->write(bytes) != bytes.size())
        throw Error(QStringLiteral("Не удалось записать файл: %1").arg(device->errorString()));
}

} // namespace

// The byte order mark goes first, then the header and every row, each through writeLine; the first
// failed write throws and nothing after it is written.
void writeCsv(const Sheet& sheet, QIODevice* device)
{
    if (device->write("\xEF\xBB\xBF", 3) != 3)
        throw Error(QStringLiteral("Не удалось записать файл: %1").arg(device->errorString()));
    writeLine(device, sheet.header);
    for (const QStringList& row : sheet.rows)
        writeLine(device, row);
}

// Parses the whole text as a small state machine. A double quote opens a quoted field only at the
// very start of a field; inside quotes "" stands for one quote, and newlines and semicolons are
// kept as text. Outside quotes ";" ends a field, "\n" ends a record and "\r" is dropped. Example:
// the line a;"b""c";d gives the fields a, b"c and d.
Sheet readCsv(QIODevice* device)
{
    QByteArray bytes = device->readAll();
    // A leading BOM is optional and is stripped so that it does not become part of the first
    // header title.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Invalid UTF-8 sets hasError on the decoder, which is turned into the message asking for a
    // CSV UTF-8 or XLSX file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        throw Error(QStringLiteral("Файл не в кодировке UTF-8. Сохраните его в Excel как «CSV UTF-8 (разделитель — "
                                   "точка с запятой)» или выберите файл XLSX."));

    Sheet sheet;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool fieldStarted = false;
    int line = 1;
    int recordLine = 1;
    // Closes the pending field and then the record. A record that is one empty field, that is an
    // empty line, is dropped; the first record kept becomes the header and every later one a row
    // with its starting line.
    const auto endRecord = [&] {
        // The apostrophe the export put before a text that would start a formula is no part of it.
        fields << csv::withoutSafePrefix(field);
        field.clear();
        fieldStarted = false;
        const bool blank = fields.size() == 1 && fields.first().isEmpty();
        if (!blank) {
            if (sheet.header.isEmpty() && sheet.rows.empty()) {
                sheet.header = fields;
            } else {
                sheet.rows.push_back(fields);
                sheet.lines.push_back(recordLine);
            }
        }
        fields.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (inQuotes) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (ch == u'\n')
                    ++line;
                field += ch;
            }
            continue;
        }
        // A quote after text, as in x"y, is kept as an ordinary character; fieldStarted also keeps
        // a quote after a closed quoted field from reopening quotes, and lets an empty quoted
        // field "" count as a field.
        if (ch == u'"' && !fieldStarted && field.isEmpty()) {
            inQuotes = true;
            fieldStarted = true;
        } else if (ch == u';') {
            fields << csv::withoutSafePrefix(field);
            field.clear();
            fieldStarted = false;
        } else if (ch == u'\r') {
            continue;
        } else if (ch == u'\n') {
            endRecord();
            ++line;
            recordLine = line;
        } else {
            field += ch;
        }
    }
    // The last record may end without a newline; fieldStarted catches a final "" field that left
    // field empty, and trailing nothing adds no record.
    if (!field.isEmpty() || !fields.isEmpty() || fieldStarted)
        endRecord();
    // endRecord has already stored the open field, but the text is refused anyway, naming the line
    // where the broken record started.
    if (inQuotes)
        throw Error(QStringLiteral("Строка %1: кавычка не закрыта до конца файла.").arg(recordLine));
    // Only text made of blank lines, or no text at all, leaves the header empty.
    if (sheet.header.isEmpty())
        throw Error(QStringLiteral("Файл пуст: нет строки заголовков."));
    return sheet;
}

// Writes the header in bold in row 0 with the top row frozen, then each row at r + 1. A cell
// becomes a number only when its column is flagged in numeric and its text parses; otherwise, and
// for columns past the end of numeric, it is written as text. Empty cells are left out.
void writeXlsx(const Sheet& sheet, const QString& path, const QString& sheetName)
{
    sheets::Workbook book(path, files::Name::Given);
    const int worksheet = book.addSheet(sheetName);
    for (qsizetype c = 0; c < sheet.header.size(); ++c) {
        book.text(worksheet, 0, int(c), sheet.header.at(c), sheets::Workbook::Style::Bold);
        // The first two columns get width 30 and every later one 14.
        book.setColumnWidth(worksheet, int(c), int(c), c < 2 ? 30 : 14);
    }
    book.freezeTopRow(worksheet);
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const QStringList& row = sheet.rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString& cell = row.at(c);
            if (cell.isEmpty())
                continue;
            if (sheet.numeric.value(c)) {
                if (const auto value = parseNumber(cell)) {
                    book.number(worksheet, int(r + 1), int(c), *value);
                    continue;
                }
            }
            book.text(worksheet, int(r + 1), int(c), cell);
        }
    }
    book.save();
}

namespace {

// Bounds of what an XLSX part may inflate to: a sheet of 100,000 reference rows is about 60 MB of
// XML. A part beyond them, or one that inflates far more than spreadsheet XML does, is refused
// before it is inflated (by the sizes the archive declares) and while it is (by the bytes it gives).
constexpr qint64 maxPartBytes = 200LL * 1024 * 1024;
// Example: a part declaring 20 MB inflated from 50 KB gives 20971520 / 51200 = 409 in integer
// division, above 200, and is refused; a part declaring 10 MB is never ratio-checked, however much
// it is compressed.
constexpr qint64 ratioCheckedFrom = 16LL * 1024 * 1024;
constexpr qint64 maxRatio = 200;
// Excel's last column, XFD.
constexpr int maxColumns = 16384;

// One XLSX archive open for reading its parts.
class Archive final
{
public:
    explicit Archive(const QString& path) : m_path(path)
    {
        // A null handle means the file cannot be opened as a zip archive; throwing here means
        // every Archive holds an open handle that its destructor closes.
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            throw Error(
                QStringLiteral("Файл «%1» не является файлом XLSX или поврежден.").arg(QDir::toNativeSeparators(path)));
    }
    ~Archive() { unzClose(m_zip); }
    Q_DISABLE_COPY_MOVE(Archive)

    // Opens a part for reading with read(); false when the archive has no such part and it is optional.
    bool open(const QString& name, bool required)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 0) != UNZ_OK) {
            if (required)
                throw damaged();
            return false;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw damaged();
        // The declared size is clamped to one byte over the limit before it becomes a qint64, so a
        // huge declared value cannot wrap negative and slip past the check; compressed is at least
        // 1 so the ratio never divides by zero.
        const qint64 inflated = qint64(std::min<quint64>(info.uncompressed_size, quint64(maxPartBytes) + 1));
        const qint64 compressed = qint64(std::max<quint64>(info.compressed_size, 1));
        if (inflated > maxPartBytes || (inflated > ratioCheckedFrom && inflated / compressed > maxRatio))
            throw tooLarge();
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw damaged();
        // The declared size becomes the ceiling that read() enforces, and a failure left by an
        // earlier part is cleared.
        m_declared = inflated;
        m_read = 0;
        m_failure.reset();
        return true;
    }

    // The next bytes of the part open; 0 at its end, -1 on failure, which failure() then tells.
    qint64 read(char* data, qint64 size)
    {
        // Once a failure is stored, every later read returns -1 too, so the XML reader cannot go
        // on past a damaged or oversized stretch.
        if (m_failure)
            return -1;
        // The request is capped at 1 MB so that it fits the unsigned size minizip takes; a
        // negative result is a zip or inflate error.
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(size, 1 << 20)));
        if (n < 0) {
            m_failure = damaged();
            return -1;
        }
        m_read += n;
        // A part giving more than it declared is not what Excel or LibreOffice write.
        if (m_read > m_declared || m_read > maxPartBytes) {
            m_failure = tooLarge();
            return -1;
        }
        return n;
    }

    const std::optional<Error>& failure() const { return m_failure; }

    void close() { unzCloseCurrentFile(m_zip); }

    // The whole part; empty when the archive has no such part and it is optional.
    QByteArray part(const QString& name, bool required)
    {
        // Reads in 64 KB chunks until read gives 0 or -1; the part is closed before a stored
        // failure is thrown, so the archive can open the next part.
        if (!open(name, required))
            return {};
        QByteArray bytes;
        char buffer[65536];
        qint64 n = 0;
        while ((n = read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        close();
        if (m_failure)
            throw *m_failure;
        return bytes;
    }

    Error damaged() const
    {
        return Error(
            QStringLiteral("Файл «%1» поврежден или не является книгой Excel.").arg(QDir::toNativeSeparators(m_path)));
    }

private:
    Error tooLarge() const
    {
        return Error(QStringLiteral("Файл «%1» не загружен: лист книги занимает в распакованном виде больше %2 МБ или "
                                    "сжат так сильно, как не сжимаются таблицы Excel. Такой файл мог быть сделан, "
                                    "чтобы занять всю память компьютера.")
                         .arg(QDir::toNativeSeparators(m_path))
                         .arg(maxPartBytes / (1024 * 1024)));
    }

    QString m_path;
    unzFile m_zip = nullptr;
    qint64 m_declared = 0;
    qint64 m_read = 0;
    std::optional<Error> m_failure;
};

// A part of the archive read as the XML reader asks for it, never held whole.
class PartDevice final : public QIODevice
{
public:
    // Opening a required part throws when it is missing, before the device itself opens. The
    // destructor closes the archive's current part, so no other part may be opened while the
    // device is alive.
    PartDevice(Archive& archive, const QString& name) : m_archive(archive)
    {
        m_archive.open(name, true);
        QIODevice::open(QIODevice::ReadOnly);
    }
    ~PartDevice() override { m_archive.close(); }
    Q_DISABLE_COPY_MOVE(PartDevice)

    bool isSequential() const override { return true; }

protected:
    // Passes the archive's result through, so a size or damage failure reaches QXmlStreamReader as
    // a read error while the Error itself waits in Archive::failure().
    qint64 readData(char* data, qint64 maxSize) override { return m_archive.read(data, maxSize); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Archive& m_archive;
};

// Column index of a cell reference such as "AB12"; -1 beyond the last column a sheet can have.
int columnOf(QStringView ref)
{
    // Letters are read as base-26 digits with A = 1 until the first non-letter, then shifted to
    // 0-based. Example: "AB12" gives 1, then 1 * 26 + 2 = 28, stops at '1' and returns 27; "XFD"
    // reaches 16384 and returns 16383, while "XFE" passes it and returns -1. A reference with no
    // leading capital letter returns -1 as well.
    int column = 0;
    for (QChar ch : ref) {
        if (ch < u'A' || ch > u'Z')
            break;
        column = column * 26 + (ch.unicode() - u'A' + 1);
        // Checking after every letter keeps a long run of letters from overflowing int.
        if (column > maxColumns)
            return -1;
    }
    return column - 1;
}

QStringList sharedStrings(const QByteArray& xml)
{
    // Each si item becomes one string, the concatenation of all its t texts, so rich-text runs
    // join into one string while t elements inside rPh phonetic hints are skipped. A string's
    // position in the list is the index that cells of type s give.
    QStringList strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inPhonetic = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"si")
                current.clear();
            else if (r.name() == u"rPh")
                inPhonetic = true;
            else if (r.name() == u"t" && !inPhonetic)
                current += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == u"si")
                strings << current;
            else if (r.name() == u"rPh")
                inPhonetic = false;
        }
    }
    return strings;
}

// Takes the relationship id of the first sheet element in workbook.xml, then finds the
// Relationship with that Id in the rels part and turns its Target into an archive path: a leading
// slash means a path from the archive root, anything else is relative to xl/. Example:
// worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml. With no rels part or no matching entry,
// the usual first-sheet path is returned.
QString firstSheetPart(Archive& archive)
{
    QString relationId;
    QXmlStreamReader workbook(archive.part(QStringLiteral("xl/workbook.xml"), true));
    while (!workbook.atEnd() && relationId.isEmpty()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : workbook.attributes()) {
                // name() is the attribute's local name, so a prefixed id attribute such as r:id
                // matches too.
                if (a.name() == u"id")
                    relationId = a.value().toString();
            }
        }
    }
    QXmlStreamReader rels(archive.part(QStringLiteral("xl/_rels/workbook.xml.rels"), false));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship" &&
            rels.attributes().value(QStringLiteral("Id")) == relationId) {
            QString target = rels.attributes().value(QStringLiteral("Target")).toString();
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// The cell styles (by their index in cellXfs) whose number format shows a date: the built-in date
// formats and custom ones written with day, month or year letters outside quotes and brackets.
QSet<int> dateStyles(const QByteArray& xml)
{
    // The styles schema places numFmts before cellXfs, so the custom date format ids are in
    // dateFormats before the xf entries that use them are counted.
    QSet<int> dateFormats{14, 15, 16, 17, 22, 27, 30, 36, 45, 46, 47, 50, 57};
    QSet<int> result;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    int xf = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"numFmt") {
            const QString code = r.attributes().value(QStringLiteral("formatCode")).toString();
            QString bare;
            bool quoted = false;
            int bracket = 0;
            // Quoted literal text and bracketed sections such as colors or locale codes are
            // dropped and the rest lowercased before the letter test. Example: "Total "0 leaves 0
            // and is no date, while [$-419]dd.mm.yyyy leaves dd.mm.yyyy and is one. The bracket
            // depth never goes below zero on a stray ].
            for (QChar ch : code) {
                if (ch == u'"')
                    quoted = !quoted;
                else if (!quoted && ch == u'[')
                    ++bracket;
                else if (!quoted && ch == u']')
                    bracket = std::max(0, bracket - 1);
                else if (!quoted && bracket == 0)
                    bare += ch.toLower();
            }
            if (bare.contains(u'd') || bare.contains(u'y') || bare.contains(u'm') || bare.contains(QChar(0x0434)) ||
                bare.contains(QChar(0x0433)))
                dateFormats.insert(r.attributes().value(QStringLiteral("numFmtId")).toInt());
        } else if (r.isStartElement() && r.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && r.isStartElement() && r.name() == u"xf") {
            if (dateFormats.contains(r.attributes().value(QStringLiteral("numFmtId")).toInt()))
                result.insert(xf);
            ++xf;
        }
    }
    return result;
}

// A date serial of the 1900 date system as the date text Russian Excel shows.
QString dateText(double serial)
{
    // Day 60 is Excel's 29 February 1900, which was not: serials from 61 on are one day ahead.
    const qint64 day = qint64(std::floor(serial));
    // Serials count days from 31 December 1899: serial 1 gives 01.01.1900 and serial 61 is moved
    // back one day to 01.03.1900. The fraction, the time of day, is dropped by floor.
    const QDate date = QDate(1899, 12, 31).addDays(day >= 61 ? day - 1 : day);
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

Sheet readXlsx(const QString& path)
{
    // Shared strings and styles are optional parts: without them cells of type s come out empty
    // and no style counts as a date. All three whole reads finish before PartDevice opens the
    // worksheet, since the archive has one current part.
    Archive archive(path);
    const QStringList strings = sharedStrings(archive.part(QStringLiteral("xl/sharedStrings.xml"), false));
    const QSet<int> dates = dateStyles(archive.part(QStringLiteral("xl/styles.xml"), false));
    PartDevice part(archive, firstSheetPart(archive));
    QXmlStreamReader r(&part);

    Sheet sheet;
    QStringList row;
    int rowNumber = 0;
    bool haveHeader = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            row.clear();
            const auto number = r.attributes().value(QStringLiteral("r"));
            // A row without an r attribute takes the number after the previous row.
            rowNumber = number.isEmpty() ? rowNumber + 1 : number.toInt();
        } else if (r.isStartElement() && r.name() == u"c") {
            const QString type = r.attributes().value(QStringLiteral("t")).toString();
            // A cell without s parses as style 0, so it is treated as a date only when the first
            // cellXfs entry is one.
            const bool date = dates.contains(r.attributes().value(QStringLiteral("s")).toInt());
            const auto ref = r.attributes().value(QStringLiteral("r"));
            // A cell without a reference takes the next free column of the current row.
            const int column = ref.isEmpty() ? int(row.size()) : columnOf(ref);
            if (column < 0 || column >= maxColumns)
                throw Error(QStringLiteral("Лист книги «%1» поврежден: строка %2 ссылается на ячейку «%3» за последним "
                                           "столбцом листа.")
                                .arg(QDir::toNativeSeparators(path))
                                .arg(rowNumber)
                                .arg(ref.left(20)));
            QString value;
            // Consumes the cell up to its end element: v holds the stored value, while an inline
            // string keeps its text in t elements, which are joined.
            while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == u"v") {
                    value = r.readElementText();
                } else if (r.isStartElement() && r.name() == u"t") {
                    value += r.readElementText(); // inline string
                }
            }
            // Type s values are shared-string indexes, and a bad or out-of-range index gives an
            // empty text. Booleans become да or нет and error cells are emptied. Numbers are
            // formatted, as dates when the style is a date style and the value is within the
            // accepted range; a number text that does not parse, and cells of any other type, keep
            // their text.
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                value = ok ? strings.value(index) : QString();
            } else if (type == u"b") {
                value = value == u"1" ? QStringLiteral("да") : QStringLiteral("нет");
            } else if (type == u"e") {
                value.clear();
            } else if (type.isEmpty() || type == u"n") {
                if (const auto number = parseNumber(value))
                    value = date && *number >= 1 && *number < 2958466 ? dateText(*number) : numberText(*number);
            }
            // Below the header only its columns count: a cell far to the right takes no memory.
            if (haveHeader && column >= sheet.header.size())
                continue;
            value = csv::withoutSafePrefix(value);
            // Columns skipped before this one are padded with empty texts so each value lands at
            // its index. Example: a row with cells A1 and C1 becomes "a", "", "c".
            while (row.size() < column)
                row << QString();
            if (column < row.size())
                row[column] = value;
            else
                row << value;
        } else if (r.isEndElement() && r.name() == u"row") {
            // Rows whose cells are all empty or whitespace are skipped: they never become the
            // header and record no row number.
            const bool blank =
                std::all_of(row.cbegin(), row.cend(), [](const QString& s) { return s.trimmed().isEmpty(); });
            if (blank)
                continue;
            if (!haveHeader) {
                sheet.header = row;
                haveHeader = true;
            } else {
                sheet.rows.push_back(row);
                sheet.lines.push_back(rowNumber);
            }
        }
    }
    // The archive's failure is checked first: after read gave -1 the XML reader only sees a broken
    // stream, while the stored Error says why.
    if (archive.failure())
        throw *archive.failure();
    if (r.hasError())
        throw Error(
            QStringLiteral("Лист книги «%1» поврежден: %2").arg(QDir::toNativeSeparators(path), r.errorString()));
    if (!haveHeader)
        throw Error(QStringLiteral("Лист книги пуст: нет строки заголовков."));
    return sheet;
}

Sheet readSheet(const QString& path)
{
    // The suffix is compared case-insensitively; every other suffix, or none, is read as CSV.
    if (QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0)
        return readXlsx(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Не удалось открыть файл «%1»: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // The text is read whole: a file far beyond any reference table is refused before.
    if (file.size() > maxPartBytes)
        throw Error(QStringLiteral("Файл «%1» не загружен: он больше %2 МБ, а справочник из 100 000 строк занимает "
                                   "около 10 МБ.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(maxPartBytes / (1024 * 1024)));
    return readCsv(&file);
}

} // namespace drenolit::reference
