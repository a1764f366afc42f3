#include "input/TForm2.h"

#include "app/TForm1.h"

namespace drenolit {

TForm2::TForm2(TForm1* mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Silvanter. Модуль Дренолит. Ввод исходных данных."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(508, 613);
}

} // namespace drenolit
