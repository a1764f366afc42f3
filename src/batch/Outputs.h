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
    virtual ~Output() = default;
    // Writes one case; a failed write throws drenolit::Error.
    virtual void write(const CaseResult& result) = 0;
    // Completes the output; a failed write throws drenolit::Error.
    virtual void finish() = 0;
};

// The columns of the table outputs.
const QStringList& tableColumns();
// The table rows of a case: one per pollutant shown, or one with the refusal's message.
QList<QStringList> tableRows(const CaseResult& result);

// ';'-separated UTF-8 text, the columns' names first; a value holding ';', '"' or a line break
// is quoted, a text that would start a formula neutralised (csv::field).
std::unique_ptr<Output> csvOutput(QIODevice& device, const QString& name);
// An array of cases with their inputs, volumes and results, every number as its text.
std::unique_ptr<Output> jsonOutput(QIODevice& device, const QString& name);
// A workbook with the table's rows on one sheet, numbers as numbers; written row by row.
std::unique_ptr<Output> xlsxOutput(const QString& path);
// The report (RTF) and the results export (XML) of every calculated case in the folder, each named
// with the case's label.
std::unique_ptr<Output> reportsOutput(const QString& folder);

// The file name a label gives (reports::labelInFileName), with room for " (строка N)" and the
// extension; "_" for a label that leaves nothing.
QString fileNameOf(const QString& label);

} // namespace drenolit::batch
