#pragma once

#include <QDialog>

namespace drenolit {

// Licence agreement text window.
class TForm7 final : public QDialog
{
    Q_OBJECT

public:
    explicit TForm7(QWidget* mainWindow);
    Q_DISABLE_COPY_MOVE(TForm7)

    void showDialog();

private:
    QWidget* m_mainWindow;
};

// The name code outside the window uses; the window keeps its form name.
using LicenceWindow = TForm7;

} // namespace drenolit
