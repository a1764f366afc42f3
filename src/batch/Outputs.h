#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

namespace drenolit::batch {

struct CaseResult;

// Where the cases of a run go, one at a time as they are calculated, so that nothing grows with
// the number of cases.
class Output
{
public:
    // Makes an output's text of a case from the case alone, so that the job that calculated the
    // case makes it in its own thread while the run writes the cases before it.
    using Text = QByteArray (*)(const CaseResult&);

    virtual ~Output() = default;
    // The maker of the text this output writes of a case; none for an output that needs more of
    // the case as it writes it. An output with a text maker writes that text and nothing else.
    virtual Text text() const { return nullptr; }
    // Writes one case; `text` is what text() made of it. A failed write of the output throws
    // drenolit::Error; a file of this case's own that cannot be written (a report) is returned as
    // the case's problem, empty when none.
    virtual QString write(const CaseResult& result, const QByteArray& text) = 0;
    // Completes the output; a failed write throws drenolit::Error.
    virtual void finish() = 0;
};

// The columns of the table outputs.
const QStringList& tableColumns();
// The table rows of a case: one per pollutant shown (one with its volumes when the grid shows
// none), or one with the refusal's message; the last column is the status.
QList<QStringList> tableRows(const CaseResult& result);
// "ok", the refusal with its line, or why the case's report was not written.
QString statusText(const CaseResult& result);

// ';'-separated UTF-8 text, the columns' names first; a value holding ';', '"' or a line break
// is quoted, a text that would start a formula neutralised (csv::field).
// With `bom` the text starts with a byte-order mark, which Excel needs to take it for UTF-8.
std::unique_ptr<Output> csvOutput(QIODevice& device, const QString& name, bool bom);
// A value of the batch's own input: quoted when it holds ';', '"' or a line break, never changed
// otherwise, so that the batch reads back what was written.
QString csvField(const QString& text);
// An array of cases with their inputs, volumes and results, every number as its text.
std::unique_ptr<Output> jsonOutput(QIODevice& device, const QString& name);
// A workbook with the table's rows, numbers as numbers; written row by row, on a next sheet once
// a sheet is full.
std::unique_ptr<Output> xlsxOutput(const QString& path);
// The rows a sheet holds.
qint64 xlsxSheetRows();
// The report (RTF) and the results export (XML) of every calculated case in the folder, each named
// with the case's label.
std::unique_ptr<Output> reportsOutput(const QString& folder);

// The file name a label gives (reports::labelInFileName), with room for " (строка N)" and the
// extension; "_" for a label that leaves nothing.
QString fileNameOf(const QString& label);

// A file output of a run: "-" is the standard output, a pipe or a device is written in place, a
// regular file is written beside its target and replaces it whole only on commit.
class OutputFile
{
public:
    virtual ~OutputFile() = default;
    virtual QIODevice& device() = 0;
    // The target complete: a failure throws drenolit::Error and leaves an earlier file as it was.
    virtual void commit() = 0;
};
// Opens the file; a failure throws drenolit::Error naming it.
std::unique_ptr<OutputFile> openOutputFile(const QString& path, QIODevice& standardOutput);

} // namespace drenolit::batch
