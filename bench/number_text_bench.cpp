/*
 * Times three number routines: writing a double as general text, parsing a comma-decimal string
 * and rounding to 10. The value is nudged after each call, so every call gets a fresh input.
 */
#include "store/NumberText.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GeneralText(benchmark::State& state)
{
    double v = 0.0485260274;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drenolit::number::generalText(v));
        v += 1e-9;
    }
}
BENCHMARK(BM_GeneralText);

void BM_ParseDecimal(benchmark::State& state)
{
    const QString text = QStringLiteral("12345,678");
    for (auto _ : state)
        benchmark::DoNotOptimize(drenolit::number::parseDecimal(text));
}
BENCHMARK(BM_ParseDecimal);

void BM_RoundTo(benchmark::State& state)
{
    double v = 12.345678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drenolit::number::roundTo(v, 10));
        v += 1e-7;
    }
}
BENCHMARK(BM_RoundTo);

} // namespace
