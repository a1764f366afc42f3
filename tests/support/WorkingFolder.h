#pragma once

#include <QDir>
#include <QString>

namespace drenolit::test {

// The program finds BASE.FDB and drenolit.ini in its working folder: this makes `dir` the working
// folder for the object's lifetime.
class WorkingFolder final
{
public:
    explicit WorkingFolder(const QString& dir) : m_previous(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    Q_DISABLE_COPY_MOVE(WorkingFolder)

private:
    QString m_previous;
};

} // namespace drenolit::test
