#include "batch/CsvInput.h"

#include "store/Error.h"

#include <QIODevice>
#include <QStringDecoder>

namespace drenolit::batch {

namespace {

constexpr QChar separator = u';';
constexpr QChar quote = u'"';

// Splits one record's text; returns false when a quoted value is still open at its end.
bool splitRecord(const QString& text, QStringList& fields)
{
    fields.clear();
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == quote) {
                if (i + 1 < text.size() && text.at(i + 1) == quote) {
                    field += quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == quote) {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return !quoted;
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

CsvInput::CsvInput(QIODevice& device, QString displayName) : m_device(device), m_name(std::move(displayName))
{
    QStringList fields;
    int line = 0;
    bool badEncoding = false;
    if (!readRecord(fields, line, badEncoding))
        throw Error(QStringLiteral("Файл «%1» пуст: в нем нет строки заголовка с названиями столбцов.").arg(m_name));
    if (badEncoding)
        throw Error(QStringLiteral("Файл «%1» не в кодировке UTF-8: сохраните его как «CSV UTF-8».").arg(m_name));

    if (fields.size() == 1 && !columnByName(fields.first().trimmed())) {
        for (const QChar other : {QChar(u','), QChar(u'\t'), QChar(u'|')}) {
            if (fields.first().contains(other)) {
                throw Error(QStringLiteral("В файле «%1» столбцы разделены знаком «%2», а нужна точка с запятой «;».")
                                .arg(m_name, other == u'\t' ? QStringLiteral("табуляция") : QString(other)));
            }
        }
    }
    for (const QString& raw : fields) {
        const QString name = raw.trimmed();
        if (name.isEmpty()) {
            m_header << std::nullopt;
            continue;
        }
        const std::optional<Column> column = columnByName(name);
        if (!column) {
            throw Error(QStringLiteral("В файле «%1» неизвестный столбец «%2». Допустимые столбцы: %3.")
                            .arg(m_name, name, columnNames().join(QStringLiteral(", "))));
        }
        if (m_header.contains(column))
            throw Error(QStringLiteral("В файле «%1» столбец «%2» указан дважды.").arg(m_name, name));
        m_header << column;
    }
}

std::optional<InputLine> CsvInput::next()
{
    QStringList fields;
    InputLine result;
    bool badEncoding = false;
    if (!readRecord(fields, result.line, badEncoding))
        return std::nullopt;
    if (badEncoding) {
        result.problem = QStringLiteral("строка не в кодировке UTF-8");
        return result;
    }
    if (fields.size() != m_header.size()) {
        result.problem =
            QStringLiteral("в строке значений: %1, а столбцов в заголовке: %2").arg(fields.size()).arg(m_header.size());
        return result;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString text = fields.at(i).trimmed();
        if (m_header.at(i) && !text.isEmpty())
            result.values[static_cast<std::size_t>(*m_header.at(i))] = text;
    }
    return result;
}

bool CsvInput::readPhysicalLine(QByteArray& bytes)
{
    if (m_device.atEnd())
        return false;
    bytes = m_device.readLine();
    if (bytes.isEmpty() && !m_device.atEnd())
        throw Error(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(m_name, m_device.errorString()));
    ++m_lineNumber;
    if (m_first) {
        m_first = false;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return true;
}

bool CsvInput::readRecord(QStringList& fields, int& firstLine, bool& badEncoding)
{
    QByteArray bytes;
    QString text;
    do {
        if (!readPhysicalLine(bytes))
            return false;
        QStringDecoder decode(QStringDecoder::Utf8);
        text = QString(decode(bytes));
        badEncoding = decode.hasError();
    } while (blank(text));
    firstLine = m_lineNumber;

    while (!splitRecord(text, fields)) {
        if (!readPhysicalLine(bytes))
            break; // an unclosed quote ends with the file
        QStringDecoder decode(QStringDecoder::Utf8);
        text += u'\n';
        text += QString(decode(bytes));
        badEncoding = badEncoding || decode.hasError();
    }
    return true;
}

} // namespace drenolit::batch
