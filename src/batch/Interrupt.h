#pragma once

#include <QString>

namespace drenolit::batch {

// SIGINT, SIGTERM and SIGHUP stop a run between two cases. A run that does not come back to its
// loop within a second (a blocked read, a long statement) is ended from a watch thread: the
// folder of the database copy removed, the exit code the signal's.
namespace interrupt {

// Takes the signals, also back from the database client, which installs handlers of its own on
// its first attach (call after every attach attempt too).
void install();
// The signal received; 0 when none.
int received();
// The folder the watch thread removes when it ends the run; empty for none.
void setCopyFolder(const QString& path);
// The run has ended on its own: the watch thread has nothing more to do.
void finished();
// The exit code of a run stopped by the signal: 128 + its number.
int exitCode(int signal);
// "SIGTERM"
QString name(int signal);

} // namespace interrupt

} // namespace drenolit::batch
