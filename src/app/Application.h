#pragma once

#include <QApplication>

namespace drenolit {

// The application object. Handlers catch what they throw at their own boundary; anything that
// still escapes an event handler or a slot is caught here as the last resort, shown by the
// default error display, and the event loop goes on.
class Application final : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    Q_DISABLE_COPY_MOVE(Application)

    bool notify(QObject* receiver, QEvent* event) override;

    static QString title();

    // The default error display: a message box with the application title and the error's text.
    static void showException(const std::exception_ptr& error);
};

} // namespace drenolit
