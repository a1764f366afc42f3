#include "journalwindow/EntryShown.h"

#include "calc/WriteBack.h"
#include "journal/EntryOutputs.h"
#include "journal/Inputs.h"
#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "widgets/ResultsGrid.h"

#include <memory>

namespace drenolit {

namespace {

// The kept record as one row; a field it lacks reads empty.
class KeptRecord final : public reports::RowSource
{
public:
    explicit KeptRecord(const QList<journal::NamedValue>& values) : m_values(values) {}

    int rowCount() const override { return 1; }
    QString text(int, const QString& field) const override
    {
        for (const journal::NamedValue& v : m_values) {
            if (v.name.compare(field, Qt::CaseInsensitive) == 0)
                return v.value;
        }
        return {};
    }

private:
    QList<journal::NamedValue> m_values;
};

// The one concentration column left when the other two are hidden means the whole runoff.
const QString surfaceConcentration = QStringLiteral("Концентрация в поверхностном стоке, мг/л");

} // namespace

reports::ShownCalculation shownCalculation(const journal::Snapshot& s)
{
    reports::ShownCalculation shown;
    // The record as the report read it lacks a few columns the inputs sheet shows: they come from
    // the kept inputs, as the calculation wrote them into the record.
    QList<journal::NamedValue> record = s.record;
    const calc::CalculationInput input = journal::inputFrom(s.inputs);
    record << journal::NamedValue{QStringLiteral("subj"), input.region}
           << journal::NamedValue{QStringLiteral("subj_name"), input.city}
           << journal::NamedValue{QStringLiteral("phonov_uchet"), QString::number(input.background ? 1 : 0)}
           << journal::NamedValue{QStringLiteral("within_limits"), QString::number(input.withinLimits ? 1 : 0)};
    auto kept = std::make_shared<KeptRecord>(record);
    auto rows = std::make_shared<reports::TextRows>(journal::resultRows(s));
    shown.record = kept.get();
    shown.results = rows.get();
    shown.inputs = kept.get();
    shown.owned = {kept, rows};

    const auto groups = calc::substanceGroups(input.background ? 1 : 0, input.specific ? 1 : 0);
    const bool concentrations = !groups || groups->concentrationsShown;
    for (const ResultsColumn& column : resultsColumns()) {
        const bool rainOrMelt =
            column.field == QStringLiteral("TEMP_CONC_D") || column.field == QStringLiteral("TEMP_CONC_T");
        if (rainOrMelt && !concentrations)
            continue;
        const bool surface = column.field == QStringLiteral("TEMP_CONC_P") && !concentrations;
        shown.columns.append({column.field, surface ? surfaceConcentration : column.title});
    }

    shown.volumes = QStringList(s.volumes.begin(), s.volumes.end());
    shown.suffix = journal::fileSuffix(s);
    shown.quarterly = s.quarterly;
    shown.manualVolumes = s.manualVolumes;
    return shown;
}

} // namespace drenolit
