#pragma once

#include <QString>

namespace drenolit::test {

// A disk of a few kilobytes (tmpfs) mounted on a folder, so that writes there run out of space as
// on a full disk. Mounting needs root, as the CI runs; elsewhere isMounted() is false and the
// test skips. The mount lives in the test program's own mount namespace, entered before main(),
// so nobody else sees it and it goes away with the program whatever happens to it.
class SmallDisk final
{
public:
    enum class Access
    {
        ReadWrite,
        ReadOnly
    };

    // Makes `folder` (one level) and mounts a disk of `bytes` on it.
    SmallDisk(const QString& folder, qint64 bytes, Access access = Access::ReadWrite);
    ~SmallDisk();
    Q_DISABLE_COPY_MOVE(SmallDisk)

    bool isMounted() const { return m_mounted; }
    // Why it is not mounted, for the skip message.
    QString failure() const { return m_failure; }

    // Takes every free byte with a filler file.
    void fill() const;
    // Mounts the disk again read-only, with what it holds; false when that failed.
    bool makeReadOnly() const;

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_failure;
};

} // namespace drenolit::test
