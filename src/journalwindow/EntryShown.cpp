#include "journalwindow/EntryShown.h"

#include "journal/EntryOutputs.h"
#include "journal/Snapshot.h"
#include "reports/RowSource.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"

#include <memory>

namespace drenolit {

namespace {

// The kept record as one row. A field the entry did not keep reads empty: the inputs sheet asks
// for a few the report's select never read.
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

QString recordValue(const journal::Snapshot& s, const QString& field)
{
    return KeptRecord(s.record).text(0, field);
}

// The one concentration column left when the other two are hidden means the whole runoff.
const QString surfaceConcentration = QStringLiteral("Концентрация в поверхностном стоке, мг/л");

} // namespace

reports::ShownCalculation shownCalculation(const journal::Snapshot& s)
{
    reports::ShownCalculation shown;
    auto record = std::make_shared<KeptRecord>(s.record);
    auto rows = std::make_shared<reports::TextRows>(journal::resultFields(), s.results);
    shown.record = record.get();
    shown.results = rows.get();
    shown.inputs = record.get();
    shown.owned = {record, rows};

    bool backgroundOk = false;
    bool specificOk = false;
    const int background = recordValue(s, QStringLiteral("phonov_uchet")).toInt(&backgroundOk);
    const int specific = recordValue(s, QStringLiteral("spec_uchet")).toInt(&specificOk);
    const auto groups = results::substanceGroups(backgroundOk ? background : -1, specificOk ? specific : -1);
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
