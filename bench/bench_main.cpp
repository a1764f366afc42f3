#include <QCoreApplication>
#include <benchmark/benchmark.h>

// Benchmark entry with a Qt application object: the SQL driver plugins need one.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
