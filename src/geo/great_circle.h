#pragma once

#include <vector>

// Paths on the sphere for the map's drawings: the great circle between two places (the short way or the
// long way round), circles around a point (the greyline's terminator and twilight edges), and the cutting
// of such lines where they cross the map's 180° meridian. Longitudes here are positive to the EAST.
namespace geo {

struct LatLon {
    double latitude = 0;  // degrees, north-positive
    double longitude = 0; // degrees, EAST-positive
};

// A place as a unit vector: x toward 0° E on the equator, y toward 90° E, z toward the north pole.
struct Vector3 {
    double x = 0, y = 0, z = 0;
};
Vector3 unitVector(LatLon place);
LatLon placeOf(const Vector3& v); // longitude in [-180, 180]

// The angle between two places seen from the earth's centre, in degrees (0 to 180).
double centralAngle(LatLon a, LatLon b);

// The place reached from `start` going `angle` degrees of arc along the initial bearing `azimuth`
// (degrees clockwise from north). From a pole, bearing b leads along the meridian whose longitude is
// the start's longitude + 180 - b at the north pole, + b at the south pole.
LatLon destinationPoint(LatLon start, double azimuth, double angle);

// Points along the great circle from `from` to `to`, at most `stepDegrees` of arc apart, both ends
// included. The long way round leaves `from` on the opposite bearing and passes the antipodes of both.
// Coinciding or antipodal places have no single great circle: the path then leaves due north, as the
// program's azimuth does for them.
std::vector<LatLon> greatCirclePoints(LatLon from, LatLon to, bool longWay, double stepDegrees);

// The circle of places `radius` degrees of arc from `centre`, as a closed ring of `points` + 1 points.
std::vector<LatLon> circlePoints(LatLon centre, double radius, int points);

// A line as it is drawn on a map from 180° W to 180° E: cut into pieces wherever it crosses the 180°
// meridian, each piece ending (and the next starting) exactly on the meridian, at -180 or 180.
std::vector<std::vector<LatLon>> splitAtAntimeridian(const std::vector<LatLon>& line);

} // namespace geo
