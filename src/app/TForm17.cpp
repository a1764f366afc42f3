#include "app/TForm17.h"

#include "widgets/Handler.h"
#include "widgets/Style.h"
#include "widgets/WindowPlacement.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace drenolit {

TForm17::TForm17(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm17"));
    setWindowTitle(QString());
    setFixedSize(276, 101);

    QPalette grey;
    grey.setColor(QPalette::WindowText, style::labelTextColour());
    setPalette(grey);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setGeometry(20, 14, 32, 32);
    icon->setPixmap(QIcon(QStringLiteral(":/pictures/dialog-question.svg")).pixmap(QSize(32, 32)));

    auto* question = new QLabel(QStringLiteral("Закрыть программу?"), this);
    question->setObjectName(QStringLiteral("sLabel1"));
    QFont bold;
    bold.setBold(true);
    question->setFont(bold);
    question->adjustSize();
    question->move(68, 30 - question->height() / 2);

    m_yes = new QPushButton(QStringLiteral("Да"), this);
    m_yes->setObjectName(QStringLiteral("sBitBtn1"));
    m_yes->setGeometry(54, 62, 80, 25);
    m_no = new QPushButton(QStringLiteral("Нет"), this);
    m_no->setObjectName(QStringLiteral("sBitBtn2"));
    m_no->setGeometry(142, 62, 80, 25);

    ui::connectHandler(m_yes, &QPushButton::clicked, this, &TForm17::sBitBtn1Click);
    ui::connectHandler(m_no, &QPushButton::clicked, this, &TForm17::sBitBtn2Click);
}

void TForm17::showDialog()
{
    showModeless(this, m_mainWindow);
}

void TForm17::sBitBtn1Click()
{
    hide();
    if (m_mainWindow)
        m_mainWindow->close();
}

void TForm17::sBitBtn2Click()
{
    hide();
}

} // namespace drenolit
