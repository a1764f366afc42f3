#include "app/Application.h"
#include "app/Program.h"
#include "app/TerminationSignals.h"
#include "store/Database.h"
#include "widgets/Style.h"

#include <chrono>
#include <memory>

int main(int argc, char* argv[])
{
    drenolit::Application app(argc, argv);
    drenolit::style::apply(app);

    drenolit::TerminationSignals termination;
    drenolit::Database::setOpenAttemptHook(&drenolit::TerminationSignals::install);

    drenolit::StartupOptions options;
#ifdef DRENOLIT_TEST_SPLASH_MS
    // Only in the tests' build of the program, which they start many times.
    options.splashInterval = std::chrono::milliseconds(DRENOLIT_TEST_SPLASH_MS);
#endif
    std::unique_ptr<drenolit::Program> program;
    try {
        program = std::make_unique<drenolit::Program>(options);
    } catch (...) {
        // An error out of window creation is shown, and the program ends.
        drenolit::Application::showException(std::current_exception());
        return 1;
    }
    // A signal during start-up is answered once the windows exist: they close as on a normal exit.
    if (termination.isRequested())
        return 0;
    QObject::connect(&termination, &drenolit::TerminationSignals::requested, &program->mainWindow(), &QWidget::close);
    drenolit::Application::exec();
    return 0;
}
