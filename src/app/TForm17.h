#pragma once

#include <QDialog>

class QPushButton;

namespace drenolit {

// Exit confirmation: "Закрыть программу?" with "Да" and "Нет". "Да" closes the main window,
// which ends the program; "Нет" only hides the dialog. Shown without being modal.
class TForm17 final : public QDialog
{
    Q_OBJECT

public:
    explicit TForm17(QWidget* mainWindow);
    Q_DISABLE_COPY_MOVE(TForm17)

    // Shows the dialog centred on the main window, or brings the open one to the front.
    void showDialog();

private:
    void sBitBtn1Click();
    void sBitBtn2Click();

    QWidget* m_mainWindow;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};

// The name code outside the window uses; the window keeps its form name.
using ExitConfirmation = TForm17;

} // namespace drenolit
