/*
 * Exact-value look-ups in both directions over the built-in Kq and Kt tables, each a full scan
 * that keeps the last match.
 */
#include "calc/CoefficientTables.h"

namespace drenolit::coefficients {

std::optional<int> q20ForKq(double kq)
{
    std::optional<int> found;
    for (const KqEntry& e : kqByQ20) {
        // Doubles are compared exactly: 0.87 finds q20 40, while 0.870001 matches nothing and
        // gives nullopt.
        if (e.kq == kq)
            found = e.q20;
    }
    return found;
}

std::optional<double> kqForQ20(int q20)
{
    std::optional<double> found;
    for (const KqEntry& e : kqByQ20) {
        if (e.q20 == q20)
            found = e.kq;
    }
    return found;
}

std::optional<int> zoneForKt(double kt)
{
    std::optional<int> found;
    for (const KtEntry& e : ktByZone) {
        if (e.kt == kt)
            found = e.zone;
    }
    return found;
}

std::optional<double> ktForZone(int zone)
{
    std::optional<double> found;
    for (const KtEntry& e : ktByZone) {
        if (e.zone == zone)
            found = e.kt;
    }
    return found;
}

} // namespace drenolit::coefficients
