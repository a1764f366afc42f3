#include "store/SafeFile.h"

#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drenolit::files {

namespace {

// File systems refuse a name of more bytes; checked before anything is made.
constexpr qsizetype longestName = NAME_MAX;
// Bytes gathered before they go to the system in one write.
constexpr qsizetype bufferSize = 64 * 1024;
// A side file is handed to the disk a few megabytes at a time as it is written, so that the flush
// before it takes the name waits for the last few only.
constexpr qint64 writebackSize = 4 << 20;

const QString standardOutput = QStringLiteral("стандартный вывод");

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool isDescriptor(const QString& path)
{
    return path.startsWith(QStringLiteral("/proc/")) || path.startsWith(QStringLiteral("/dev/fd/"));
}

// The path a name given by the user leads to: symbolic links followed as the system follows
// them on open, also a link to a file not made yet.
QString throughLinks(QString path)
{
    for (int hop = 0; hop < 40; ++hop) {
        // /dev/stdout, /dev/fd/N and >(...) end in the process's own descriptors, whose links name
        // no file ("pipe:[…]"): opening the path itself reaches them.
        if (isDescriptor(path))
            return path;
        struct stat st
        {
        };
        if (::lstat(encoded(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(encoded(path).constData(), target.data(), target.size());
        if (n <= 0)
            return path;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        path = QDir::isAbsolutePath(next) ? next : QDir(folderOf(path)).filePath(next);
    }
    return path;
}

bool writeAll(int fd, const char* data, qint64 size, int& error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QString shown(const QString& path)
{
    if (path == u"-")
        return standardOutput;
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString reason(const QString& path, int error, bool folderWanted)
{
    const QFileInfo target(path);
    const QFileInfo parent(target.absolutePath());
    if (error == ENAMETOOLONG)
        return QStringLiteral("имя файла слишком длинное для файловой системы. Выберите имя короче.");
    if (!parent.isDir())
        return QStringLiteral("папка «%1» не найдена. Проверьте, что она есть на диске, и повторите.")
            .arg(shown(parent.absoluteFilePath()));
    if (folderWanted && target.exists() && !target.isDir())
        return QStringLiteral("на ее месте находится файл с тем же именем. Переименуйте или удалите его и повторите.");
    if (!folderWanted && target.isDir() && !target.isSymLink())
        return QStringLiteral("на его месте находится папка с тем же именем. Переименуйте или удалите ее и повторите.");
    const QStorageInfo storage(parent.absoluteFilePath());
    if (error == EROFS || (storage.isValid() && storage.isReadOnly()))
        return QStringLiteral("диск доступен только для чтения. Запустите программу из папки, в которую можно "
                              "записывать, или выберите другую папку.");
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return QStringLiteral("на диске недостаточно места. Освободите место и повторите.");
    if (error == ENXIO)
        return QStringLiteral("это канал, из которого никто не читает. Запустите читающую программу и повторите.");
    if (error == EPIPE)
        return QStringLiteral("программа, читавшая канал, закрыла его до конца записи.");
    if (error == EACCES || error == EPERM) {
        if (target.exists() && !target.isWritable() && !target.isDir())
            return QStringLiteral("файл защищен от записи. Снимите защиту или выберите другое имя и повторите.");
        return QStringLiteral("нет прав на запись в папку «%1». Запустите программу из папки, в которую можно "
                              "записывать, или выберите другую папку.")
            .arg(shown(parent.absoluteFilePath()));
    }
    if (error == EBUSY || error == ETXTBSY)
        return QStringLiteral("файл занят другой программой. Закройте ее и повторите.");
    if (error == EIO)
        return QStringLiteral("диск сообщил об ошибке ввода-вывода. Проверьте диск и повторите.");
    if (error == 0)
        return QStringLiteral("система отказала в записи. Проверьте диск и повторите.");
    return QStringLiteral("система отказала в записи (%1). Проверьте диск и повторите.").arg(systemText(error));
}

QString notWritten(const QString& path, int error)
{
    return QStringLiteral("Файл «%1» не записан: %2").arg(shown(path), reason(path, error));
}

// The device an Output writes through: a side file renamed into place at commit, or the device,
// pipe or standard output itself.
class Output::Device final : public QIODevice
{
public:
    Device(const QString& path, Name name, Mode mode) : m_path(path)
    {
        if (name == Name::Given && path == u"-") {
            m_fd = STDOUT_FILENO;
            m_inPlace = true;
            m_ownsFd = false;
            open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return;
        }
        // The name the file takes: for a path the user gave, where its links lead; for a name the
        // program chose, the name itself, whatever is there.
        m_target = name == Name::Given ? throughLinks(path) : path;
        if (QFileInfo(m_target).fileName().toUtf8().size() > longestName)
            fail(ENAMETOOLONG);

        struct stat st
        {
        };
        // A descriptor of the process is written where it leads, whatever it is: a regular file
        // there is one the caller opened, and only appended to.
        const bool descriptor = isDescriptor(m_target);
        const bool exists = (descriptor ? ::stat : ::lstat)(encoded(m_target).constData(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode))
            fail(EISDIR);
        if (exists && descriptor && S_ISREG(st.st_mode)) {
            m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
            if (m_fd < 0)
                fail(errno);
            m_inPlace = true;
        } else if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            // A device or a pipe takes the bytes where it is. A pipe of the program's own folder
            // that nobody reads is refused at once instead of holding the program.
            const int nonBlocking = S_ISFIFO(st.st_mode) && name == Name::Chosen ? O_NONBLOCK : 0;
            m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | nonBlocking);
            if (m_fd < 0)
                fail(errno);
            if (nonBlocking)
                ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
            m_inPlace = true;
        } else {
            openSide();
            if (mode == Mode::OfReplaced && exists && S_ISREG(st.st_mode))
                ::fchmod(m_fd, st.st_mode & 07777);
        }
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    ~Device() override
    {
        if (m_ownsFd && m_fd >= 0)
            ::close(m_fd);
        if (!m_side.isEmpty())
            ::unlink(m_side.constData());
    }

    bool isSequential() const override { return true; }

    QString shownName() const { return shown(m_path); }

    // The reason of the first failed write, 0 while none failed.
    int error() const { return m_error; }

    void commit()
    {
        if (m_error == 0)
            flushBuffer();
        if (m_error == 0 && !m_inPlace && ::fdatasync(m_fd) != 0)
            m_error = errno;
        if (m_ownsFd) {
            const int fd = std::exchange(m_fd, -1);
            if (::close(fd) != 0 && m_error == 0 && errno != EINTR)
                m_error = errno;
        }
        if (m_error != 0)
            fail(m_error);
        if (!m_inPlace) {
            if (::rename(m_side.constData(), encoded(m_target).constData()) != 0)
                fail(errno);
            m_side.clear();
        }
        close();
    }

    [[noreturn]] void fail(int error) const { throw Error(notWritten(m_path, error)); }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        m_buffer.append(data, size);
        if (m_buffer.size() >= bufferSize && !flushBuffer())
            return -1;
        return size;
    }

private:
    void openSide()
    {
        const QDir folder(folderOf(m_target));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name =
                QStringLiteral(".drenolit-%1.part").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
            const QByteArray side = encoded(folder.filePath(name));
            // 0666 less the umask, as for any file a program creates.
            m_fd = ::open(side.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (m_fd >= 0) {
                m_side = side;
                return;
            }
            if (errno != EEXIST)
                fail(errno);
        }
        fail(EEXIST);
    }

    bool flushBuffer()
    {
        if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size(), m_error)) {
            setErrorString(reason(m_path, m_error));
            return false;
        }
        m_written += m_buffer.size();
        m_buffer.clear();
#ifdef Q_OS_LINUX
        // Only starts the writing; what fails is told by the flush at commit().
        if (!m_inPlace && m_written - m_handedOver >= writebackSize) {
            ::sync_file_range(m_fd, m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
            m_handedOver = m_written;
        }
#endif
        return true;
    }

    QString m_path;
    QString m_target;
    QByteArray m_side;
    QByteArray m_buffer;
    int m_fd = -1;
    qint64 m_written = 0;    // bytes written to the file
    qint64 m_handedOver = 0; // of them, bytes whose writing to the disk has been started
    bool m_inPlace = false;
    bool m_ownsFd = true;
    int m_error = 0;
};

Output::Output(const QString& path, Name name, Mode mode) : m_device(std::make_unique<Device>(path, name, mode)) {}

Output::~Output() = default;

QIODevice& Output::device()
{
    return *m_device;
}

void Output::write(const QByteArray& bytes)
{
    if (m_device->write(bytes) != bytes.size())
        m_device->fail(m_device->error());
}

void Output::check() const
{
    if (m_device->error() != 0)
        m_device->fail(m_device->error());
}

void Output::commit()
{
    m_device->commit();
}

QString Output::shownName() const
{
    return m_device->shownName();
}

void write(const QString& path, const QByteArray& bytes, Name name, Mode mode)
{
    Output out(path, name, mode);
    out.write(bytes);
    out.commit();
}

void write(const QString& path, const std::function<void(QIODevice&)>& fill, Name name)
{
    Output out(path, name);
    try {
        fill(out.device());
    } catch (const Error&) {
        out.check();
        throw;
    }
    out.commit();
}

Scratch::Scratch()
{
    QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("drenolit-XXXXXX")));
    if (!dir.isValid())
        throw Error(QStringLiteral("Временная папка «%1» недоступна: %2")
                        .arg(shown(QDir::tempPath()), reason(dir.path(), errno, true)));
    dir.setAutoRemove(false);
    m_folder = dir.path();
}

Scratch::~Scratch()
{
    QDir(m_folder).removeRecursively();
}

QString Scratch::filePath(const QString& fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

void Scratch::fail(const QString& target, const QString& fileName) const
{
    // The library does not say why; the disk under the temporary folder does.
    const QStorageInfo storage(m_folder);
    int error = 0;
    if (storage.isValid() && storage.isReadOnly())
        error = EROFS;
    else if (storage.isValid() && storage.bytesAvailable() < 1024 * 1024)
        error = ENOSPC;
    else if (!QFileInfo(m_folder).isWritable())
        error = EACCES;
    QFile::remove(filePath(fileName));
    throw Error(QStringLiteral("Файл «%1» не записан: во временной папке «%2» его не удалось подготовить: %3")
                    .arg(shown(target), shown(QDir::tempPath()), reason(filePath(fileName), error)));
}

void Scratch::copyTo(const QString& fileName, const QString& target, Name name) const
{
    QFile made(filePath(fileName));
    if (!made.open(QIODevice::ReadOnly))
        fail(target, fileName);
    Output out(target, name);
    QByteArray block(bufferSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = made.read(block.data(), block.size());
        if (n < 0)
            fail(target, fileName);
        if (n == 0)
            break;
        out.write(QByteArray::fromRawData(block.constData(), n));
    }
    out.commit();
}

std::optional<CopyFailure> copy(const QString& from, const QString& to, bool durable)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st
    {
    };
    if (in < 0 || ::fstat(in, &st) != 0) {
        const int error = errno;
        if (in >= 0)
            ::close(in);
        return CopyFailure{error, true};
    }
    const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return CopyFailure{error, false};
    }
    const auto failed = [&](int error) {
        ::close(in);
        ::close(out);
        ::unlink(dst.constData());
        return CopyFailure{error, false};
    };
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(errno);
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.constData() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return failed(errno);
            done += w;
        }
    }
    if (::fchmod(out, st.st_mode & 07777) != 0 || (durable && ::fsync(out) != 0))
        return failed(errno);
    ::close(in);
    if (::close(out) != 0) {
        const int error = errno;
        ::unlink(dst.constData());
        return CopyFailure{error, false};
    }
    return std::nullopt;
}

} // namespace drenolit::files
