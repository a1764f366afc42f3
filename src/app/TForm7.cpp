/*
 * Builds the licence window: a read-only, wrapping text area filled from a resource text file, and
 * a "Закрыть" button below it. The dialog is shown without being modal through showModeless,
 * placed by the main window. Closing it only hides it, so the same object can be shown again.
 */
#include "app/TForm7.h"

#include "widgets/FormBuilder.h"
#include "widgets/Style.h"
#include "widgets/WindowPlacement.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace drenolit {

namespace {

QString licenceText()
{
    QFile file(QStringLiteral(":/pictures/licence.txt"));
    // If the resource cannot be opened, the text area stays empty and no error is raised; the
    // bytes are decoded as UTF-8.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TForm7::TForm7(QWidget* mainWindow) : QDialog(mainWindow, form::dialogFlags), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Silvanter. Модуль Дренолит. Лицензионное соглашение "));
    setFixedSize(580, 535);

    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("sMemo1"));
    memo->setGeometry(0, 0, 580, 495);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A palette built from scratch starts from the application's defaults; only the base and text
    // colours are changed.
    QPalette paper;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, style::labelTextColour());
    memo->setPalette(paper);
    memo->setPlainText(licenceText());

    QPushButton* close = form::addButton(this, QStringLiteral("sButton1"), QStringLiteral("Закрыть"),
                                         {580 - 10 - 85, 495 + 8, 85, form::buttonHeight});
    // As the default button, it is triggered by Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void TForm7::showDialog()
{
    showModeless(this, m_mainWindow);
}

} // namespace drenolit
