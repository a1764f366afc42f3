#pragma once

#include <QDialog>
#include <QUrl>

namespace drenolit {

// About box: module name, purpose, versions and the support-site link.
class TForm14 final : public QDialog
{
    Q_OBJECT

public:
    TForm14(QWidget* mainWindow, QUrl supportSite);
    Q_DISABLE_COPY_MOVE(TForm14)

    void showDialog();

private:
    QUrl m_supportSite;
};

} // namespace drenolit
