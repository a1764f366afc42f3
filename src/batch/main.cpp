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
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // Every case allocates and frees much the same memory. By default each job's heap is grown a
    // little at a time and given back to the system as soon as a case frees it, so that the next
    // case faults its pages in anew: with four jobs that took more time than the calculations.
    // The heaps now grow by 4 MiB and keep that much free memory when they give some back.
    mallopt(M_TOP_PAD, 4 << 20);
#endif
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
