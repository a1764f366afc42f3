#include "charts/Charts.h"

#include "store/NumberText.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalStackedBarSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace drenolit::charts {

namespace {

const QColor rainColour(0x3C, 0x7D, 0xC4);
const QColor meltColour(0x8E, 0xC3, 0xE6);
const QColor washingColour(0xE0, 0x9B, 0x3D);
constexpr int nameLength = 40;

QString label(const PollutantMasses& m)
{
    QString name = m.name.size() > nameLength ? m.name.left(nameLength - 1) + u'…' : m.name;
    return m.code.isEmpty() ? name : name + QStringLiteral(" (") + m.code + u')';
}

QAbstractAxis* massAxis(const ChartData& data, bool logarithmic)
{
    const QString title = QStringLiteral("Масса, т");
    if (!logarithmic) {
        auto* axis = new QValueAxis;
        axis->setTitleText(title);
        axis->setLabelFormat(QStringLiteral("%.15g"));
        double top = 0;
        for (const PollutantMasses& m : data.pollutants)
            top = std::max({top, m.rain + m.melt + m.washing, m.pds.value_or(0)});
        axis->setRange(0, top > 0 ? top * 1.05 : 1);
        axis->applyNiceNumbers();
        return axis;
    }
    // Zero masses have no place on a logarithmic axis: it starts a decade below the smallest
    // mass shown.
    double low = 0;
    double high = 0;
    for (const PollutantMasses& m : data.pollutants) {
        for (double v : {m.rain, m.melt, m.washing, m.pds.value_or(0)}) {
            if (v > 0)
                low = low > 0 ? std::min(low, v) : v;
        }
        high = std::max({high, m.rain + m.melt + m.washing, m.pds.value_or(0)});
    }
    auto* axis = new QLogValueAxis;
    axis->setTitleText(title);
    axis->setBase(10);
    axis->setLabelFormat(QStringLiteral("%.15g"));
    axis->setMinorTickCount(-1);
    if (low > 0)
        axis->setRange(std::pow(10, std::floor(std::log10(low))), std::pow(10, std::ceil(std::log10(high)) + 0));
    else
        axis->setRange(0.001, 1);
    return axis;
}

// A chart's title with the enterprise and the period on a line of its own.
QString titled(const QString& title, const ChartData& data)
{
    if (data.subject.isEmpty())
        return title;
    return title + QStringLiteral("<br>") + data.subject.toHtmlEscaped();
}

} // namespace

QChart* massChart(const ChartData& data, bool logarithmic)
{
    auto* chart = new QChart;
    chart->setTitle(titled(QStringLiteral("Массы загрязняющих веществ по видам стока"), data));
    // Axis labels as the program writes numbers (15 digits, decimal comma, no grouping): Qt Charts
    // otherwise writes them with printf's point. Its localized format needs the precision spelt out.
    chart->setLocale(number::displayLocale());
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);

    auto* rain = new QBarSet(QStringLiteral("Дождевой сток"));
    auto* melt = new QBarSet(QStringLiteral("Талый сток"));
    auto* washing = new QBarSet(QStringLiteral("Поливомоечный сток"));
    rain->setColor(rainColour);
    melt->setColor(meltColour);
    washing->setColor(washingColour);
    auto* pds = new QScatterSeries;
    pds->setName(QStringLiteral("ПДС"));
    pds->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    pds->setMarkerSize(7);
    pds->setColor(Qt::red);
    pds->setBorderColor(Qt::darkRed);

    // The bars run from the bottom up: the largest total is the last category, at the top.
    QStringList categories;
    const qsizetype n = data.pollutants.size();
    for (qsizetype i = n - 1; i >= 0; --i) {
        const PollutantMasses& m = data.pollutants.at(i);
        QString name = label(m);
        while (categories.contains(name))
            name += u' ';
        categories << name;
        rain->append(m.rain);
        melt->append(m.melt);
        washing->append(m.washing);
        if (m.pds && *m.pds > 0)
            pds->append(*m.pds, double(n - 1 - i));
    }

    auto* bars = new QHorizontalStackedBarSeries;
    bars->append({rain, melt, washing});
    bars->setBarWidth(0.7);
    chart->addSeries(bars);
    chart->addSeries(pds);

    auto* names = new QBarCategoryAxis;
    names->append(categories);
    names->setTruncateLabels(false);
    chart->addAxis(names, Qt::AlignLeft);
    bars->attachAxis(names);
    // The markers stand on the bars' rows: a hidden axis with one unit per category.
    auto* rows = new QValueAxis;
    rows->setRange(-0.5, std::max<double>(0, double(n) - 0.5));
    rows->setVisible(false);
    chart->addAxis(rows, Qt::AlignRight);
    pds->attachAxis(rows);

    QAbstractAxis* axis = massAxis(data, logarithmic);
    chart->addAxis(axis, Qt::AlignBottom);
    bars->attachAxis(axis);
    pds->attachAxis(axis);
    chart->legend()->setAlignment(Qt::AlignTop);
    return chart;
}

