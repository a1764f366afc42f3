// drenolit-batch: the calculation of the input form for every line of a CSV file, without windows.

#include "batch/BatchRun.h"
#include "store/NumberText.h"
#include "store/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("drenolit-batch"));
    drenolit::number::useCNumbersInProcess();

    QFile in;
    QFile out;
    QFile errFile;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly) ||
        !errFile.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return drenolit::batch::Failed;
    QTextStream err(&errFile);
    err.setEncoding(QStringConverter::Utf8);

    const auto parsed = drenolit::batch::parseArguments(QCoreApplication::arguments().mid(1));
    if (const QString* usage = std::get_if<QString>(&parsed)) {
        err << "drenolit-batch: " << *usage << "\nСправка: drenolit-batch --help" << Qt::endl;
        return drenolit::batch::Failed;
    }
    const auto& options = std::get<drenolit::batch::Options>(parsed);
    if (options.version) {
        QTextStream(&out) << "drenolit-batch " << drenolit::versionText() << Qt::endl;
        return drenolit::batch::AllCalculated;
    }
    if (options.help) {
        QTextStream(&out) << drenolit::batch::helpText() << Qt::flush;
        return drenolit::batch::AllCalculated;
    }
    const drenolit::batch::Console console{&in, &out, &err, isatty(fileno(stderr)) != 0};
    return drenolit::batch::run(options, console);
}
