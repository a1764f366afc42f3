#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The one way the program and the batch write a file. A regular file is replaced whole or not at
// all: the new bytes go to a file beside it, are flushed and checked to the last byte, and only
// then take its name. A device, a named pipe or standard output ("-") is written in place, as a
// shell redirection does, since replacing it would put a regular file where the node was. New
// files get the mode the umask gives, like any file a program creates. A failure throws
// drenolit::Error with a Russian message naming the absolute path and the reason, and leaves
// nothing behind.
namespace drenolit::files {

// Who chose the name, which decides what a symbolic link at the name means.
enum class Name
{
    // A name the program makes itself (a file in «Отчеты», a report named after a label): a link
    // found there is not followed but replaced by the file, so a planted link never sends the
    // program's output elsewhere.
    Chosen,
    // A path the user typed or picked (a batch option, «Сохранить как…»): written through links
    // like a shell redirection; "-" is standard output.
    Given,
};

// The mode of a new file: the umask's, as for every output; a settings file that holds a
// password keeps the mode of the file it replaces.
enum class Mode
{
    FromUmask,
    OfReplaced,
};

// A file being written. Bytes written through device() go to a side file (or straight to the
// device or pipe); commit() makes them the file. Without commit() the side file is removed and
// whatever was at the path stays as it was.
class Output final
{
public:
    Output(const QString& path, Name name, Mode mode = Mode::FromUmask);
    ~Output();
    Q_DISABLE_COPY_MOVE(Output)

    // Buffered; a failed write throws drenolit::Error from the writer's call or from commit().
    QIODevice& device();
    void write(const QByteArray& bytes);
    // Throws, naming the path and the reason, when a write through device() failed.
    void check() const;
    // Flushes, checks and puts the file in place; throws drenolit::Error when any of it failed.
    void commit();

    // The absolute path with native separators, or «стандартный вывод».
    QString shownName() const;

private:
    class Device;
    std::unique_ptr<Device> m_device;
};

// One-shot forms of Output. A writer's own error after a failed write gives way to the message
// that names the path and the reason.
void write(const QString& path, const QByteArray& bytes, Name name = Name::Chosen, Mode mode = Mode::FromUmask);
void write(const QString& path, const std::function<void(QIODevice&)>& fill, Name name = Name::Chosen);

// For libraries that write a file by its name themselves: a private folder in the system's
// temporary folder, removed with everything in it when the object goes. The library writes
// there; copyTo() then writes the file through Output. A failure there is told as a failure of
// the temporary folder, in Russian, never as one of the target.
class Scratch final
{
public:
    Scratch();
    ~Scratch();
    Q_DISABLE_COPY_MOVE(Scratch)

    // A path in the private folder for the library to write.
    QString filePath(const QString& fileName) const;
    // The failure of the library's write of `fileName` here, as the message for `target`.
    [[noreturn]] void fail(const QString& target, const QString& fileName) const;
    // Writes the file the library made as `fileName` to `target`.
    void copyTo(const QString& fileName, const QString& target, Name name) const;

private:
    QString m_folder;
};

// Why a copy() failed: the system's error number, and whether it was opening the source.
struct CopyFailure final
{
    int error = 0;
    bool atSource = false;
};

// Copies the file `from` whole to `to`, a new file (refused if the name exists) with the source's
// permissions. Durable: on disk before it returns; a scratch copy that is removed at the end skips
// the wait. On failure nothing is left at `to`.
std::optional<CopyFailure> copy(const QString& from, const QString& to, bool durable);

// "Файл «path» не записан: reason", the reason told by the system's error number `error`.
QString notWritten(const QString& path, int error);
// Why a file or folder could not be made at `path`, as a Russian sentence that says what to do.
QString reason(const QString& path, int error, bool folderWanted = false);
// The path as messages show it: absolute, with native separators.
QString shown(const QString& path);

} // namespace drenolit::files
