#include "reference/SheetFile.h"

#include "reference/ReferenceData.h"
#include "sheets/Workbook.h"
#include "store/CsvText.h"
#include "store/Error.h"
#include "store/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

namespace drenolit::reference {

namespace {

void writeLine(QIODevice* device, const QStringList& fields)
{
    const QByteArray bytes = csv::line(fields).toUtf8();
    if (device->write(bytes) != bytes.size())
        throw Error(QStringLiteral("Не удалось записать файл: %1").arg(device->errorString()));
}

} // namespace

void writeCsv(const Sheet& sheet, QIODevice* device)
{
    if (device->write("\xEF\xBB\xBF", 3) != 3)
        throw Error(QStringLiteral("Не удалось записать файл: %1").arg(device->errorString()));
    writeLine(device, sheet.header);
    for (const QStringList& row : sheet.rows)
        writeLine(device, row);
}

Sheet readCsv(QIODevice* device)
{
    QByteArray bytes = device->readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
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
    if (!field.isEmpty() || !fields.isEmpty() || fieldStarted)
        endRecord();
    if (inQuotes)
        throw Error(QStringLiteral("Строка %1: кавычка не закрыта до конца файла.").arg(recordLine));
    if (sheet.header.isEmpty())
        throw Error(QStringLiteral("Файл пуст: нет строки заголовков."));
    return sheet;
}

void writeXlsx(const Sheet& sheet, const QString& path, const QString& sheetName)
{
    sheets::Workbook book(path, files::Name::Given);
    const int worksheet = book.addSheet(sheetName);
    for (qsizetype c = 0; c < sheet.header.size(); ++c) {
        book.text(worksheet, 0, int(c), sheet.header.at(c), sheets::Workbook::Style::Bold);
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

// One XLSX archive open for reading its parts.
class Archive final
{
public:
    explicit Archive(const QString& path) : m_path(path)
    {
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            throw Error(
                QStringLiteral("Файл «%1» не является файлом XLSX или поврежден.").arg(QDir::toNativeSeparators(path)));
    }
    ~Archive() { unzClose(m_zip); }
    Q_DISABLE_COPY_MOVE(Archive)

    // The part's bytes; empty when the archive has no such part and it is optional.
    QByteArray part(const QString& name, bool required)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 0) != UNZ_OK) {
            if (required)
                throw damaged();
            return {};
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw damaged();
        QByteArray bytes;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        unzCloseCurrentFile(m_zip);
        if (n < 0)
            throw damaged();
        return bytes;
    }

private:
    Error damaged() const
    {
        return Error(
            QStringLiteral("Файл «%1» поврежден или не является книгой Excel.").arg(QDir::toNativeSeparators(m_path)));
    }

    QString m_path;
    unzFile m_zip = nullptr;
};

// Column index of a cell reference such as "AB12".
int columnOf(QStringView ref)
{
    int column = 0;
    for (QChar ch : ref) {
        if (ch < u'A' || ch > u'Z')
            break;
        column = column * 26 + (ch.unicode() - u'A' + 1);
    }
    return column - 1;
}

QStringList sharedStrings(const QByteArray& xml)
{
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

QString firstSheetPart(Archive& archive)
{
    QString relationId;
    QXmlStreamReader workbook(archive.part(QStringLiteral("xl/workbook.xml"), true));
    while (!workbook.atEnd() && relationId.isEmpty()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : workbook.attributes()) {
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

} // namespace

Sheet readXlsx(const QString& path)
{
    Archive archive(path);
    const QStringList strings = sharedStrings(archive.part(QStringLiteral("xl/sharedStrings.xml"), false));
    QXmlStreamReader r(archive.part(firstSheetPart(archive), true));

    Sheet sheet;
    QStringList row;
    int rowNumber = 0;
    bool haveHeader = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            row.clear();
            const auto number = r.attributes().value(QStringLiteral("r"));
            rowNumber = number.isEmpty() ? rowNumber + 1 : number.toInt();
        } else if (r.isStartElement() && r.name() == u"c") {
            const QString type = r.attributes().value(QStringLiteral("t")).toString();
            const auto ref = r.attributes().value(QStringLiteral("r"));
            const int column = ref.isEmpty() ? int(row.size()) : columnOf(ref);
            QString value;
            while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == u"v") {
                    value = r.readElementText();
                } else if (r.isStartElement() && r.name() == u"t") {
                    value += r.readElementText(); // inline string
                }
            }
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
                    value = numberText(*number);
            }
            value = csv::withoutSafePrefix(value);
            while (row.size() < column)
                row << QString();
            if (column >= 0 && column < row.size())
                row[column] = value;
            else if (column >= 0)
                row << value;
        } else if (r.isEndElement() && r.name() == u"row") {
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
    if (r.hasError())
        throw Error(
            QStringLiteral("Лист книги «%1» поврежден: %2").arg(QDir::toNativeSeparators(path), r.errorString()));
    if (!haveHeader)
        throw Error(QStringLiteral("Лист книги пуст: нет строки заголовков."));
    return sheet;
}

Sheet readSheet(const QString& path)
{
    if (QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0)
        return readXlsx(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Не удалось открыть файл «%1»: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return readCsv(&file);
}

} // namespace drenolit::reference
