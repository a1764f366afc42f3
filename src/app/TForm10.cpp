/*
 * Shows a small modeless confirmation that data was exported. Its Open button opens the reports
 * folder and its Cancel button hides it; both leave the dialog hidden.
 */
#include "app/TForm10.h"

#include "reports/ReportFiles.h"
#include "widgets/FormBuilder.h"
#include "widgets/Handler.h"
#include "widgets/Ui.h"
#include "widgets/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>

namespace drenolit {

// The main window is both the parent and the window this dialog is placed against when shown.
TForm10::TForm10(QWidget* mainWindow) : QDialog(mainWindow, form::dialogFlags), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QString());
    setFixedSize(344, 100);

    form::useLabelTextColour(this);

    QLabel* image = form::addPicture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/done-check.svg"),
                                     {46, 8, 47, 49}, 47);
    image->setAlignment(Qt::AlignCenter);

    auto* done = new QLabel(QStringLiteral("Данные успешно выгружены"), this);
    done->setObjectName(QStringLiteral("sLabel1"));
    done->setFont(form::boldFont());
    // A wider substitute for Tahoma must not cut the text.
    const QSize hint = done->sizeHint();
    // The label never goes below its designed 176 by 13 size. Example: a text hint 190 pixels wide
    // gives a 190-pixel label.
    done->setGeometry(99, 24, qMax(176, hint.width()), qMax(13, hint.height()));

    QPushButton* open =
        form::addButton(this, QStringLiteral("sBitBtn1"), QStringLiteral("Открыть"), {64, 67, 97, form::buttonHeight});
    QPushButton* cancel =
        form::addButton(this, QStringLiteral("sBitBtn2"), QStringLiteral("Отмена"), {167, 67, 98, form::buttonHeight});

    ui::connectHandler(open, &QPushButton::clicked, this, &TForm10::sBitBtn1Click);
    ui::connectHandler(cancel, &QPushButton::clicked, this, &TForm10::sBitBtn2Click);
}

void TForm10::showDialog()
{
    // Shown without blocking, placed by showModeless against the main window.
    showModeless(this, m_mainWindow);
}

void TForm10::sBitBtn1Click()
{
    // It opens the reports folder, not the file just written. On failure the message appears over
    // this dialog, and the dialog hides either way.
    if (!ui::openPath(reports::reportsFolderPath()))
        ui::showMessage(QStringLiteral("Файл не найден"), this);
    hide();
}

void TForm10::sBitBtn2Click()
{
    // Cancel only hides; the same instance is shown again next time.
    hide();
}

} // namespace drenolit
