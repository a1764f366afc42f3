// The charts window over a real calculation: the values behind the bars and the pie are the
// results and volumes, the largest total on top, the permissible discharge marked on its bar, the
// mass axis switched to logarithmic and back; the charts saved as PNG and SVG that readers accept,
// and a failed save reported with no file left.

#include "charts/ChartsWindow.h"

#include "LargeCalculation.h"
#include "charts/ChartData.h"
#include "store/Error.h"
#include "store/NumberText.h"
#include "support/TestDatabase.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLogValueAxis>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <memory>

using namespace drenolit;

namespace {

// Returns the chart's first series of type T, or nullptr when there is none, so a test can ask for
// the bars, the marks or the pie without knowing their order.
template <typename T> T* seriesOf(QChart* chart)
{
    for (QAbstractSeries* s : chart->series()) {
        if (auto* found = qobject_cast<T*>(s))
            return found;
    }
    return nullptr;
}

// The texts of the mass axis' labels as drawn: the texts below the plot area, less the axis title.
QStringList axisLabels(QChart* chart)
{
    QStringList labels;
    const QString title = chart->axes(Qt::Horizontal).value(0)->titleText();
    // Labels are told apart from the plot by lying at or below its bottom edge in scene
    // coordinates, with one unit of slack; the axis title also sits there and is dropped by
    // comparing its text.
    const qreal bottom = chart->mapToScene(chart->plotArea().bottomLeft()).y();
    for (QGraphicsItem* item : chart->scene()->items()) {
        // dynamic_cast is needed because the scene hands back plain QGraphicsItem pointers, and
        // only text items carry text.
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && text->sceneBoundingRect().top() >= bottom - 1 &&
            !text->toPlainText().isEmpty() && text->toPlainText() != title)
            labels << text->toPlainText();
    }
    return labels;
}

double valueOf(const reports::RowSource& rows, int row, const QString& field)
{
    // Reads a decimal-comma text; an empty or unreadable one counts as 0.
    return number::parseDecimal(rows.text(row, field)).value_or(0);
}

} // namespace

class ChartsWindowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void barsCarryTheResults_data();
    void barsCarryTheResults();
    void logarithmicAxis();
    void axisLabelsHaveTheDecimalComma_data();
    void axisLabelsHaveTheDecimalComma();
    void pieSplitsTheVolume();
    void savesImages();

private:
    std::unique_ptr<charts::ChartsWindow> window(bool large) const;

    // Two copies of the database: one as stored, and one that largeCalculationSql fills with the
    // large calculation. Each OpenedCalculation opens one of them.
    std::unique_ptr<test::TestDatabase> m_stored;
    std::unique_ptr<test::TestDatabase> m_large;
    std::unique_ptr<test::OpenedCalculation> m_storedCalculation;
    std::unique_ptr<test::OpenedCalculation> m_largeCalculation;
};

void ChartsWindowTest::initTestCase()
{
    m_stored = std::make_unique<test::TestDatabase>();
    m_large = std::make_unique<test::TestDatabase>();
    QVERIFY(m_stored->isValid() && m_large->isValid());
    // The SQL goes in before the calculation is opened over m_large, so the opened calculation
    // sees the large rows.
    for (const QString& sql : test::largeCalculationSql())
        QCOMPARE(m_large->exec(sql), QString());
    m_storedCalculation = std::make_unique<test::OpenedCalculation>(m_stored->path());
    m_largeCalculation = std::make_unique<test::OpenedCalculation>(m_large->path());
}

