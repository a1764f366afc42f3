#pragma once

#include <QWidget>
#include <chrono>

class QSvgRenderer;
class QTimer;

namespace drenolit {

// The splash window that covers the start-up load. Its timer Timer1 runs from the moment the
// window is created; when it fires it stops and shows the main window.
class TForm16 final : public QWidget
{
    Q_OBJECT

public:
    TForm16(QWidget* mainWindow, std::chrono::milliseconds interval);
    ~TForm16() override;
    Q_DISABLE_COPY_MOVE(TForm16)

    QTimer* timer() const { return m_timer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1Timer();

    QWidget* m_mainWindow;
    QTimer* m_timer = nullptr; // Timer1
    QSvgRenderer* m_picture = nullptr;
};

// The name code outside the window uses; the window keeps its form name.
using SplashWindow = TForm16;

} // namespace drenolit
