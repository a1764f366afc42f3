#pragma once

#include "app/TForm1.h"
#include "support/TestDatabase.h"
#include "support/WorkingFolder.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace drenolit {
class Program;
}

namespace drenolit::test {

// The program's start-up with a splash of one millisecond, so that tests do not wait for it.
StartupOptions quickStart();

// A private copy of BASE.FDB, the fixture statements run on it, its folder made the working folder,
// and the windows started there. A fixture statement that fails ends the test program with the
// engine's message: a test on data other than it expects proves nothing.
class AppFixture final
{
public:
    enum class Windows
    {
        Program,    // the whole program: main window, input form and dialogs
        MainWindow, // the main window alone, without the windows it opens
    };

    explicit AppFixture(const QStringList& fixture = {}, Windows windows = Windows::Program,
                        StartupOptions options = quickStart());
    ~AppFixture();
    Q_DISABLE_COPY_MOVE(AppFixture)

    // Ends the windows and starts them again on the same copy, as the next start of the program;
    // `whileClosed` runs in between, as another program run while this one is closed.
    void restart(const std::function<void()>& whileClosed = {});

    const TestDatabase& database() const { return m_database; }
    TForm1& main() const;
    // Only with Windows::Program.
    Program& program() const;

private:
    void start();

    // Declared in the order of set-up: the windows go first, then the working folder, then the copy.
    TestDatabase m_database;
    std::unique_ptr<WorkingFolder> m_folder;
    Windows m_windows;
    StartupOptions m_options;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<TForm1> m_main;
};

// A working folder whose drenolit.ini names a database file that is not there.
class MissingDatabaseFolder final
{
public:
    explicit MissingDatabaseFolder(const QByteArray& password);
    Q_DISABLE_COPY_MOVE(MissingDatabaseFolder)

private:
    QTemporaryDir m_dir;
    std::unique_ptr<WorkingFolder> m_folder;
};

} // namespace drenolit::test
