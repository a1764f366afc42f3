/*
 * Shows one calculation's charts in a top-level window that deletes itself on close. A tool row
 * (the log-scale check box and two save buttons) sits above a tab widget. The first tab holds the
 * mass chart inside a scroll area that scrolls only vertically; the second holds the volume chart.
 * The check box drives setLogarithmic, which rescales the mass chart from the kept ChartData. Both
 * save buttons go through askAndSave, which asks for a path and calls saveChart. saveChart renders
 * the current tab into memory and writes the file only after rendering succeeds.
 */
#include "charts/ChartsWindow.h"

#include "charts/Charts.h"
#include "reports/ReportFiles.h"
#include "store/Error.h"
#include "store/SafeFile.h"
#include "widgets/Handler.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace drenolit::charts {

namespace {

// Pixels each pollutant adds to the mass view's minimum height, on top of a 160-pixel base.
constexpr int rowPixels = 22;

// The view is parented to the given widget, shows the chart passed in, and carries an object name
// so findChild can locate it.
QChartView* chartView(QChart* chart, const QString& name, QWidget* parent)
{
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

} // namespace

// m_data is moved in and kept for the window's life, because every later switch of the mass axis
// rebuilds it from this data.
ChartsWindow::ChartsWindow(ChartData data, QWidget* parent) : QWidget(parent, Qt::Window), m_data(std::move(data))
{
    setObjectName(QStringLiteral("ChartsWindow"));
    setWindowTitle(m_data.subject.isEmpty() ? QStringLiteral("Диаграммы")
                                            : QStringLiteral("Диаграммы — ") + m_data.subject);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 720);

    m_log = new QCheckBox(QStringLiteral("&Логарифмическая шкала"), this);
    m_log->setObjectName(QStringLiteral("logScale"));
    auto* png = new QPushButton(QStringLiteral("Сохранить &PNG..."), this);
    png->setObjectName(QStringLiteral("savePng"));
    auto* svg = new QPushButton(QStringLiteral("Сохранить &SVG..."), this);
    svg->setObjectName(QStringLiteral("saveSvg"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_log);
    tools->addStretch(1);
    tools->addWidget(png);
    tools->addWidget(svg);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("chartTabs"));
    // Many pollutants make a tall chart: it scrolls instead of squeezing the bars.
    auto* scroll = new QScrollArea(m_tabs);
    scroll->setObjectName(QStringLiteral("massScroll"));
    // A resizable scroll widget lets the view take the full width, so only its minimum height can
    // force scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_masses = chartView(charts::massChart(m_data, false), QStringLiteral("massChartView"), scroll);
    // Example: 10 pollutants give 160 + 22 × 10 = 380, raised to the 400 floor; 30 pollutants give
    // 820, so the tab scrolls.
    m_masses->setMinimumHeight(std::max(400, 160 + rowPixels * static_cast<int>(m_data.pollutants.size())));
    scroll->setWidget(m_masses);
    m_tabs->addTab(scroll, QStringLiteral("Массы веществ"));
    m_volumes = chartView(charts::volumeChart(m_data), QStringLiteral("volumeChartView"), m_tabs);
    m_tabs->addTab(m_volumes, QStringLiteral("Объем стока"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_tabs, 1);

    ui::connectHandler(m_log, &QCheckBox::toggled, this, &ChartsWindow::setLogarithmic);
    connect(png, &QPushButton::clicked, this,
            ui::guarded([this] { askAndSave(QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral(".png")); }));
    connect(svg, &QPushButton::clicked, this,
            ui::guarded([this] { askAndSave(QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral(".svg")); }));
    behaveAsDesktopWindow(this, objectName());
}

QChart* ChartsWindow::massChart() const
{
    return m_masses->chart();
}

QChart* ChartsWindow::volumeChart() const
{
    return m_volumes->chart();
}

// A call whose value differs from the check box only ticks the box. The toggled signal then calls
// back with matching values, and that second pass rescales the chart, so the box and the axis
// always agree and the rescale runs once.
void ChartsWindow::setLogarithmic(bool logarithmic)
{
    if (m_log->isChecked() != logarithmic) {
        m_log->setChecked(logarithmic); // comes back here through the signal
        return;
    }
    charts::setLogarithmic(massChart(), m_data, logarithmic);
}

bool ChartsWindow::isLogarithmic() const
{
    return m_log->isChecked();
}

void ChartsWindow::saveChart(const QString& path) const
{
    saveChart(path, QFileInfo(path).suffix().toLower());
}

void ChartsWindow::saveChart(const QString& path, const QString& format) const
{
    // Index 0 is the scroll area holding the mass view; any other index saves the volume view.
    QChartView* view = m_tabs->currentIndex() == 0 ? m_masses : m_volumes;
    // A window not yet shown has no size: the chart is drawn at the size it would open with.
    QSize size = view->size();
    if (!view->isVisible() || size.isEmpty())
        size = QSize(900, view->minimumHeight() > 0 ? std::max(600, view->minimumHeight()) : 600);
    if (view->size() != size)
        view->resize(size);

    // The whole image is built in this buffer first. Because an unknown format or a failed PNG
    // encoding throws before files::write, an existing file keeps its content.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == QStringLiteral("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // Equal size and view box give one SVG unit per view pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        // The painter ends at the close of this branch, which finishes the SVG before the buffer
        // is closed.
        QPainter p(&svg);
        view->render(&p);
    } else if (format == QStringLiteral("png")) {
        // grab paints the view at the size fixed above.
        const QPixmap pixmap = view->grab();
        if (!pixmap.save(&buffer, "PNG"))
            throw Error(QStringLiteral("Не удалось сохранить рисунок «%1»").arg(path));
    } else {
        throw Error(QStringLiteral("Не удалось сохранить рисунок «%1»: выберите файл PNG или SVG").arg(path));
    }
    buffer.close();
    // The user picked the path: written through links, like any file the user names.
    files::write(path, buffer.data(), files::Name::Given);
}

// The dialog proposes a file in the reports folder; the folder is created beforehand if possible.
// The suffix is added case-insensitively: "a.PNG" stays as it is, and "a" becomes "a.png", which
// lets saveChart read the format from the name. A save error is shown in a message rather than
// propagated.
void ChartsWindow::askAndSave(const QString& filter, const QString& suffix)
{
    reports::tryMakeReportsFolder();
    QString path = ui::saveFileName(this, QStringLiteral("Сохранить диаграмму"),
                                    reports::reportsFilePath(QStringLiteral("Диаграмма") + suffix), filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    try {
        saveChart(path);
    } catch (const Error& e) {
        ui::showError(e.text(), this);
    }
}

} // namespace drenolit::charts