void setLogarithmic(QChart* chart, const ChartData& data, bool logarithmic)
{
    const QList<QAbstractAxis*> old = chart->axes(Qt::Horizontal);
    QAbstractAxis* axis = massAxis(data, logarithmic);
    for (QAbstractAxis* a : old) {
        chart->removeAxis(a);
        delete a;
    }
    chart->addAxis(axis, Qt::AlignBottom);
    for (QAbstractSeries* series : chart->series())
        series->attachAxis(axis);
}

QChart* volumeChart(const ChartData& data)
{
    auto* chart = new QChart;
    chart->setTitle(titled(QStringLiteral("Объем стока, м3"), data));
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* pie = new QPieSeries;
    const double total = data.rainVolume + data.meltVolume + data.washingVolume;
    const struct
    {
        QString name;
        double value;
        QColor colour;
    } slices[] = {
        {QStringLiteral("Дождевые воды"), data.rainVolume, rainColour},
        {QStringLiteral("Талые воды"), data.meltVolume, meltColour},
        {QStringLiteral("Поливомоечные воды"), data.washingVolume, washingColour},
    };
    for (const auto& s : slices) {
        const double share = total > 0 ? s.value * 100 / total : 0;
        QPieSlice* slice =
            pie->append(QStringLiteral("%1: %2 м3 (%3 %)")
                            .arg(s.name, number::generalText(s.value), number::generalText(number::roundTo(share, 1))),
                        s.value);
        slice->setColor(s.colour);
    }
    // The labels stand in the legend: beside the slices long ones would be cut.
    pie->setLabelsVisible(false);
    pie->setPieSize(0.8);
    chart->addSeries(pie);
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

void paintCharts(QPainter& painter, const QRectF& target, const ChartData& data)
{
    // The charts are laid out at a screen size and scaled into the target, so that their text
    // keeps its proportions on a printer's resolution. The pie's legend needs the wider layout.
    // A page holds the bars of this many pollutants legibly: the largest ones are printed.
    constexpr qsizetype printedPollutants = 25;
    ChartData printed = data;
    QChart* masses = nullptr;
    if (printed.pollutants.size() > printedPollutants) {
        printed.pollutants.resize(printedPollutants);
        masses = massChart(printed, false);
        masses->setTitle(masses->title() + QStringLiteral(" (%1 веществ с наибольшей массой из %2)")
                                               .arg(printedPollutants)
                                               .arg(data.pollutants.size()));
    } else {
        masses = massChart(printed, false);
    }
    const double massShare = 0.62;
    const QRectF massTarget(target.topLeft(), QSizeF(target.width(), target.height() * massShare));
    const QRectF volumeTarget(massTarget.bottomLeft(), QSizeF(target.width(), target.height() * (1 - massShare)));
    const struct
    {
        QChart* chart;
        QRectF target;
        double logicalWidth;
    } parts[] = {{masses, massTarget, 700}, {volumeChart(data), volumeTarget, 950}};
    for (const auto& part : parts) {
        QGraphicsScene scene;
        scene.addItem(part.chart);
        const QRectF logical(0, 0, part.logicalWidth,
                             part.logicalWidth * part.target.height() / std::max(part.target.width(), 1.0));
        part.chart->setGeometry(logical);
        scene.render(&painter, part.target, logical, Qt::KeepAspectRatio);
    }
}

} // namespace drenolit::charts
