/*
 * Sets up the program for a test on a private copy of the database: the fixture SQL runs on the
 * copy, its folder becomes the working folder, and then either the whole program or the main
 * window alone starts there. restart closes the windows and opens them again on the same copy.
 * MissingDatabaseFolder instead writes a drenolit.ini that points at a database file that does not
 * exist.
 */
#include "support/AppFixture.h"

#include "app/Program.h"

#include <QFile>

using namespace std::chrono_literals;

namespace drenolit::test {

StartupOptions quickStart()
{
    // The splash is held for one millisecond; the second option is left empty.
    return StartupOptions{1ms, {}};
}

AppFixture::AppFixture(const QStringList& fixture, Windows windows, StartupOptions options)
    : m_windows(windows), m_options(std::move(options))
{
    // A copy that could not be made, or any fixture statement that fails, ends the test program at
    // once instead of letting tests run on data they do not expect.
    if (!m_database.isValid())
        qFatal("could not copy %s to a temporary folder", qPrintable(TestDatabase::builtDatabase()));
    for (const QString& sql : fixture) {
        const QString failure = m_database.exec(sql);
        if (!failure.isEmpty())
            qFatal("fixture failed: %s\n%s", qPrintable(failure), qPrintable(sql));
    }
    // The working folder is set after the fixtures and before start, so the windows open on the
    // prepared copy.
    m_folder = std::make_unique<WorkingFolder>(m_database.dir());
    start();
}

AppFixture::~AppFixture() = default;

void AppFixture::start()
{
    if (m_windows == Windows::Program)
        m_program = std::make_unique<Program>(m_options);
    else
        m_main = std::make_unique<TForm1>(m_options);
}

void AppFixture::restart(const std::function<void()>& whileClosed)
{
    // Both kinds of window are released before whileClosed runs, so nothing in this program holds
    // the copy while the other run works on it.
    m_program.reset();
    m_main.reset();
    if (whileClosed)
        whileClosed();
    start();
}

TForm1& AppFixture::main() const
{
    // With the whole program, the main window is the program's own; otherwise it is the one
    // started alone.
    return m_program ? m_program->mainWindow() : *m_main;
}

Program& AppFixture::program() const
{
    Q_ASSERT(m_program);
    return *m_program;
}

MissingDatabaseFolder::MissingDatabaseFolder(const QByteArray& password)
{
    QFile ini(m_dir.filePath(QStringLiteral("drenolit.ini")));
    if (!m_dir.isValid() || !ini.open(QIODevice::WriteOnly))
        qFatal("could not write drenolit.ini to a temporary folder");
    // The password bytes go into the file exactly as given, next to a database name that is never
    // created.
    ini.write("[Database]\nDatabase=MISSING.FDB\nUser=SYSDBA\nPassword=" + password + '\n');
    ini.close();
    m_folder = std::make_unique<WorkingFolder>(m_dir.path());
}

} // namespace drenolit::test