std::unique_ptr<charts::ChartsWindow> ChartsWindowTest::window(bool large) const
{
    const reports::ShownCalculation shown = (large ? m_largeCalculation : m_storedCalculation)->shown();
    auto w = std::make_unique<charts::ChartsWindow>(charts::chartData(*shown.results, shown.volumes));
    // With delete-on-close turned off, closing the window cannot delete it behind the unique_ptr
    // that owns it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void ChartsWindowTest::barsCarryTheResults_data()
{
    QTest::addColumn<bool>("large");
    QTest::newRow("stored calculation") << false;
    QTest::newRow("120 pollutants") << true;
}

void ChartsWindowTest::barsCarryTheResults()
{
    QFETCH(bool, large);
    const auto w = window(large);
    QCOMPARE(w->objectName(), QStringLiteral("ChartsWindow"));
    const auto shown = (large ? m_largeCalculation : m_storedCalculation)->shown(); // owns the rows
    const reports::RowSource& rows = *shown.results;

    auto* bars = seriesOf<QHorizontalStackedBarSeries>(w->massChart());
    auto* pds = seriesOf<QScatterSeries>(w->massChart());
    QVERIFY(bars && pds);
    // There are three stacked sets, read below as d_massa, t_massa and p_massa, and one category
    // per result row.
    QCOMPARE(bars->count(), 3);
    auto* names = qobject_cast<QBarCategoryAxis*>(w->massChart()->axes(Qt::Vertical, bars).value(0));
    QVERIFY(names);
    const int n = rows.rowCount();
    QCOMPARE(names->count(), n);
    QCOMPARE(bars->barSets().at(0)->count(), n);

    // Each category, found by the code in its label, carries that row's three masses.
    QList<QPointF> marks = pds->points();
    // -1 marks that no category has been seen yet. Walking from the last category down, each total
    // must be no larger than the one above it.
    double above = -1;
    for (int k = n - 1; k >= 0; --k) {
        const QString label = names->at(k);
        int row = -1;
        for (int r = 0; r < n && row < 0; ++r) {
            // A category is matched to its row by its label ending in the row's code in brackets,
            // because the categories are sorted by total, not in row order.
            if (label.endsWith(QStringLiteral(" (") + rows.text(r, QStringLiteral("subs_code")) + u')'))
                row = r;
        }
        QVERIFY2(row >= 0, qPrintable(label));
        QCOMPARE(bars->barSets().at(0)->at(k), valueOf(rows, row, QStringLiteral("d_massa")));
        QCOMPARE(bars->barSets().at(1)->at(k), valueOf(rows, row, QStringLiteral("t_massa")));
        QCOMPARE(bars->barSets().at(2)->at(k), valueOf(rows, row, QStringLiteral("p_massa")));
        // Sorted by total, the largest at the top (the last category).
        const double total = valueOf(rows, row, QStringLiteral("massa"));
        if (above >= 0)
            QVERIFY(total <= above);
        above = total;
        const std::optional<double> limit = number::parseDecimal(rows.text(row, QStringLiteral("PDS")));
        // Each positive PDS must have exactly one scatter point at that value on its category's
        // position. Removing each match means any point left at the end is a mark with no row
        // behind it.
        if (limit && *limit > 0)
            QVERIFY2(marks.removeOne(QPointF(*limit, k)), qPrintable(label));
    }
    QVERIFY(marks.isEmpty());
}

void ChartsWindowTest::logarithmicAxis()
{
    const auto w = window(true);
    auto* check = w->findChild<QCheckBox*>(QStringLiteral("logScale"));
    QVERIFY(check);
    QVERIFY(qobject_cast<QValueAxis*>(w->massChart()->axes(Qt::Horizontal).value(0)));

    // Clicking swaps the linear axis for a logarithmic one. Exactly one horizontal axis must
    // remain, and every series must be attached to it.
    check->click();
    QVERIFY(w->isLogarithmic());
    const QList<QAbstractAxis*> axes = w->massChart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    auto* log = qobject_cast<QLogValueAxis*>(axes.first());
    QVERIFY(log);
    // The smallest mass and the largest total are inside the range.
    double largest = 0;
    for (const charts::PollutantMasses& m : w->data().pollutants)
        largest = std::max(largest, m.total);
    QVERIFY(largest > 1000);
    // A log axis cannot start at zero, so its minimum must be positive but at most 1E-5, and its
    // maximum must reach the largest total, which is over 1000 in the large calculation.
    QVERIFY(log->min() > 0 && log->min() <= 1e-5);
    QVERIFY(log->max() >= largest);
    for (QAbstractSeries* s : w->massChart()->series())
        QVERIFY(s->attachedAxes().contains(log));

    check->click();
    QVERIFY(qobject_cast<QValueAxis*>(w->massChart()->axes(Qt::Horizontal).value(0)));
}

void ChartsWindowTest::axisLabelsHaveTheDecimalComma_data()
{
    QTest::addColumn<bool>("logarithmic");
    QTest::newRow("linear") << false;
    QTest::newRow("logarithmic") << true;
}

// Qt Charts writes axis labels with printf's point unless told otherwise; they must read as the
// program's numbers do, whatever the environment.
void ChartsWindowTest::axisLabelsHaveTheDecimalComma()
{
    QFETCH(bool, logarithmic);
    const auto w = window(true);
    if (logarithmic)
        w->findChild<QCheckBox*>(QStringLiteral("logScale"))->click();
    w->show();
    // Labels are laid out only once the window is shown and exposed; QTRY_VERIFY keeps polling
    // until some appear.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QStringList labels;
    QTRY_VERIFY(!(labels = axisLabels(w->massChart())).isEmpty());
    for (const QString& label : labels) {
        const std::optional<double> value = number::parseDecimal(label);
        // A label passes only if it parses and generalText writes the value back identically, so a
        // point decimal or any other number format fails.
        QVERIFY2(value && number::generalText(*value) == label, qPrintable(labels.join(u' ')));
    }
    // The logarithmic axis runs down to 1E-5 through 0,0001.
    if (logarithmic)
        QVERIFY2(labels.contains(QStringLiteral("0,1")), qPrintable(labels.join(u' ')));
}

void ChartsWindowTest::pieSplitsTheVolume()
{
    const auto w = window(false);
    const reports::ShownCalculation shown = m_storedCalculation->shown();
    auto* pie = seriesOf<QPieSeries>(w->volumeChart());
    QVERIFY(pie);
    QCOMPARE(pie->count(), 3);
    // Slices 0 to 2 carry the first three volumes in order, and their sum must equal the fourth.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pie->slices().at(i)->value(), number::toDecimal(shown.volumes.at(i)));
    QCOMPARE(pie->sum(), number::toDecimal(shown.volumes.at(3)));
}

void ChartsWindowTest::savesImages()
{
    const auto w = window(true);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTemporaryDir dir;
    // To look at the images: DRENOLIT_KEEP_OUTPUT=1 keeps them and names their folder.
    if (qEnvironmentVariableIsSet("DRENOLIT_KEEP_OUTPUT")) {
        dir.setAutoRemove(false);
        qInfo("output kept in %s", qPrintable(dir.path()));
    }
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("chartTabs"));
    // Each tab is made current in turn, so saveChart writes that tab's chart; the test expects the
    // extension to decide between PNG and SVG.
    for (int tab : {0, 1}) {
        tabs->setCurrentIndex(tab);
        const QString png = dir.filePath(QStringLiteral("диаграмма%1.png").arg(tab));
        const QString svg = dir.filePath(QStringLiteral("диаграмма%1.svg").arg(tab));
        w->saveChart(png);
        w->saveChart(svg);
        QImage image;
        QVERIFY(image.load(png, "PNG"));
        // Requiring more than 300 pixels each way rules out an empty or collapsed image.
        QVERIFY(image.width() > 300 && image.height() > 300);
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QVERIFY(!renderer.defaultSize().isEmpty());
    }

    // A missing folder and a .bmp extension must each throw an Error whose text names the path,
    // and must leave no file behind.
    for (const QString& path :
         {dir.filePath(QStringLiteral("нет папки/диаграмма.png")), dir.filePath(QStringLiteral("диаграмма.bmp"))}) {
        try {
            w->saveChart(path);
            QFAIL("no error");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
        QVERIFY(!QFile::exists(path));
    }
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT test class is declared
// in this .cpp file.
QTEST_MAIN(ChartsWindowTest)
#include "ChartsWindowTest.moc"
