/*
 * Reads batch cases from a device, either as semicolon-separated text or as a JSON array.
 * openCases looks at the first non-blank byte to choose between them. The CSV reader first scans a
 * seekable file once to check its UTF-8 and count its records, then reads the header. Each next()
 * call then gets one record from readRecord. readRecord takes physical lines from a pending queue
 * or the device and splits them with Splitter. When a quoted value does not close properly, it
 * pushes the lines it read ahead back so they are read again as records of their own. The JSON
 * reader parses the whole array when it is built and turns each object's members into column
 * texts.
 */
#include "batch/CsvInput.h"

#include "store/Error.h"
#include "store/NumberText.h"

#include <QFileDevice>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace drenolit::batch {

namespace {

constexpr char16_t separator = u';';
constexpr char16_t quote = u'"';
const QByteArray byteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Splits a record's text as it arrives, line by line: a quote opens a quoted value only as the
// value's first character; anywhere else it is a character of the value.
class Splitter final
{
public:
    void feed(QStringView text)
    {
        // A state machine over the record's characters. The state and the current value carry over
        // between calls, so a quoted value can span the pieces fed for several physical lines.
        for (const QChar c : text) {
            switch (m_state) {
            case State::Start:
                // Only a quote in a value's first position opens quoting, so a"b stays the plain
                // text a"b.
                if (c == quote)
                    m_state = State::Quoted;
                else
                    plain(c);
                break;
            case State::Plain:
                plain(c);
                break;
            case State::Quoted:
                if (c == quote)
                    m_state = State::QuoteInQuoted;
                else
                    m_field += c;
                break;
            // A doubled quote inside a quoted value is one literal quote: "a""b" gives a"b. Any
            // other character after the closing quote returns to plain reading.
            case State::QuoteInQuoted:
                if (c == quote) {
                    m_field += c;
                    m_state = State::Quoted;
                } else {
                    // Whatever follows the closing quote is kept as written.
                    plain(c);
                }
                break;
            }
        }
    }

    // The record is still open only while inside quotes; a record ending just after a closing
    // quote (QuoteInQuoted) counts as closed.
    bool open() const { return m_state == State::Quoted; }

    // The value being built is always appended, even when empty, so "a;" gives two fields, "a" and
    // "", and an empty line gives one empty field.
    QStringList finish()
    {
        m_fields << m_field;
        return std::move(m_fields);
    }

private:
    enum class State
    {
        Start,
        Plain,
        Quoted,
        QuoteInQuoted
    };

    void plain(QChar c)
    {
        // A separator ends the value and returns to Start, so the next character may open a quoted
        // value.
        if (c == separator) {
            m_fields << std::exchange(m_field, QString());
            m_state = State::Start;
        } else {
            m_field += c;
            m_state = State::Plain;
        }
    }

