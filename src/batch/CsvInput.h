#pragma once

#include "batch/Columns.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

class QIODevice;

namespace drenolit::batch {

// One case of the input: where it starts in the file and its values by column.
struct InputLine final
{
    int line = 0; // the header is line 1; in a JSON array, the case's place in it
    ColumnValues values;
    QString problem; // why the line cannot be read as a case; empty when it can
};

// Where the cases of a run come from, one at a time.
class CaseSource
{
public:
    virtual ~CaseSource() = default;
    // The next case; nullopt at the end. A read error throws drenolit::Error.
    virtual std::optional<InputLine> next() = 0;
    // How many cases the input holds at least, when it could be told before reading; -1 otherwise.
    virtual qint64 casesAtLeast() const { return -1; }
};

// The longest line read; a longer one is a problem of its line, read past without being kept.
inline constexpr qint64 longestLine = qint64(1) << 20;

// Reads a batch input file line by line (RFC 4180 with ';'): UTF-8 with or without a byte-order
// mark, a value quoted with '"' when the quote opens it, the first line naming the columns. Blank
// lines and lines of empty values are skipped; nothing but the current record is kept, so any
// length of file reads in the same memory.
class CsvInput final : public CaseSource
{
public:
    // Reads the header. A file without one, not in UTF-8, a header that is not separated by ';', a
    // column that is not a batch column or one named twice throws drenolit::Error naming the file.
    // A file that can be read twice is checked for its encoding as a whole before its first case.
    CsvInput(QIODevice& device, QString displayName);

    // A line with another number of values than the header, a quoted value never closed or a line
    // over longestLine comes with its problem.
    std::optional<InputLine> next() override;
    qint64 casesAtLeast() const override { return m_casesAtLeast; }

    // The header's columns in file order; nullopt for an ignored column without a name.
    const QList<std::optional<Column>>& header() const { return m_header; }

private:
    struct PhysicalLine final
    {
        int number = 0;
        QString text;
        bool tooLong = false;
    };
    struct Record final
    {
        int line = 0;
        QStringList fields;
        QString problem;
    };

    bool readRecord(Record& record, qsizetype expectedFields);
    bool takeLine(PhysicalLine& line);
    bool readPhysicalLine(PhysicalLine& line);
    void checkWholeFile();

    QIODevice& m_device;
    QString m_name;
    QList<std::optional<Column>> m_header;
    std::deque<PhysicalLine> m_pending; // read ahead for a quoted value that turned out not to close
    int m_lineNumber = 0;               // lines read so far
    bool m_first = true;
    qint64 m_casesAtLeast = -1;
};

// Reads a JSON array of cases, each an object whose member names are the columns' names and
// whose values are texts, numbers, true/false or null.
std::unique_ptr<CaseSource> jsonInput(QIODevice& device, const QString& displayName);

// The input as CSV or, when its first character opens an array, as JSON.
std::unique_ptr<CaseSource> openCases(QIODevice& device, const QString& displayName);

// The message of an input that is not UTF-8.
QString notUtf8(const QString& displayName);

} // namespace drenolit::batch
