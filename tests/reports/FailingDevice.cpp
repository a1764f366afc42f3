/*
 * Keeps written bytes in memory up to the capacity; a write past it stores only what fits, and
 * once the device is full every write fails with -1.
 */
#include "FailingDevice.h"

#include <algorithm>

namespace drenolit::test {

FailingDevice::FailingDevice(qint64 capacity) : m_capacity(capacity)
{
    open(QIODevice::WriteOnly);
}

qint64 FailingDevice::writeData(const char* data, qint64 size)
{
    const qint64 room = m_capacity - m_written.size();
    if (room <= 0) {
        setErrorString(QStringLiteral("device full"));
        return -1;
    }
    const qint64 n = std::min(room, size);
    m_written.append(data, n);
    return n;
}

} // namespace drenolit::test