    State m_state = State::Start;
    QString m_field;
    QStringList m_fields;
};

// True for an empty list or one whose fields are all whitespace, so readRecord skips both an empty
// line and a line like " ; ;".
bool blank(const QStringList& fields)
{
    for (const QString& f : fields) {
        if (!f.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Cuts a text over 60 characters to its first 60 plus an ellipsis, so that a message quoting an
// unknown name stays short.
QString shortened(const QString& text)
{
    constexpr qsizetype shown = 60;
    return text.size() <= shown ? text : text.left(shown) + u'…';
}

const QString longLine = QStringLiteral("строка длиннее 1 МиБ");

} // namespace

QString notUtf8(const QString& displayName)
{
    return QStringLiteral("Файл «%1» не в кодировке UTF-8 (так бывает с файлом в кодировке windows-1251): "
                          "сохраните его как «CSV UTF-8».")
        .arg(displayName);
}

CsvInput::CsvInput(QIODevice& device, QString displayName) : m_device(device), m_name(std::move(displayName))
{
    // The whole-file check runs before anything is read, so its seek back lands where the header
    // starts.
    checkWholeFile();
    Record header;
    // An expected count of -1 makes readRecord accept a multi-line quoted header whatever its
    // number of fields.
    if (!readRecord(header, -1))
        throw Error(QStringLiteral("Файл «%1» пуст: в нем нет строки заголовка с названиями столбцов.").arg(m_name));
    if (!header.problem.isEmpty())
        throw Error(QStringLiteral("В файле «%1» не прочитана строка заголовка: %2.").arg(m_name, header.problem));
    const QStringList& fields = header.fields;

    // A header that splits into a single field that is not a column name may use another
    // separator. For "Hd,Ht" the message names ','. Only comma, tab and '|' are recognised;
    // anything else falls through to the unknown-column error below.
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
        // An unnamed header cell keeps its place as nullopt, so that column's values are dropped
        // in next(). Several empty names are allowed because they skip the duplicate check.
        if (name.isEmpty()) {
            m_header << std::nullopt;
            continue;
        }
        const std::optional<Column> column = columnByName(name);
        if (!column) {
            throw Error(QStringLiteral("В файле «%1» неизвестный столбец «%2». Допустимые столбцы: %3.")
                            .arg(m_name, shortened(name), columnNames().join(QStringLiteral(", "))));
        }
        // Names are matched case-insensitively, so "hd" after "Hd" counts as the same column
        // twice.
        if (m_header.contains(column))
            throw Error(QStringLiteral("В файле «%1» столбец «%2» указан дважды.").arg(m_name, name));
        m_header << column;
    }
}

std::optional<InputLine> CsvInput::next()
{
    Record record;
    // Passing the header's width lets a multi-line quoted record that splits into a different
    // number of values be rejected as an unclosed quote.
    if (!readRecord(record, m_header.size()))
        return std::nullopt;
    InputLine result;
    result.line = record.line;
    result.problem = record.problem;
    if (!result.problem.isEmpty())
        return result;
    // For example, a header of 3 columns and a line "1;2" gives the problem with 2 and 3.
    if (record.fields.size() != m_header.size()) {
        result.problem = QStringLiteral("в строке значений: %1, а столбцов в заголовке: %2")
                             .arg(record.fields.size())
                             .arg(m_header.size());
        return result;
    }
    // Values are trimmed, and an empty value leaves its column nullopt, the same as a column the
    // header lacks.
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        const QString text = record.fields.at(i).trimmed();
        if (m_header.at(i) && !text.isEmpty())
            result.values[static_cast<std::size_t>(*m_header.at(i))] = text;
    }
    return result;
}

// A file is read once through before its cases: its encoding is one for the whole file, and the
// records it holds tell an output that cannot take them before the run starts. Every record
// with a value is counted; a quote that never closes only makes the count smaller.
void CsvInput::checkWholeFile()
{
    // A pipe or other sequential device cannot seek back, so it gets no up-front check:
    // m_casesAtLeast stays -1 and encoding errors surface line by line in readPhysicalLine.
    if (m_device.isSequential())
        return;
    const qint64 start = m_device.pos();
    QStringDecoder decode(QStringDecoder::Utf8);
    // Pieces small enough that their buffers, taken once, stay in the heap: a million cases are
    // checked without a large allocation per piece.
    constexpr qint64 piece = qint64(1) << 15;
    QByteArray chunk(piece, Qt::Uninitialized);
    // The decoder is stateful, so a multi-byte character split across two pieces still decodes.
    // Each piece's text is written over the same buffer and thrown away; only the error flag
    // matters.
    QString decoded(decode.requiredSpace(piece), Qt::Uninitialized);
    qint64 records = 0;
    enum
    {
        Start,
        Plain,
        Quoted,
        QuoteInQuoted
    } state = Start;
    bool hasValue = false;
    bool first = true;
    for (;;) {
        const qint64 read = m_device.read(chunk.data(), piece);
        if (read <= 0)
            break;
        QByteArrayView bytes(chunk.constData(), read);
        // The byte-order mark is stripped from the first piece only.
        if (first && bytes.startsWith(byteOrderMark))
            bytes = bytes.sliced(byteOrderMark.size());
        first = false;
        decode.appendToBuffer(decoded.data(), bytes);
        if (decode.hasError())
            throw Error(notUtf8(m_name));
        // Mirrors Splitter on raw bytes. Because ';', '"' and '\n' are single ASCII bytes, they
        // never occur inside a multi-byte UTF-8 character. A newline inside quotes does not end a
        // record. For "a;b\n\n;;\n" only the first record counts, since the other two hold nothing
        // but separators.
        for (const char c : bytes) {
            if (state == Quoted) {
                state = c == '"' ? QuoteInQuoted : Quoted;
            } else if (state == QuoteInQuoted && c == '"') {
                state = Quoted;
            } else if (state == Start && c == '"') {
                state = Quoted;
                hasValue = true;
            } else if (c == '\n') {
                records += hasValue ? 1 : 0;
                hasValue = false;
                state = Start;
            } else if (c == ';') {
                state = Start;
            } else {
                state = Plain;
                hasValue = hasValue || (c != ' ' && c != '\t' && c != '\r');
            }
        }
    }
    // A last record with no newline after it still counts.
    if (hasValue)
        ++records;
    if (!m_device.seek(start))
        throw Error(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(m_name, m_device.errorString()));
    // The header record is subtracted. Three counted records give at least 2 cases, and an empty
    // or header-only file gives 0, never -1.
    m_casesAtLeast = std::max<qint64>(0, records - 1);
}

bool CsvInput::readPhysicalLine(PhysicalLine& line)
{
    // Read in small pieces: asking for the longest line at once would take its memory for every line.
    constexpr qint64 piece = 4096;
    QByteArray bytes;
    bool tooLong = false;
    for (;;) {
        // The end is an empty read: a pipe whose writer is slow is not at its end while nothing waits in it.
        const QByteArray part = m_device.readLine(piece);
        if (part.isEmpty()) {
            // An empty read means either the end or an error. Only a file device's error is
            // reported; for any other device an empty read is treated as the end.
            const auto* file = qobject_cast<const QFileDevice*>(&m_device);
            if (file && file->error() != QFileDevice::NoError)
                throw Error(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(m_name, m_device.errorString()));
            break;
        }
        // The limit allows 2 extra bytes for a CRLF. Once it is passed, the kept bytes are
        // dropped, but reading goes on to the line's newline so the next call starts on the next
        // line.
        if (!tooLong && bytes.size() + part.size() > longestLine + 2) {
            tooLong = true;
            bytes.clear();
        }
        if (!tooLong)
            bytes += part;
        if (part.endsWith('\n'))
            break;
    }
    // Returns false only at the end with nothing read; an empty line still carries at least its
    // newline.
    if (bytes.isEmpty() && !tooLong)
        return false;
    // Too-long lines are numbered too, so later line numbers still match the file.
    line = PhysicalLine{++m_lineNumber, {}, tooLong};
    // Only the file's first physical line can lose a mark, even if that line turns out too long.
    if (m_first) {
        m_first = false;
        if (bytes.startsWith(byteOrderMark))
            bytes.remove(0, byteOrderMark.size());
    }
    if (tooLong)
        return true;
    // Removes every trailing CR and LF. Then the exact limit is checked, and a line of exactly
    // longestLine bytes is still accepted.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > longestLine) {
        line.tooLong = true;
        return true;
    }
    // A U+FEFF that starts a line inside a quoted value is text: only the file's first one is a mark.
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    line.text = decode(bytes);
    if (decode.hasError())
        throw Error(notUtf8(m_name));
    return true;
}

