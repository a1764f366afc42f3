// The program's start as main.cpp makes it, up to the windows holding the start-up data: prints
// "ready" then (or "empty" when the main window's grid has no rows) and ends. drenolit_app_bench
// times it from the start of the process. The splash is shown before the load, which does not
// wait for it; here it goes after a millisecond instead of 4 s, so that the windows are made as
// soon as the data are loaded.

#include "app/Application.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/TerminationSignals.h"
#include "store/ConnectionSettings.h"
#include "store/Database.h"
#include "widgets/ResultsGrid.h"
#include "widgets/ResultsView.h"
#include "widgets/Style.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool dataShown(const drenolit::TForm1& main)
{
    return main.results().grid().table()->model()->rowCount() > 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // --until-data: the splash stays its 4 s as in the program, and the process tells and ends as
    // soon as the start-up load has filled the main window under it.
    const bool untilData = argc > 1 && std::strcmp(argv[1], "--until-data") == 0;
    drenolit::Application app(argc, argv);
    drenolit::TerminationSignals termination;
    drenolit::Database::setOpenAttemptHook(&drenolit::TerminationSignals::install);
    const drenolit::EngineWarmUp warmUp(drenolit::ConnectionSettings::load());
    drenolit::style::apply(app);
    drenolit::StartupOptions options{std::chrono::milliseconds(1), {}, {}};
    if (untilData) {
        options.splashInterval = std::chrono::milliseconds(4000);
        options.afterLoad = [] {
            const auto windows = QApplication::topLevelWidgets();
            const auto main = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget* w) {
                return w->objectName() == QStringLiteral("TForm1");
            });
            std::puts(main != windows.cend() && dataShown(*static_cast<const drenolit::TForm1*>(*main)) ? "ready"
                                                                                                        : "empty");
            std::fflush(stdout);
            // The rest is the splash's wait; the copy of the file goes with the benchmark.
            std::_Exit(0);
        };
    }
    const drenolit::Program program(options);
    std::puts(dataShown(program.mainWindow()) ? "ready" : "empty");
    std::fflush(stdout);
    return 0;
}
