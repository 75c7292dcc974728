/*
 * Converts places to flat map kilometres and back by splitting a unit vector into parts along
 * three perpendicular directions: the centre, and east and north there. The constructor fixes
 * these directions, forward() reads distance and bearing from the dot products, and
 * inverseVector() rebuilds the vector that inverse() turns into a place. Both ways scale by the
 * same radius, so they undo each other.
 */
#include "geo/azimuthal.h"

#include "geo/long_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geo {
namespace {

constexpr double Degree = std::numbers::pi / 180;

double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

double earthRadiusKm() { return EarthCircumferenceKm() / (2 * std::numbers::pi); }

double AzimuthalEquidistant::rimKm() { return EarthCircumferenceKm() / 2; }

AzimuthalEquidistant::AzimuthalEquidistant(LatLon centre) : m_centre(centre), m_c(unitVector(centre))
{
    const double phi = centre.latitude * Degree, lambda = centre.longitude * Degree;
    // At a pole the longitude still fixes both directions, so they never degenerate.
    m_east = {-std::sin(lambda), std::cos(lambda), 0};
    m_north = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
}

AzimuthalEquidistant::Point AzimuthalEquidistant::forward(LatLon place) const
{
    const Vector3 p = unitVector(place);
    const double east = dot(p, m_east), north = dot(p, m_north);
    const double sideways = std::hypot(east, north);
    // sideways is sin c and the dot product cos c; atan2 stays precise near the centre and the
    // antipode, where acos would not. A place 90° due east gives c = pi/2 and the point (10000.1,
    // 0).
    const double c = std::atan2(sideways, dot(p, m_c)); // radians from the centre
    const double rho = c * earthRadiusKm();
    // No direction is left to divide by; c is then close to 0 or to pi, so 1 separates centre from
    // antipode.
    if (sideways < 1e-15)
        return c > 1 ? Point{0, -rho} : Point{0, 0};
    return {rho * east / sideways, rho * north / sideways};
}

std::optional<Vector3> AzimuthalEquidistant::inverseVector(Point point) const
{
    const double rho = std::hypot(point.east, point.north);
    if (rho > rimKm() + 1e-3)
        return std::nullopt;
    // Points within the metre of tolerance are pulled back to the rim, keeping c from passing pi
    // and coming back on the other side.
    const double c = std::min(rho, rimKm()) / earthRadiusKm();
    const double sinC = std::sin(c), cosC = std::cos(c);
    // At the centre sinC is 0, so the bearing has no effect; north merely avoids 0/0.
    const double sinTheta = rho > 0 ? point.east / rho : 0;
    const double cosTheta = rho > 0 ? point.north / rho : 1;
    const double a = sinC * sinTheta, b = sinC * cosTheta;
    // The squares of cosC, a and b sum to 1, so the result needs no normalising.
    return Vector3{m_c.x * cosC + m_east.x * a + m_north.x * b, m_c.y * cosC + m_east.y * a + m_north.y * b,
                   m_c.z * cosC + m_east.z * a + m_north.z * b};
}

std::optional<LatLon> AzimuthalEquidistant::inverse(Point point) const
{
    const std::optional<Vector3> v = inverseVector(point);
    if (!v)
        return std::nullopt;
    return placeOf(*v);
}

} // namespace geo
