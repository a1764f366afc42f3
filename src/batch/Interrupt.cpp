/*
 * Records the first termination signal so the run can poll received(). On POSIX the handler also
 * writes a byte to a pipe that wakes a detached watcher thread. The watcher then waits up to about
 * 0.9 s for finished(); if that has not been called, it removes the folder given to setCopyFolder
 * and exits at once with 128 plus the signal. A mutex shared by setCopyFolder and the watcher
 * guards the folder path.
 */
#include "batch/Interrupt.h"

#include <QDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace drenolit::batch::interrupt {

namespace {

std::atomic<int> signalled{0};
std::atomic<bool> done{false};
std::mutex copyMutex;
QString copyFolder;
#ifndef Q_OS_WIN
int wakeUp[2] = {-1, -1};
#endif

void handler(int signal)
{
    int none = 0;
    // compare_exchange_strong stores the signal only while nothing is stored yet, so a second
    // signal never replaces the first.
    signalled.compare_exchange_strong(none, signal);
#ifndef Q_OS_WIN
    const char byte = 1;
    // write is async-signal-safe, so the handler can use it to wake the watcher; its result is
    // deliberately ignored.
    [[maybe_unused]] const auto written = ::write(wakeUp[1], &byte, 1);
#endif
}

// Waits for the first signal, then gives the run a second to stop on its own.
void watch()
{
#ifndef Q_OS_WIN
    char byte = 0;
    // Retries while the read fails, for example when a signal interrupts it.
    while (::read(wakeUp[0], &byte, 1) < 0) {
    }
#endif
    using namespace std::chrono_literals;
    // 90 waits of 10 ms give the run about 0.9 s to call finished().
    for (int i = 0; i < 90 && !done; ++i)
        std::this_thread::sleep_for(10ms);
    if (done)
        return;
    {
        std::lock_guard lock(copyMutex);
        if (!copyFolder.isEmpty())
            QDir(copyFolder).removeRecursively();
    }
    // _Exit ends the process without running destructors or atexit handlers, so the thread that is
    // still working is not waited for.
    std::_Exit(exitCode(signalled));
}

} // namespace

void install()
{
    static std::once_flag started;
    // call_once makes repeated calls create only one pipe and one watcher, while the handlers are
    // installed again on each call. If the pipe cannot be made, no watcher starts.
    std::call_once(started, [] {
#ifndef Q_OS_WIN
        if (::pipe(wakeUp) != 0)
            return;
#endif
        std::thread(watch).detach();
    });
#ifdef Q_OS_WIN
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
#else
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
#endif
}

int received()
{
    return signalled;
}

void setCopyFolder(const QString& path)
{
    std::lock_guard lock(copyMutex);
    copyFolder = path;
}

void finished()
{
    done = true;
}

int exitCode(int signal)
{
    // For example, SIGINT (2) gives 130 and SIGTERM (15) gives 143.
    return 128 + signal;
}

QString name(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("SIGHUP");
#endif
    default:
        return QString::number(signal);
    }
}

} // namespace drenolit::batch::interrupt
