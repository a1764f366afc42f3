#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>

class QTextStream;
class QIODevice;

namespace drenolit {
class Database;
}

namespace drenolit::batch {

class Journal;

// What the command line asks for.
struct Options final
{
    QString database; // file or server:path; empty: the settings file's
    QString csv;      // empty: standard output
    QString xlsx;
    QString json;
    QString reports; // folder
    QString input;   // "-": standard input
    QString summary; // --summary: the sums of every group
    QString list;    // kinds, cities or regions: the list instead of a run
    bool journal = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool templ = false;   // --template
    bool bom = false;     // a byte-order mark before the CSV whatever its name
    bool partial = false; // an interrupted run commits what was finished
    int jobs = 1;         // cases calculated at once, each job on its own connection
    QString jobsText;     // --jobs as given
};

enum ExitCode
{
    AllCalculated = 0,
    SomeRefused = 1,
    Failed = 2, // usage, a file that cannot be read or written, a database that cannot be opened
};

// The options, or the message of a usage error.
std::variant<Options, QString> parseArguments(const QStringList& arguments);

// The text of --help.
QString helpText();

// Where a run reads and writes besides its files.
struct Console final
{
    QIODevice* in = nullptr;  // standard input
    QIODevice* out = nullptr; // standard output
    QTextStream* err = nullptr;
    bool errIsTerminal = false;
};

// The journal --journal keeps the cases in: whether there is one, asked before the database is
// opened, and the journal of an open database.
struct JournalSource final
{
    std::function<bool()> available;
    std::function<std::unique_ptr<Journal>(Database&)> open;
};

// The program's calculation journal.
JournalSource programJournal();

// Calculates every case of the input and writes the outputs; returns the exit code. Messages go
// to the console's error stream.
int run(const Options& options, const Console& console, const JournalSource& journal = programJournal());

} // namespace drenolit::batch
