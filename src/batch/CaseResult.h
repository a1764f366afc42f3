#pragma once

#include "batch/CaseInput.h"
#include "batch/Columns.h"
#include "calc/Calculation.h"
#include "reports/RowSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace drenolit {
class Database;
class Statement;
} // namespace drenolit

namespace drenolit::batch {

// The results-row contract is the reports' one.
using reports::ResultField;
using reports::resultFields;
using reports::TextRows;

// The fields of the calculation record the report reads, in the order of its statement.
const QStringList& recordFields();

// One case of a run, as the outputs write it.
struct CaseResult final
{
    int line = 0;
    QString label;
    ColumnValues given;                          // the line's values
    std::optional<calc::CalculationInput> input; // the form's values, once they could be filled
    std::optional<Refusal> refusal;              // set when the case was not calculated
    QString reportProblem;                       // why its report files were not written

    calc::VolumeResult volumes; // texts of the main window's volume boxes
    QString title;              // results title
    QString territoryLine;      // line under it
    QString computedKind;
    QList<QStringList> results;    // rows of the grid, fields as resultFields()
    QStringList record;            // the calculation record as it would be saved, fields as recordFields(); for
                                   // the reports only
    std::vector<QByteArray> texts; // the outputs' texts of the case, by output, made by the job that calculated it

    bool calculated() const { return !refusal.has_value(); }
};

// What the results grid would show for a computed outcome, without writing it: the kind's rows
// of the results selection for the substance flags, in its order, each with the values of its
// pollutant from the outcome, every number in its general text. The reference rows of a kind are
// read once per run.
class ResultRows final
{
public:
    explicit ResultRows(Database& db);
    ~ResultRows();
    Q_DISABLE_COPY_MOVE(ResultRows)

    QList<QStringList> rows(const calc::CalculationInput& input, const calc::Outcome& outcome);

private:
    struct KindRow final
    {
        int subsId;
        int phonov;
        QStringList texts; // resultFields(); the result fields empty
    };
    const QList<KindRow>& kindRows(const QString& kind);

    std::unique_ptr<Statement> m_statement;
    std::map<QString, QList<KindRow>> m_kinds;
};

// The calculation record's fields the report reads, as the record would be saved from this
// input and outcome and read back.
QStringList recordTexts(const calc::CalculationInput& input, const calc::Outcome& outcome);

// The refusal's message on one line: headline, detail and the columns to check.
QString refusalText(const Refusal& refusal);

} // namespace drenolit::batch
