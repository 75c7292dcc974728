#pragma once

// The long path between two places: the other way round the same great circle. The map's status line
// and the entity details both give it beside the short path that CalcDistance measures.
namespace geo {

// Circumference of the sphere CalcDistance measures on, in kilometres: 2 * pi * 6366.2 km, just over 40000 km.
double EarthCircumferenceKm();

struct LongPath {
    long long kilometres = 0; // whole kilometres, truncated like the short path's distance
    int azimuth = 0;          // whole degrees clockwise from north, 0 to 359
};

// The long path from the short path as CalcDistance gives it: whole kilometres and whole degrees.
// Distance = the circumference minus the short path, truncated to whole kilometres, so that the two
// always add up to the circumference's whole kilometres (40000); azimuth = short azimuth + 180, mod 360.
LongPath LongPathFrom(long long shortKilometres, int shortAzimuth);

} // namespace geo
