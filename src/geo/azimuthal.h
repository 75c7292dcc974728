#pragma once

#include "geo/great_circle.h"

#include <optional>

// The azimuthal equidistant projection centred on one place (the map's home): every place lies on the
// straight line from the centre along its initial bearing, at its great-circle distance. Map coordinates
// are kilometres on the sphere the program's distances use (radius 6366.2 km), east and north of the
// centre; the whole earth fills the disc of radius pi * 6366.2 km = 20000.2 km, whose rim is the antipode.
namespace geo {

// Radius of the sphere CalcDistance measures on, in kilometres.
double earthRadiusKm();

class AzimuthalEquidistant {
public:
    struct Point {
        double east = 0;  // km
        double north = 0; // km
    };

    explicit AzimuthalEquidistant(LatLon centre);

    LatLon centre() const { return m_centre; }
    // The disc's radius in kilometres: half the circumference.
    static double rimKm();

    // Map position of a place. The antipode itself has every bearing; it is put at the rim due south.
    Point forward(LatLon place) const;
    // The place at a map position; none outside the disc (beyond the rim by more than a metre).
    std::optional<LatLon> inverse(Point point) const;
    // The same for a unit vector, for drawing that works on vectors (the greyline); none outside.
    std::optional<Vector3> inverseVector(Point point) const;

private:
    LatLon m_centre;
    Vector3 m_c, m_east, m_north; // the centre and the directions east and north there
};

} // namespace geo
