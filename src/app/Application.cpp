#include "app/Application.h"

#include "widgets/Ui.h"

namespace drenolit {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("drenolit"));
    setApplicationDisplayName(title());
    setApplicationVersion(QStringLiteral("1.0.0"));
}

QString Application::title()
{
    return ui::applicationTitle();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
    }
    // The handler ran and failed; the event must not travel on to another receiver.
    return true;
}

void Application::showException(const std::exception_ptr& error)
{
    ui::showException(error);
}

} // namespace drenolit
