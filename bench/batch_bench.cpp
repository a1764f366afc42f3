// drenolit-batch on many cases of 17 pollutants each: in-process, and as the executable a script
// starts, with the CPU time and the peak memory of that process for inputs of different lengths
// and numbers of jobs.

#include "batch/BatchRun.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// One run of the executable as a script starts it, and what the system counted for that process
// alone: its CPU time, user and system, of all its jobs, and its largest resident size (read every
// 20 ms: the largest size never shrinks, so a short end is all that can be missed).
struct ChildRun final
{
    bool succeeded = false;
    double userSeconds = 0;
    double systemSeconds = 0;
    double peakMegabytes = 0;
};

ChildRun runBatch(const QStringList& arguments)
{
    std::vector<QByteArray> texts{QByteArrayLiteral(DRENOLIT_BATCH_EXECUTABLE)};
    for (const QString& a : arguments)
        texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (spawned != 0)
        return run;
    // The system's figure of a child's largest resident size starts from its parent's, this
    // benchmark with its inputs: the child's own peak (VmHWM) is read while it runs instead.
    const QString statusFile = QStringLiteral("/proc/%1/status").arg(pid);
    int status = 0;
    rusage usage{};
    qint64 peakKilobytes = 0;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0)
            return run;
        QFile file(statusFile);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("VmHWM:"))
                    peakKilobytes = std::max(peakKilobytes, line.mid(6).trimmed().split(' ').value(0).toLongLong());
            }
        }
        usleep(20000);
    }
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.userSeconds = seconds(usage.ru_utime);
    run.systemSeconds = seconds(usage.ru_stime);
    run.peakMegabytes = static_cast<double>(peakKilobytes) / 1024.0;
    return run;
}

// The executable with the CSV written to a file, with --jobs of the second argument. The counters
// are those of the runs' own processes, averaged over the iterations (peak_rss_MB: the largest):
// cpu_s = user_s + sys_s of all the jobs; on a virtual machine sys_s is mostly the engine's start
// (its library search maps and unmaps the loader's cache hundreds of times). A single case shows
// the start and end that every run pays.
void BM_BatchExecutable(benchmark::State& state)
{
    Files f;
    const QString input = writeInput(f.dir, static_cast<int>(state.range(0)));
    const QString output = f.dir.filePath(QStringLiteral("out.csv"));
    const double loadBefore = loadAverage();
    double user = 0;
    double system = 0;
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run =
            runBatch({QStringLiteral("--database"), f.database.path(), QStringLiteral("--csv"), output,
                      QStringLiteral("--jobs"), QString::number(state.range(1)), QStringLiteral("--quiet"), input});
        if (!run.succeeded)
            state.SkipWithError("drenolit-batch failed");
        user += run.userSeconds;
        system += run.systemSeconds;
        peak = std::max(peak, run.peakMegabytes);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cases"] = static_cast<double>(state.range(0));
    state.counters["jobs"] = static_cast<double>(state.range(1));
    state.counters["user_s"] = user / runs;
    state.counters["sys_s"] = system / runs;
    state.counters["cpu_s"] = (user + system) / runs;
    state.counters["load"] = (loadBefore + loadAverage()) / 2;
    state.counters["peak_rss_MB"] = peak;
    state.counters["output_MB"] = static_cast<double>(QFile(output).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BatchExecutable)
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 4})
    ->Args({100000, 1})
    ->Args({100000, 4})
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
