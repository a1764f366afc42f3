#include "widgets/TForm8.h"

#include "widgets/FormBuilder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace drenolit {

namespace {

constexpr int textLeft = 62;
constexpr int textWidth = 443 - textLeft - 14;

} // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent, form::dialogFlags)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QString());
    setFixedSize(443, 100);

    form::useLabelTextColour(this);

    form::addPicture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/dialog-warning.svg"),
                     {18, 14, form::iconSide, form::iconSide}, form::iconSide);

    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("Label1"));
    m_headline->setFont(form::boldFont());
    const int lineHeight = m_headline->fontMetrics().height();
    m_headline->setGeometry(textLeft, 15, textWidth, lineHeight);

    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("sLabel1"));
    m_detail->setGeometry(textLeft, 15 + lineHeight + 5, textWidth, m_detail->fontMetrics().height());

    QPushButton* ok = form::addButton(this, QStringLiteral("sButton1"), QStringLiteral("OK"),
                                      {(443 - 75) / 2, 64, 75, form::buttonHeight});
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void TForm8::showMessage(const QString& headline, const QString& detail)
{
    m_headlineText = headline;
    m_detailText = detail;
    showText(m_headline, headline);
    showText(m_detail, detail);

    winId(); // the platform window: its frame counts in the centring, and it takes an owner
    if (!isVisible()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    escapeModalBlocking();
    show();
    raise();
    activateWindow();
}

QString TForm8::headline() const
{
    return m_headlineText;
}

QString TForm8::detail() const
{
    return m_detailText;
}

// The box never grows: a text too long for its line is cut with an ellipsis, whole in the tool tip.
void TForm8::showText(QLabel* label, const QString& text)
{
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

// The input form validates inside its own modal loop, which blocks every window that is not its
// transient child. Owning the box from the modal window keeps it clickable; otherwise it belongs
// to its parent's window as usual.
void TForm8::escapeModalBlocking()
{
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal && modal != this ? modal : parentWidget();
    windowHandle()->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
}

} // namespace drenolit
