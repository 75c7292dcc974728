#include "rotator/azimuth_range.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Slack = 0.01; // degrees: a range's ends as rotctld prints them (two decimals)
constexpr double FullTurn = 360.0;

QString signedDegrees(double value)
{
    const long long whole = std::llround(value);
    // U+2212 MINUS SIGN, as the program writes a negative azimuth.
    return whole < 0 ? QChar(0x2212) + QString::number(-whole) : QString::number(whole);
}
} // namespace

bool AzimuthRange::contains(double position) const
{
    return position >= minimum - Slack && position <= maximum + Slack;
}

QString AzimuthRange::text() const { return signedDegrees(minimum) + QChar(0x2026) + signedDegrees(maximum); }

bool AzimuthRange::isPlausible() const
{
    return std::isfinite(minimum) && std::isfinite(maximum) && maximum - minimum >= 1.0 &&
           maximum - minimum <= 2 * FullTurn;
}

namespace azimuth {

double normalised(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double folded = std::fmod(degrees, FullTurn);
    if (folded < 0)
        folded += FullTurn;
    return folded >= FullTurn ? 0.0 : folded;
}

std::optional<double> positionFor(double bearing, double current, const AzimuthRange& range)
{
    if (!std::isfinite(bearing) || !std::isfinite(current) || !range.isPlausible())
        return std::nullopt;
    const double base = normalised(bearing);
    std::optional<double> best;
    // Every turn of the bearing that could lie within the range (a range is at most two turns wide).
    const auto first = static_cast<long long>(std::floor((range.minimum - Slack - base) / FullTurn));
    const auto last = static_cast<long long>(std::ceil((range.maximum + Slack - base) / FullTurn));
    for (long long turn = first; turn <= last; ++turn) {
        const double candidate = base + static_cast<double>(turn) * FullTurn;
        if (!range.contains(candidate))
            continue;
        // Within the range's slack a candidate is set to the range's end, which the rotator accepts.
        const double position = std::clamp(candidate, range.minimum, range.maximum);
        if (!best || std::abs(position - current) < std::abs(*best - current) - 1e-9)
            best = position;
    }
    return best;
}

QString degreesText(double bearing)
{
    const long long whole = std::llround(normalised(bearing)) % 360;
    return QString::number(whole) + QChar(0x00B0);
}

} // namespace azimuth
