#include "app/Application.h"
#include "app/Program.h"
#include "app/TerminationSignals.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Installation.h"
#include "store/Version.h"
#include "widgets/Style.h"

#include <QDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// --version and --help answer on standard output before any window, so they work without a display.
bool answered(int argc, char* argv[], int& code)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("drenolit %s\n", drenolit::versionText().toUtf8().constData());
            code = 0;
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("Использование: drenolit [--version] [--help]\n"
                       "Дренолит: расчет неорганизованного сброса загрязняющих веществ в водные объекты\n"
                       "с поверхностным стоком. Подробно: man drenolit.\n",
                       stdout);
            code = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (int code = 0; answered(argc, argv, code))
        return code;

    drenolit::Application app(argc, argv);
    drenolit::TerminationSignals termination;
    drenolit::Database::setOpenAttemptHook(&drenolit::TerminationSignals::install);

    // The engine's first attach goes on in the background while the windows are made.
    std::exception_ptr folderError;
    std::optional<drenolit::EngineWarmUp> warmUp;
    try {
        // An installed program works in the user's own folder; from the build tree, where it is started.
        if (const QString folder = drenolit::installation::preparedUserFolder();
            !folder.isEmpty() && !QDir::setCurrent(folder))
            throw drenolit::Error(QStringLiteral("Не удалось перейти в папку данных «%1».").arg(folder));
        warmUp.emplace(drenolit::ConnectionSettings::load());
    } catch (...) {
        folderError = std::current_exception();
    }
    drenolit::style::apply(app);

    drenolit::StartupOptions options;
#ifdef DRENOLIT_TEST_SPLASH_MS
    // Only in the tests' build of the program, which they start many times.
    options.splashInterval = std::chrono::milliseconds(DRENOLIT_TEST_SPLASH_MS);
#endif
    std::unique_ptr<drenolit::Program> program;
    try {
        if (folderError)
            std::rethrow_exception(folderError);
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
