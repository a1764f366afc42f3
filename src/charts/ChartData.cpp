/*
 * Builds the chart model from the results rows and the volume box texts. Each row becomes one
 * PollutantMasses, sorted by total mass, largest first, and the three volumes are read from the
 * first three texts. subject is left empty here.
 */
#include "charts/ChartData.h"

#include "reports/RowSource.h"
#include "store/NumberText.h"

#include <algorithm>

namespace drenolit::charts {

namespace {

double valueOf(const QString& text)
{
    // A text that does not parse counts as 0.
    return number::parseDecimal(text).value_or(0);
}

} // namespace

ChartData chartData(const reports::RowSource& results, const QStringList& volumes)
{
    ChartData data;
    for (int row = 0; row < results.rowCount(); ++row) {
        PollutantMasses m;
        m.code = results.text(row, QStringLiteral("subs_code"));
        m.name = results.text(row, QStringLiteral("NAME"));
        m.rain = valueOf(results.text(row, QStringLiteral("d_massa")));
        m.melt = valueOf(results.text(row, QStringLiteral("t_massa")));
        m.washing = valueOf(results.text(row, QStringLiteral("p_massa")));
        m.total = valueOf(results.text(row, QStringLiteral("massa")));
        // Kept optional, unlike the masses, so a row without a permissible discharge gets no
        // marker.
        m.pds = number::parseDecimal(results.text(row, QStringLiteral("PDS")));
        data.pollutants.append(m);
    }
    // A stable sort keeps equal totals in their row order.
    std::stable_sort(data.pollutants.begin(), data.pollutants.end(),
                     [](const PollutantMasses& a, const PollutantMasses& b) { return a.total > b.total; });
    // value() returns an empty text for a missing index, which counts as 0. The fourth text, the
    // total, is not read.
    data.rainVolume = valueOf(volumes.value(0));
    data.meltVolume = valueOf(volumes.value(1));
    data.washingVolume = valueOf(volumes.value(2));
    return data;
}

} // namespace drenolit::charts
