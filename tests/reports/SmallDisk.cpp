#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace drenolit::test {

namespace {

// Entered while the program has one thread: a mount namespace of its own that shares nothing back.
const QString isolation = [] {
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts not private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}();

} // namespace

SmallDisk::SmallDisk(const QString& folder, qint64 bytes, Access access) : m_folder(QDir(folder).absolutePath())
{
    if (!isolation.isEmpty()) {
        m_failure = isolation;
        return;
    }
    QDir().mkdir(m_folder);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", flags, options.constData()) != 0) {
        m_failure = QStringLiteral("tmpfs not mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    QFile filler(QDir(m_folder).filePath(QStringLiteral("filler")));
    // Unbuffered, so that the block that does not fit fails here and not at close.
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) {
    }
}

} // namespace drenolit::test

namespace drenolit::test {

bool SmallDisk::makeReadOnly() const
{
    return m_mounted &&
           ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace drenolit::test
