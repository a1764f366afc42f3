#pragma once

#include "charts/ChartData.h"

class QChart;
class QPainter;
class QRectF;

namespace drenolit::charts {

// Per pollutant the rain, melt and washing masses as stacked horizontal bars, the largest total at
// the top, with the permissible discharge as a marker; on a linear or a logarithmic mass axis.
QChart* massChart(const ChartData& data, bool logarithmic);
// Switches the mass axis of a chart made by massChart.
void setLogarithmic(QChart* chart, const ChartData& data, bool logarithmic);

// The split of the runoff volume into rain, melt and washing water.
QChart* volumeChart(const ChartData& data);

// Both charts, the masses above the volume split, painted into the rectangle: the charts page of
// the printed report.
void paintCharts(QPainter& painter, const QRectF& target, const ChartData& data);

} // namespace drenolit::charts