// Lines pushed back by readRecord are taken first, in order, before anything more is read from the
// device.
bool CsvInput::takeLine(PhysicalLine& line)
{
    if (m_pending.empty())
        return readPhysicalLine(line);
    line = std::move(m_pending.front());
    m_pending.pop_front();
    return true;
}

// A quoted value may go on over line breaks; when it does not close before the end of the file
// or the length limit, or closes into another number of values than the header's, the quote was
// a mistake of its line: that line is the error and the lines after it are read as their own.
bool CsvInput::readRecord(Record& record, qsizetype expectedFields)
{
    for (;;) {
        PhysicalLine first;
        if (!takeLine(first))
            return false;
        // The record is numbered by its first physical line, including when it spans several
        // lines.
        record = Record{first.number, {}, {}};
        if (first.tooLong) {
            record.problem = longLine;
            return true;
        }
        Splitter split;
        split.feed(first.text);
        if (!split.open()) {
            record.fields = split.finish();
            // Blank records are skipped by looping, so next() never returns one.
            if (blank(record.fields))
                continue;
            return true;
        }
        std::vector<PhysicalLine> more;
        qint64 length = first.text.size();
        PhysicalLine next;
        // Each line break inside the quoted value becomes "\n" and counts as one character toward
        // the limit.
        while (length <= longestLine && takeLine(next)) {
            more.push_back(next);
            if (next.tooLong)
                break;
            split.feed(u"\n");
            split.feed(next.text);
            length += next.text.size() + 1;
            if (!split.open())
                break;
        }
        // A record is accepted only when its quote closed, no line was too long, it stayed within
        // the limit and, once the header is known, it has the header's number of fields.
        if (!split.open() && !more.back().tooLong && length <= longestLine) {
            record.fields = split.finish();
            if (expectedFields < 0 || record.fields.size() == expectedFields)
                return true;
        }
        for (auto it = more.rbegin(); it != more.rend(); ++it)
            m_pending.push_front(std::move(*it));
        // The failed record carries no fields, only its problem.
        record.fields.clear();
        record.problem = QStringLiteral("кавычка в начале значения не закрыта");
        return true;
    }
}

