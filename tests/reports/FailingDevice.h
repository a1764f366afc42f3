#pragma once

#include <QByteArray>
#include <QIODevice>

namespace drenolit::test {

// A device that accepts `capacity` bytes and then fails every write, like a full disk.
class FailingDevice final : public QIODevice
{
public:
    explicit FailingDevice(qint64 capacity);

    const QByteArray& written() const { return m_written; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    qint64 m_capacity;
    QByteArray m_written;
};

} // namespace drenolit::test
