#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace drenolit::test {

// One run of the drenolit-batch executable, as a script runs it.
struct BatchRun final
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs drenolit-batch with the arguments in the folder, feeding `input` to its standard input.
BatchRun runBatch(const QStringList& arguments, const QString& workingFolder, const QByteArray& input = {});

// Writes a file; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace drenolit::test
