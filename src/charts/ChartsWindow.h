#pragma once

#include "charts/ChartData.h"

#include <QWidget>

class QChart;
class QChartView;
class QCheckBox;
class QTabWidget;

namespace drenolit::charts {

// The charts of a calculation in a window of their own: the masses per pollutant and the split of
// the runoff volume, each savable as PNG or SVG.
class ChartsWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ChartsWindow(ChartData data, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ChartsWindow)

    const ChartData& data() const { return m_data; }
    QChart* massChart() const;
    QChart* volumeChart() const;

    void setLogarithmic(bool logarithmic);
    bool isLogarithmic() const;

    // Saves the chart of the open tab; the file name's suffix, .png or .svg, picks the format.
    // A file already there stays untouched when the write fails; a failure throws
    // drenolit::Error naming the path.
    void saveChart(const QString& path) const;
    // The same in the format given, "png" or "svg", for a path without the suffix (a device, a pipe).
    void saveChart(const QString& path, const QString& format) const;

private:
    void askAndSave(const QString& filter, const QString& suffix);

    ChartData m_data;
    QTabWidget* m_tabs = nullptr;
    QChartView* m_masses = nullptr;
    QChartView* m_volumes = nullptr;
    QCheckBox* m_log = nullptr;
};

} // namespace drenolit::charts
