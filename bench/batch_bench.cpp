// drenolit-batch on many cases of 17 pollutants each: in-process, and as the executable a script
// starts, with the peak memory of that process for inputs of different lengths.

#include "batch/BatchRun.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

using namespace drenolit;

namespace {

// Cases of the machine-building kind (17 pollutants, every group shown), each with its own areas
// and a city of its own among several regions.
QString writeInput(const QTemporaryDir& dir, int cases)
{
    const QString path = dir.filePath(QStringLiteral("cases-%1.csv").arg(cases));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("input file");
    const char* cities[] = {"Новая Ладога", "Москва", "Казань", "Уфа", "Екатеринбург", "Ижевск", "Оренбург"};
    QByteArray text = "case;obj_name;subj_name;S;Spall;Sp;mtv;q;Np;conc\n";
    for (int i = 0; i < cases; ++i) {
        text += QStringLiteral("c%1;Машиностроительное предприятие;%2;%3;%4;%5;%6;1,2;%7;%8\n")
                    .arg(i)
                    .arg(QString::fromUtf8(cities[i % 7]))
                    .arg(10 + i % 50)
                    .arg(5 + i % 5)
                    .arg(2 + i % 3)
                    .arg(100 * (i % 20))
                    .arg(i % 120)
                    .arg(i % 3 == 0   ? QStringLiteral("max")
                         : i % 3 == 1 ? QStringLiteral("med")
                                      : QStringLiteral("min"))
                    .toUtf8();
    }
    file.write(text);
    return path;
}

struct Files final
{
    Files()
    {
        if (!database.isValid() || !dir.isValid())
            throw std::runtime_error("database copy");
    }
    test::TestDatabase database;
    QTemporaryDir dir;
};

void BM_BatchInProcess(benchmark::State& state)
{
    Files f;
    const QString input = writeInput(f.dir, static_cast<int>(state.range(0)));
    QFile in;
    QFile out(QStringLiteral("/dev/null"));
    QFile errFile(QStringLiteral("/dev/null"));
    if (!out.open(QIODevice::WriteOnly) || !errFile.open(QIODevice::WriteOnly))
        throw std::runtime_error("/dev/null");
    QTextStream err(&errFile);
    batch::Options options;
    options.database = f.database.path();
    options.input = input;
    options.quiet = true;
    for (auto _ : state) {
        const int code = batch::run(options, batch::Console{&in, &out, &err, false});
        if (code != batch::AllCalculated)
            state.SkipWithError("a case was refused");
    }
    state.counters["cases"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BatchInProcess)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The machine is shared: the load beside the figures tells how far the wall time can be trusted.
double loadAverage()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

// The executable with the CSV written to a file, with --jobs of the second argument; peak_rss_MB
// is the largest resident size of the runs so far, so a longer input that needs no more memory
// shows the same figure. cpu_s is the process's own time, user and system, of all its jobs.
void BM_BatchExecutable(benchmark::State& state)
{
    Files f;
    const QString input = writeInput(f.dir, static_cast<int>(state.range(0)));
    const QString output = f.dir.filePath(QStringLiteral("out.csv"));
    const double cpuBefore = childCpuSeconds();
    const double loadBefore = loadAverage();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(DRENOLIT_BATCH_EXECUTABLE),
                      {QStringLiteral("--database"), f.database.path(), QStringLiteral("--csv"), output,
                       QStringLiteral("--jobs"), QString::number(state.range(1)), QStringLiteral("--quiet"), input});
        if (!process.waitForFinished(3600000) || process.exitCode() != 0)
            state.SkipWithError("drenolit-batch failed");
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["cases"] = static_cast<double>(state.range(0));
    state.counters["jobs"] = static_cast<double>(state.range(1));
    state.counters["cpu_s"] = (childCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["load"] = (loadBefore + loadAverage()) / 2;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["output_MB"] = static_cast<double>(QFile(output).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BatchExecutable)
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// A million cases: the memory stays that of a short input, with one job and with four.
BENCHMARK(BM_BatchExecutable)
    ->Args({1000000, 1})
    ->Args({1000000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
