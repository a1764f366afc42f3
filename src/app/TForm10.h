#pragma once

#include <QDialog>

namespace drenolit {

// "Данные успешно выгружены": confirms a written report or export and offers to open the
// reports folder.
class TForm10 final : public QDialog
{
    Q_OBJECT

public:
    explicit TForm10(QWidget* mainWindow);
    Q_DISABLE_COPY_MOVE(TForm10)

    void showDialog();

private:
    void sBitBtn1Click();
    void sBitBtn2Click();

    QWidget* m_mainWindow;
};

// The name code outside the window uses; the window keeps its form name.
using ExportDoneDialog = TForm10;

} // namespace drenolit
