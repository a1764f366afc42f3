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

#include <QTableView>
#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
    drenolit::Application app(argc, argv);
    drenolit::TerminationSignals termination;
    drenolit::Database::setOpenAttemptHook(&drenolit::TerminationSignals::install);
    const drenolit::EngineWarmUp warmUp(drenolit::ConnectionSettings::load());
    drenolit::style::apply(app);
    const drenolit::Program program(drenolit::StartupOptions{std::chrono::milliseconds(1), {}});
    const bool shown = program.mainWindow().results().grid().table()->model()->rowCount() > 0;
    std::puts(shown ? "ready" : "empty");
    std::fflush(stdout);
    return 0;
}
