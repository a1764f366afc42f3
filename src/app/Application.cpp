#include "app/Application.h"

#include "widgets/Ui.h"
#include "store/Error.h"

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
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        text = e.text();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Something that is not an error object: shown as an error with an empty text.
    }
    ui::showError(text);
}

} // namespace drenolit
