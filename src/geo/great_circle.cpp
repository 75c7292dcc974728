#include "geo/great_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geo {
namespace {

constexpr double Degree = std::numbers::pi / 180;

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(const Vector3& v) { return std::sqrt(dot(v, v)); }

// The unit vectors pointing east and north at a place; at a pole they follow the place's longitude.
Vector3 eastAt(LatLon p) { return {-std::sin(p.longitude * Degree), std::cos(p.longitude * Degree), 0}; }
Vector3 northAt(LatLon p)
{
    const double phi = p.latitude * Degree, lambda = p.longitude * Degree;
    return {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
}

// Initial bearing from a to b in degrees, 0 when it is undefined (same place or antipodes).
double bearing(LatLon a, LatLon b)
{
    const Vector3 target = unitVector(b);
    const double east = dot(target, eastAt(a));
    const double north = dot(target, northAt(a));
    if (std::hypot(east, north) < 1e-12)
        return 0;
    return std::atan2(east, north) / Degree;
}

} // namespace

Vector3 unitVector(LatLon place)
{
    const double phi = place.latitude * Degree, lambda = place.longitude * Degree;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

LatLon placeOf(const Vector3& v)
{
    return {std::atan2(v.z, std::hypot(v.x, v.y)) / Degree, std::atan2(v.y, v.x) / Degree};
}

double centralAngle(LatLon a, LatLon b)
{
    const Vector3 u = unitVector(a), v = unitVector(b);
    return std::atan2(length(cross(u, v)), dot(u, v)) / Degree;
}

LatLon destinationPoint(LatLon start, double azimuth, double angle)
{
    const double theta = azimuth * Degree, c = angle * Degree;
    const Vector3 p = unitVector(start), e = eastAt(start), n = northAt(start);
    const double along = std::sin(c);
    const Vector3 direction{e.x * std::sin(theta) + n.x * std::cos(theta),
                            e.y * std::sin(theta) + n.y * std::cos(theta),
                            e.z * std::sin(theta) + n.z * std::cos(theta)};
    return placeOf({p.x * std::cos(c) + direction.x * along, p.y * std::cos(c) + direction.y * along,
                    p.z * std::cos(c) + direction.z * along});
}

std::vector<LatLon> greatCirclePoints(LatLon from, LatLon to, bool longWay, double stepDegrees)
{
    const double shortAngle = centralAngle(from, to);
    const double start = bearing(from, to);
    const double azimuth = longWay ? start + 180 : start;
    const double angle = longWay ? 360 - shortAngle : shortAngle;
    const int steps = std::max(1, static_cast<int>(std::ceil(angle / std::max(stepDegrees, 1e-3))));
    std::vector<LatLon> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        points.push_back(destinationPoint(from, azimuth, angle * i / steps));
    // The last point is the target itself, not its rounding along the way.
    if (shortAngle > 1e-9 && shortAngle < 180 - 1e-9)
        points.back() = to;
    return points;
}

std::vector<LatLon> circlePoints(LatLon centre, double radius, int points)
{
    std::vector<LatLon> ring;
    const int count = std::max(points, 3);
    ring.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        ring.push_back(destinationPoint(centre, 360.0 * (i % count) / count, radius));
    return ring;
}

std::vector<std::vector<LatLon>> splitAtAntimeridian(const std::vector<LatLon>& line)
{
    std::vector<std::vector<LatLon>> pieces;
    if (line.empty())
        return pieces;
    pieces.emplace_back();
    pieces.back().push_back(line.front());
    for (std::size_t i = 1; i < line.size(); ++i) {
        const LatLon a = line[i - 1], b = line[i];
        const double step = b.longitude - a.longitude;
        if (std::abs(step) > 180) {
            // The shorter way from a to b crosses 180°: find the latitude there along the straight map
            // line between them (the points are close together, so this is the curve's crossing).
            const double edge = step < 0 ? 180.0 : -180.0; // the edge a runs into
            const double bUnwrapped = b.longitude + (step < 0 ? 360.0 : -360.0);
            const double t = (edge - a.longitude) / (bUnwrapped - a.longitude);
            const double latitude = a.latitude + t * (b.latitude - a.latitude);
            pieces.back().push_back({latitude, edge});
            pieces.emplace_back();
            pieces.back().push_back({latitude, -edge});
        }
        pieces.back().push_back(b);
    }
    return pieces;
}

} // namespace geo
