/*
 * Shows the frameless About box: the program name and purpose, versions, a clickable support-site
 * link and, for an installed program, the data folder. An event filter turns a left click released
 * over the link label into opening the URL. paintEvent draws a coloured frame around an SVG
 * background. The OK button is placed by hand, and it and the close path only hide the dialog.
 */
#include "app/TForm14.h"

#include "store/Version.h"
#include "widgets/FormBuilder.h"
#include "widgets/Style.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

namespace drenolit {

namespace {

// The frame is drawn in the contents margins, frameWidth pixels on each side.
const QColor frameColour(0x6d, 0x8f, 0xbf);
constexpr int frameWidth = 2;

// What the user reads: the site without its scheme, e.g. "drenolit.ru/support".
QString linkText(const QUrl& site)
{
    QString text = site.host() + site.path();
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// A folder under the home folder as "~/.local/share/drenolit", short enough for the box.
QString folderText(const QString& folder)
{
    // The home prefix is replaced only for folders strictly inside home. Example: home /home/u and
    // /home/u/data give "~/data". Other paths are shown with native separators.
    const QString home = QDir::homePath();
    if (folder.startsWith(home + u'/'))
        return u'~' + folder.mid(home.size());
    return QDir::toNativeSeparators(folder);
}

} // namespace

// A site given without a scheme is completed by QUrl::fromUserInput. An empty site stays empty, so
// the link then opens nothing.
TForm14::TForm14(QWidget* mainWindow, QUrl supportSite, const QString& dataFolder)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      m_supportSite(supportSite.isEmpty() || !supportSite.scheme().isEmpty()
                        ? std::move(supportSite)
                        : QUrl::fromUserInput(supportSite.toString())),
      m_mainWindow(mainWindow), m_background(new QSvgRenderer(QStringLiteral(":/pictures/about-background.svg"), this))
{
    setObjectName(QStringLiteral("TForm14"));
    // The frame lies outside the 361 x 359 client area, as a border does.
    setContentsMargins(frameWidth, frameWidth, frameWidth, frameWidth);
    // Example: 361 + 2 * 2 = 365 wide and 359 + 4 = 363 tall, with the frame added outside the
    // client area.
    setFixedSize(361 + 2 * frameWidth, 359 + 2 * frameWidth);

    form::useLabelTextColour(this);

    auto label = [this](const char16_t* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf16(name));
        return l;
    };
    QLabel* title = label(u"sLabel1", QStringLiteral("Модуль \"Дренолит\""));
    title->setFont(style::headingFont(10));

    QLabel* site = label(u"sLabel6", QStringLiteral("Сайт технической поддержки: "));
    m_link = label(u"sWebLabel1", linkText(m_supportSite));
    QPalette blue;
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_link->setPalette(blue);
    QFont underlined;
    underlined.setUnderline(true);
    m_link->setFont(underlined);
    m_link->setCursor(Qt::PointingHandCursor);
    // Clicks on the link reach eventFilter through this filter.
    m_link->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("sButton1"));
    ok->setFixedSize(75, form::buttonHeight);
    ok->setDefault(true);
    // OK hides the dialog rather than closing it, so the same instance can be shown again.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);

    auto* siteLine = new QHBoxLayout;
    siteLine->setSpacing(0);
    siteLine->addWidget(site);
    siteLine->addWidget(m_link);
    siteLine->addStretch();

    auto* column = new QVBoxLayout(this);
    // A narrow right margin leaves room for the purpose line in a font wider than Tahoma.
    column->setContentsMargins(16, 20, 4, 0);
    column->setSpacing(2);
    column->addWidget(title);
    column->addSpacing(12);
    column->addWidget(label(u"sLabel2", QStringLiteral("Расчет неорганизованного сброса загрязняющих веществ ")));
    column->addWidget(label(u"sLabel3", QStringLiteral("в водные объекты")));
    column->addSpacing(12);
    column->addWidget(label(u"sLabel4", QStringLiteral("Версия ") + versionText()));
    column->addWidget(label(u"sLabel5", QStringLiteral("Версия базы данных 1.0.0")));
    column->addSpacing(12);
    column->addLayout(siteLine);
    // The folder line appears only when a data folder was given. Its tooltip holds the full native
    // path.
    if (!dataFolder.isEmpty()) {
        column->addSpacing(12);
        QLabel* folder = label(u"dataFolderLabel", QStringLiteral("Данные и отчеты: ") + folderText(dataFolder));
        folder->setWordWrap(true);
        folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
        folder->setToolTip(QDir::toNativeSeparators(dataFolder));
        column->addWidget(folder);
    }
    column->addStretch();

    const QRect client = contentsRect();
    // The button is not in the layout, so it keeps this place: centred, with its bottom 16 pixels
    // above the client area's bottom.
    ok->move(client.x() + (client.width() - ok->width()) / 2, client.y() + client.height() - 16 - ok->height());
}

void TForm14::showDialog()
{
    showModeless(this, m_mainWindow);
}

bool TForm14::eventFilter(QObject* watched, QEvent* event)
{
    // A left button released inside the label counts as a click; releasing after dragging off the
    // label does not. The event is consumed so the label does nothing further with it.
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_link->rect().contains(mouse->position().toPoint())) {
            sWebLabel1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm14::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The whole dialog is filled with the frame colour first, then the background covers the
    // contents rect, leaving the 2-pixel border visible.
    painter.fillRect(rect(), frameColour);
    m_background->render(&painter, contentsRect());
}

void TForm14::sWebLabel1Click()
{
    // An empty support URL makes the link do nothing.
    if (!m_supportSite.isEmpty())
        ui::openUrl(m_supportSite);
}

} // namespace drenolit
