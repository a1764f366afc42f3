/*
 * Builds the start-up splash: a frameless window of fixed size that paints an SVG picture over its
 * whole area, with the module name, a version label in the top-right corner and a busy bar along
 * the bottom. The window is centred on the primary screen. The constructor starts the timer at
 * once. The timer's handler stops it and shows the main window, so the main window appears one
 * interval after the splash is created.
 */
#include "app/TForm16.h"

#include "store/Version.h"
#include "widgets/Handler.h"
#include "widgets/Style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>

namespace drenolit {

namespace {

constexpr int clientWidth = 354;
constexpr int clientHeight = 264;

} // namespace

TForm16::TForm16(QWidget* mainWindow, std::chrono::milliseconds interval)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm16"));
    setFixedSize(clientWidth, clientHeight);
    m_picture = new QSvgRenderer(QStringLiteral(":/pictures/splash.svg"), this);

    auto* name = new QLabel(QStringLiteral("Модуль \"Дренолит\""), this);
    name->setObjectName(QStringLiteral("sLabel1"));
    name->setFont(style::headingFont(10));
    name->adjustSize();
    name->move(112, 70);

    auto* version = new QLabel(QStringLiteral("Версия ") + versionText(), this);
    version->setObjectName(QStringLiteral("sLabel2"));
    version->adjustSize();
    // adjustSize must come first so that width() is the text's width; a label 80 px wide lands at
    // x = 354 - 80 - 10 = 264, keeping a 10 px right margin.
    version->move(clientWidth - version->width() - 10, 8);

    auto* progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("sGauge1"));
    // A range of 0 to 0 makes the bar show a running busy indicator instead of a fill level.
    progress->setRange(0, 0); // marquee
    progress->setTextVisible(false);
    // 14 px margins on each side: x = 14, width = 354 - 28 = 326; y = 264 - 26 = 238, so the bar's
    // bottom sits 14 px above the window's edge.
    progress->setGeometry(14, clientHeight - 26, clientWidth - 28, 12);
    QPalette bar = progress->palette();
    bar.setColor(QPalette::Highlight, QColor(0x3E, 0x7C, 0xC4));
    progress->setPalette(bar);

    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(interval);
    ui::connectHandler(m_timer, &QTimer::timeout, this, &TForm16::Timer1Timer);
    m_timer->start();
}

TForm16::~TForm16() = default;

void TForm16::Timer1Timer()
{
    // Stopping first makes the handler run only once, even though a QTimer repeats by default.
    m_timer->stop();
    m_mainWindow->show();
}

void TForm16::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is stretched to the window's rectangle.
    m_picture->render(&p, QRectF(rect()));
}

} // namespace drenolit