namespace {

// A JSON array read whole: a batch in JSON is what a script assembles, not a table of millions.
class JsonInput final : public CaseSource
{
public:
    JsonInput(QIODevice& device, const QString& name)
    {
        // The whole device is read at once, and a leading byte-order mark is removed before
        // parsing.
        QByteArray bytes = device.readAll();
        if (bytes.startsWith(byteOrderMark))
            bytes.remove(0, byteOrderMark.size());
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            throw Error(QStringLiteral("Файл «%1» не прочитан как JSON: %2 (символ %3).")
                            .arg(name, error.errorString())
                            .arg(error.offset));
        }
        if (!document.isArray())
            throw Error(QStringLiteral("В файле «%1» нужен массив расчетов JSON.").arg(name));
        m_cases = document.array();
    }

    std::optional<InputLine> next() override
    {
        if (m_next >= m_cases.size())
            return std::nullopt;
        InputLine line;
        // The case's line is its 1-based position in the array; m_next counts the items handed out
        // so far.
        line.line = static_cast<int>(++m_next);
        const QJsonValue item = m_cases.at(m_next - 1);
        if (!item.isObject()) {
            line.problem = QStringLiteral("элемент массива не является объектом с полями расчета");
            return line;
        }
        const QJsonObject object = item.toObject();
        // Members are matched with columnByName, ignoring case. The first unknown name makes the
        // whole item a problem.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::optional<Column> column = columnByName(it.key());
            if (!column) {
                line.problem = QStringLiteral("неизвестный столбец «%1»").arg(shortened(it.key()));
                return line;
            }
            std::optional<QString>& v = line.values[static_cast<std::size_t>(*column)];
            // QJsonObject keys are unique, but "hd" and "Hd" both map to Hd, so the second one is
            // reported as named twice.
            if (v) {
                line.problem = QStringLiteral("столбец «%1» указан дважды").arg(it.key());
                return line;
            }
            const QJsonValue value = it.value();
            if (value.isString()) {
                // A blank string leaves the column empty, just as an empty CSV cell does.
                if (const QString text = value.toString().trimmed(); !text.isEmpty())
                    v = text;
            } else if (value.isDouble()) {
                // Numbers are turned back into text so that every case reaches the calculation as
                // text, as CSV values do.
                v = number::generalText(value.toDouble());
            } else if (value.isBool()) {
                v = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            } else if (!value.isNull()) {
                line.problem = QStringLiteral("в столбце %1 нужен текст или число").arg(columnName(*column));
                return line;
            }
        }
        return line;
    }

    // The array's size counts every item, including those that will come back with a problem.
    qint64 casesAtLeast() const override { return m_cases.size(); }

private:
    QJsonArray m_cases;
    qsizetype m_next = 0;
};

} // namespace

std::unique_ptr<CaseSource> jsonInput(QIODevice& device, const QString& displayName)
{
    return std::make_unique<JsonInput>(device, displayName);
}

std::unique_ptr<CaseSource> openCases(QIODevice& device, const QString& displayName)
{
    // peek does not consume the bytes, so the chosen reader still starts at the beginning. Only
    // the first 4096 bytes are looked at: if they are all whitespace, or their first other byte is
    // not '[', the input is read as CSV.
    const QByteArray start = device.peek(4096);
    for (qsizetype i = start.startsWith(byteOrderMark) ? byteOrderMark.size() : 0; i < start.size(); ++i) {
        const char c = start.at(i);
        if (c == '[')
            return jsonInput(device, displayName);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            break;
    }
    return std::make_unique<CsvInput>(device, displayName);
}

} // namespace drenolit::batch
