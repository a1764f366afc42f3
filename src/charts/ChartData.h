#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace drenolit::reports {
class RowSource;
}

namespace drenolit::charts {

// The masses of one pollutant, t, as the results rows give them.
struct PollutantMasses final
{
    QString code;
    QString name;
    double rain = 0;
    double melt = 0;
    double washing = 0;
    double total = 0;
    std::optional<double> pds; // the permissible discharge; none when the row has none
};

struct ChartData final
{
    QList<PollutantMasses> pollutants; // the largest total first
    double rainVolume = 0;             // m3
    double meltVolume = 0;
    double washingVolume = 0;
    QString subject; // the enterprise and the period, under each chart's title; may be empty
};

// The chart values of the results rows and of the volume boxes' texts (rain, melt, washing,
// total); a text that is not a number counts as 0.
ChartData chartData(const reports::RowSource& results, const QStringList& volumes);

} // namespace drenolit::charts
