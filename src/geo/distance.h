#pragma once

#include "geo/locator.h"

#include <string>
#include <string_view>
#include <vector>

// Great-circle distance and azimuth between locators, on a sphere of radius 6366.2 km, from subsquare
// centre to subsquare centre. Longitudes are positive to the WEST; all results are signed number texts.
namespace geo {

// The map window's locator state: what the distance routines read and write. The map window owns one;
// the mouse read-out and the Calculate command share it. Texts start empty, numbers at 0.
struct LocatorState {
    std::string HomeLocator;   // home, in any typed form; never changed by CalcDistance
    std::string WorkLocator;   // locator to measure to; left completed and folded ("JO20ll")
    std::string DistanceText;  // whole kilometres (" 5823"), or "-1" when a locator is unusable
    std::string LongitudeText; // WorkLocator's centre, degrees WEST-positive (" 73.04166", "-4.958333")
    std::string LatitudeText;  // WorkLocator's centre, degrees north-positive
    std::string AzimuthText;   // from home, whole degrees clockwise from north, " 0" to " 359"
    float HomeLongitude = 0;   // home centre, degrees WEST-positive, set by CalcHomePos
    float HomeLatitude = 0;    // home centre, degrees north-positive, set by CalcHomePos

    // The decoded home, kept so that the mouse read-out does not decode it again at every pointer move.
    // CalcDistance remakes it whenever HomeLocator is not the text it was made from; nothing else uses it.
    struct DecodedHome {
        std::string madeFrom;
        bool usable = false;
        std::string folded;
        Position centre{0, 0};
        int column = 0, row = 0; // subsquare column eastward from 180 W, row northward from 90 S
        double sinLatitude = 0, cosLatitude = 0;
        // The sine and cosine of the longitude difference from home to each of the 4320 subsquare
        // columns, each worked out the first time a target lies in that column.
        struct Turn {
            double sine = 0, cosine = 0;
            bool made = false;
        };
        std::vector<Turn> turns;
    } decodedHome;
};

// Distance and azimuth from HomeLocator to WorkLocator. The home needs at least four characters; the
// target may also be a bare field ("JO" measures to JO55ll). On success all four result texts are
// fresh; when either locator is unusable DistanceText is "-1" and the other three keep their values.
// The distance is rounded to a tenth of a kilometre and then truncated (1409.84 km gives " 1409"); the
// azimuth is truncated to whole degrees; coinciding and antipodal points have azimuth 0.
void CalcDistance(LocatorState& state);

// Home position for the home marker, from the home field's text (at least four characters, else nothing
// happens): HomeLocator and WorkLocator become the upper-cased text, the home is measured against itself,
// and HomeLongitude/HomeLatitude are read back from the result texts (WEST-positive, seven digits). With
// an unusable home the texts, and so the position, are those of the previous successful measurement.
void CalcHomePos(LocatorState& state, std::string_view homeFieldText);

} // namespace geo
