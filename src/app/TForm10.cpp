#include "app/TForm10.h"

#include "reports/ReportFiles.h"
#include "widgets/Handler.h"
#include "widgets/Style.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace drenolit {

TForm10::TForm10(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QString());
    setFixedSize(344, 100);

    QPalette grey;
    grey.setColor(QPalette::WindowText, style::labelTextColour());
    setPalette(grey);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(46, 8, 47, 49);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QIcon(QStringLiteral(":/pictures/done-check.svg")).pixmap(QSize(47, 47)));

    auto* done = new QLabel(QStringLiteral("Данные успешно выгружены"), this);
    done->setObjectName(QStringLiteral("sLabel1"));
    QFont bold;
    bold.setBold(true);
    done->setFont(bold);
    // A wider substitute for Tahoma must not cut the text.
    const QSize hint = done->sizeHint();
    done->setGeometry(99, 24, qMax(176, hint.width()), qMax(13, hint.height()));

    auto* open = new QPushButton(QStringLiteral("Открыть"), this);
    open->setObjectName(QStringLiteral("sBitBtn1"));
    open->setGeometry(64, 67, 97, 25);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("sBitBtn2"));
    cancel->setGeometry(167, 67, 98, 25);

    ui::connectHandler(open, &QPushButton::clicked, this, &TForm10::sBitBtn1Click);
    ui::connectHandler(cancel, &QPushButton::clicked, this, &TForm10::sBitBtn2Click);
}

void TForm10::showDialog()
{
    showModeless(this, m_mainWindow);
}

void TForm10::sBitBtn1Click()
{
    if (!ui::openPath(reports::reportsFolderPath()))
        ui::showMessage(QStringLiteral("Файл не найден"), this);
    hide();
}

void TForm10::sBitBtn2Click()
{
    hide();
}

} // namespace drenolit
