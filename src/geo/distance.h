#pragma once

#include "geo/locator.h"

#include <optional>
#include <string>
#include <string_view>

// Great-circle distance and azimuth between locators, on a sphere of radius 6366.2 km, from subsquare
// centre to subsquare centre. Longitudes are positive to the WEST; all results are signed number texts.
namespace geo {

// The map window's locator state as the distance routines read and write it (the names of the Calculate
// command). Texts start empty, numbers at 0.
struct LocatorState {
    std::string HomeLocator;   // home, in any typed form; never changed by CalcDistance
    std::string WorkLocator;   // locator to measure to; left completed and folded ("JO20ll")
    std::string DistanceText;  // whole kilometres (" 5823"), or "-1" when a locator is unusable
    std::string LongitudeText; // WorkLocator's centre, degrees WEST-positive (" 73.04166", "-4.958333")
    std::string LatitudeText;  // WorkLocator's centre, degrees north-positive
    std::string AzimuthText;   // from home, whole degrees clockwise from north, " 0" to " 359"
    float HomeLongitude = 0;   // home centre, degrees WEST-positive, set by CalcHomePos
    float HomeLatitude = 0;    // home centre, degrees north-positive, set by CalcHomePos
};

// A home decoded once for many measurements from it (the mouse read-out measures from the same home at
// every pointer move).
struct HomePoint {
    Position centre{0, 0};
    int column = 0, row = 0; // subsquare column eastward from 180 W, row northward from 90 S
    double sinLatitude = 0, cosLatitude = 0;
};
// The home of a typed text: completed (PadLocator) and checked (CheckLocator) on a copy; none when it is
// no locator (fewer than four characters, or characters off the grid).
std::optional<HomePoint> decodeHome(std::string home);

// One measurement as numbers: the distance rounded to a tenth of a kilometre and then truncated (1409.84
// km gives 1409), the azimuth truncated to whole degrees (coinciding and antipodal points have azimuth
// 0), and the target's subsquare centre.
struct Measured {
    long long kilometres = 0;
    int azimuth = 0;
    Position target{0, 0};
};
// Measures from home to `target`, which is completed (PadLocator, then PadTarget: a bare field "JO"
// measures to JO55ll) and folded in place; none when it is no locator.
std::optional<Measured> measureFrom(const HomePoint& home, std::string& target);

// The texts of one measurement (decodeHome and measureFrom) from HomeLocator to WorkLocator: on success
// all four result texts are fresh (" 1409", " 82", "-24.95833", " 50.47917"); when either locator is
// unusable DistanceText is "-1" and the other three keep their values.
void CalcDistance(LocatorState& state);

// Home position for the home marker, from the home field's text (at least four characters, else nothing
// happens): HomeLocator and WorkLocator become the upper-cased text, the home is measured against itself,
// and HomeLongitude/HomeLatitude are read back from the result texts (WEST-positive, seven digits). With
// an unusable home the texts, and so the position, are those of the previous successful measurement.
void CalcHomePos(LocatorState& state, std::string_view homeFieldText);

} // namespace geo
