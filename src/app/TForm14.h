#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QSvgRenderer;

namespace drenolit {

// About box: module name, purpose, versions and the support-site link; for an installed program
// also the user's folder that holds the database, the settings and the reports.
class TForm14 final : public QDialog
{
    Q_OBJECT

public:
    TForm14(QWidget* mainWindow, QUrl supportSite, const QString& dataFolder = {});
    Q_DISABLE_COPY_MOVE(TForm14)

    void showDialog();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void sWebLabel1Click();

    QUrl m_supportSite;
    QWidget* m_mainWindow;
    QSvgRenderer* m_background = nullptr;
    QLabel* m_link = nullptr; // sWebLabel1
};

// The name code outside the window uses; the window keeps its form name.
using AboutBox = TForm14;

} // namespace drenolit
