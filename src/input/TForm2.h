#pragma once

#include <QDialog>

namespace drenolit {

class TForm1;

// The input form: the source data of one calculation. Created hidden right after the main
// window and shown window-modal over it.
class TForm2 final : public QDialog
{
    Q_OBJECT

public:
    explicit TForm2(TForm1* mainWindow);
    Q_DISABLE_COPY_MOVE(TForm2)

private:
    TForm1* m_mainWindow;
};

} // namespace drenolit
