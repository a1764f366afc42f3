/*
 * Builds the results area as three stacked parts: a header panel with the title and territory
 * labels, the results grid taking all spare height, and a fixed-height panel of four read-only
 * volume boxes. The accessors only read or write the texts of these widgets. A volume box is
 * reached by using the Volume enumerator as an index into m_volumes, so the loop that creates the
 * boxes must keep the enum's order. storedTitle is separate from the widget and only builds the
 * title text for stored results.
 */
#include "widgets/ResultsView.h"

#include "widgets/ResultsGrid.h"
#include "widgets/Style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace drenolit {

namespace {

constexpr int headerHeight = 48;
constexpr int volumePanelHeight = 97;

// A borderless frame that paints its own background from its palette; without autoFillBackground
// the panel colour set here would not be drawn and the panel would show the application's window
// colour.
QFrame* panel(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(0xF7, 0xFA, 0xFD));
    frame->setPalette(p);
    return frame;
}

} // namespace

ResultsView::ResultsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultsView"));

    // The header has a fixed height so that the grid, not the header, receives any extra height of
    // the view.
    QFrame* header = panel(this, QStringLiteral("sPanel2"));
    header->setFixedHeight(headerHeight);
    m_title = new QLabel(QStringLiteral("Результаты"), header);
    m_title->setObjectName(QStringLiteral("sLabel5"));
    m_title->setFont(style::headingFont(10));
    m_territory = new QLabel(header);
    m_territory->setObjectName(QStringLiteral("sLabel7"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(10, 5, 10, 6);
    headerLayout->setSpacing(3);
    headerLayout->addWidget(m_title);
    headerLayout->addWidget(m_territory);

    m_grid = new ResultsGrid(this);

    QFrame* volumes = panel(this, QStringLiteral("sPanel4"));
    volumes->setFixedHeight(volumePanelHeight);
    auto* heading = new QLabel(QStringLiteral("Объем стока, м3"), volumes);
    heading->setObjectName(QStringLiteral("sLabel6"));
    heading->setFont(style::headingFont(9));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    // The order of these labels must follow the Volume enum (Rain, Melt, Washing, Total), because
    // box i is stored as m_volumes[i] and volumeBox reads it back by the enumerator's value.
    const QString labels[4] = {QStringLiteral("Дождевых вод:"), QStringLiteral("Талых вод:"),
                               QStringLiteral("Поливомоечных вод:"), QStringLiteral("Общий объем:")};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(labels[i], volumes);
        // sLabel5 and sLabel7 are the header's; the volume labels follow them.
        label->setObjectName(QStringLiteral("sLabel%1").arg(i + 8));
        auto* box = new QLineEdit(volumes);
        // For i from 0 to 3 this gives sEdit5 to sEdit8, the names the Volume enum lists.
        box->setObjectName(QStringLiteral("sEdit%1").arg(i + 5));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFont(style::headingFont(8));
        box->setFixedWidth(120);
        // The boxes take focus only when clicked, so Tab skips them while their text can still be
        // selected and copied.
        box->setFocusPolicy(Qt::ClickFocus);
        label->setBuddy(box);
        m_volumes[i] = box;
        // The gap goes only between pairs, never before the first label.
        if (i > 0)
            boxes->addSpacing(18);
        boxes->addWidget(label);
        boxes->addWidget(box);
    }
    // The stretch keeps the label and box pairs packed to the left instead of spreading across the
    // panel.
    boxes->addStretch(1);

    auto* rule = new QFrame(volumes);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::WindowText, QColor(0xB4, 0xC6, 0xDC));
    rule->setPalette(rulePalette);

    auto* volumeLayout = new QVBoxLayout(volumes);
    volumeLayout->setContentsMargins(10, 8, 10, 10);
    volumeLayout->setSpacing(6);
    volumeLayout->addWidget(heading);
    volumeLayout->addWidget(rule);
    // The stretches above and below the row centre it vertically in what the fixed panel height
    // leaves after the heading and the rule.
    volumeLayout->addStretch(1);
    volumeLayout->addLayout(boxes);
    volumeLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // Stretch factor 1 gives the grid all height left over by the two fixed-height panels.
    layout->addWidget(m_grid, 1);
    layout->addWidget(volumes);
}

QString ResultsView::title() const
{
    return m_title->text();
}

void ResultsView::setTitle(const QString& text)
{
    m_title->setText(text);
}

QString ResultsView::territoryLine() const
{
    return m_territory->text();
}

void ResultsView::setTerritoryLine(const QString& text)
{
    m_territory->setText(text);
}

QLineEdit* ResultsView::volumeBox(Volume box) const
{
    // The enumerator's value is the index, so box must be one of the four enumerators.
    return m_volumes[static_cast<int>(box)];
}

QString ResultsView::volumeText(Volume box) const
{
    return volumeBox(box)->text();
}

void ResultsView::setVolumeText(Volume box, const QString& text)
{
    volumeBox(box)->setText(text);
    // Long numbers show their leading digits, as a right-aligned box does when first filled.
    volumeBox(box)->setCursorPosition(0);
}

namespace results {

// Quarter and year are joined into the text as given, with no check, so an empty quarter leaves
// two spaces in the title; a quarterly value of 2 or -1 returns nullopt, and the caller keeps its
// current title.
std::optional<QString> storedTitle(int quarterly, const QString& quarter, const QString& year)
{
    if (quarterly == 1)
        return QStringLiteral("Результаты расчета за ") + quarter + QStringLiteral(" квартал ") + year +
               QStringLiteral(" года.");
    if (quarterly == 0)
        return QStringLiteral("Результаты расчета.");
    return std::nullopt;
}

} // namespace results

} // namespace drenolit
