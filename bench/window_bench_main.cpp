#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Benchmark entry for the windows and printed outputs: a widget application on the offscreen
// platform unless another is asked for, the windows' places kept in a folder of the run's own
// rather than in the user's settings.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
