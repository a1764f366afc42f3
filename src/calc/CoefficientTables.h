#pragma once

#include <array>
#include <optional>

// The two built-in coefficient tables: rain runoff Kq by the 20-minute rain intensity q20,
// and melt-water Kt by the zone of spring runoff.
namespace drenolit::coefficients {

struct KqEntry final
{
    int q20;
    double kq;
};

struct KtEntry final
{
    int zone;
    double kt;
};

inline constexpr std::array<KqEntry, 10> kqByQ20{{
    {20, 0.96},
    {30, 0.91},
    {40, 0.87},
    {50, 0.82},
    {60, 0.78},
    {70, 0.75},
    {80, 0.71},
    {90, 0.68},
    {100, 0.65},
    {120, 0.60},
}};

inline constexpr std::array<KtEntry, 4> ktByZone{{
    {1, 0.47},
    {2, 0.56},
    {3, 0.69},
    {4, 0.77},
}};

// Look-ups by exact value, used by the calculation and by the input form's q20 and zone lists.
// Linear scans from the first entry; a later match overrides an earlier one.
std::optional<int> q20ForKq(double kq);
std::optional<double> kqForQ20(int q20);
std::optional<int> zoneForKt(double kt);
std::optional<double> ktForZone(int zone);

} // namespace drenolit::coefficients
