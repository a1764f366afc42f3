#pragma once

#include "batch/Columns.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QIODevice;

namespace drenolit::batch {

// One case of the input: where it starts in the file and its values by column.
struct InputLine final
{
    int line = 0; // the header is line 1
    ColumnValues values;
    QString problem; // why the line cannot be read as a case; empty when it can
};

// Reads a batch input file line by line: UTF-8 with or without a byte-order mark, values separated
// by ';' and quoted with '"' where they hold one, the first line naming the columns. Blank lines
// are skipped; nothing but the current line is kept, so any length of file reads in the same memory.
class CsvInput final
{
public:
    // Reads the header. A file without one, a header that is not separated by ';', a column that is
    // not a batch column or one named twice throws drenolit::Error naming the file.
    CsvInput(QIODevice& device, QString displayName);

    // The next case; nullopt at the end. A line that is not UTF-8 or that has another number of
    // values than the header comes with its problem. A read error throws drenolit::Error.
    std::optional<InputLine> next();

    // The header's columns in file order; nullopt for an ignored column without a name.
    const QList<std::optional<Column>>& header() const { return m_header; }

private:
    // One record, which a quoted value may continue over several lines; false at the end.
    bool readRecord(QStringList& fields, int& firstLine, bool& badEncoding);
    bool readPhysicalLine(QByteArray& bytes);

    QIODevice& m_device;
    QString m_name;
    QList<std::optional<Column>> m_header;
    int m_lineNumber = 0; // lines read so far
    bool m_first = true;
};

} // namespace drenolit::batch
