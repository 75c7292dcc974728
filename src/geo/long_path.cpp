#include "geo/long_path.h"

#include <numbers>

namespace geo {

double EarthCircumferenceKm()
{
    // The radius CalcDistance uses, as its single-precision constant holds it.
    constexpr double RadiusKm = static_cast<double>(6366.2f);
    return 2 * std::numbers::pi * RadiusKm;
}

LongPath LongPathFrom(long long shortKilometres, int shortAzimuth)
{
    LongPath path;
    path.kilometres = static_cast<long long>(EarthCircumferenceKm() - static_cast<double>(shortKilometres));
    path.azimuth = ((shortAzimuth % 360) + 360 + 180) % 360;
    return path;
}

} // namespace geo
