/*
 * Helpers for the batch tests. runBatch starts the executable in a given working folder, writes
 * the input to its standard input and closes it, then waits up to two minutes. It returns the exit
 * code, standard output and standard error together. writeFile and readFile move a whole file in
 * one call, and report failure as false or as an empty array.
 */
#include "BatchProcess.h"

#include <QFile>
#include <QProcess>

namespace drenolit::test {

BatchRun runBatch(const QStringList& arguments, const QString& workingFolder, const QByteArray& input)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(DRENOLIT_BATCH_EXECUTABLE), arguments);
    BatchRun run;
    if (!process.waitForStarted()) {
        run.err = process.errorString();
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("drenolit-batch did not finish");
        return run;
    }
    // A crash or kill gives -1 instead of Qt's leftover exit code, so a test expecting 0, 1 or 2
    // fails.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace drenolit::test
