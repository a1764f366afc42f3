/*
 * Builds the exit-confirmation dialog by hand at a fixed size: a question icon, a bold question
 * beside it and two buttons. The main window given to the constructor is where showDialog places
 * the dialog, and it is the window that "Да" closes. Both button handlers hide the dialog first,
 * so it can be shown again later.
 */
#include "app/TForm17.h"

#include "widgets/FormBuilder.h"
#include "widgets/Handler.h"
#include "widgets/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>

namespace drenolit {

TForm17::TForm17(QWidget* mainWindow) : QDialog(mainWindow, form::dialogFlags), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm17"));
    setWindowTitle(QString());
    setFixedSize(276, 101);

    form::useLabelTextColour(this);

    form::addPicture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/dialog-question.svg"),
                     {20, 14, form::iconSide, form::iconSide}, form::iconSide);

    auto* question = new QLabel(QStringLiteral("Закрыть программу?"), this);
    question->setObjectName(QStringLiteral("sLabel1"));
    question->setFont(form::boldFont());
    question->adjustSize();
    // Centres the text on the line y = 30: a label 16 px high goes to y = 22.
    question->move(68, 30 - question->height() / 2);

    m_yes = form::addButton(this, QStringLiteral("sBitBtn1"), QStringLiteral("Да"), {54, 62, 80, form::buttonHeight});
    m_no = form::addButton(this, QStringLiteral("sBitBtn2"), QStringLiteral("Нет"), {142, 62, 80, form::buttonHeight});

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
    // Without a main window, "Да" only hides the dialog.
    if (m_mainWindow)
        m_mainWindow->close();
}

void TForm17::sBitBtn2Click()
{
    hide();
}

} // namespace drenolit
