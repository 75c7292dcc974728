#pragma once

// Where the sun stands: the sub-solar point, the sun's elevation anywhere, sunrise and sunset. The map's
// greyline is drawn from these.
//
// The algorithm is NOAA's solar calculator, which uses the low-precision solar coordinates of Jean Meeus,
// "Astronomical Algorithms" (chapter 25): the sun's apparent longitude from its mean longitude, mean
// anomaly and the equation of the centre, with nutation and aberration in one term, and the equation of
// time from the same quantities. Over 1950 to 2050 it places the sub-solar point within about 0.01° in
// latitude and 0.05° in longitude (UTC is taken for the dynamical time; the 30 to 70 s between them move
// the sun less than 0.3' in longitude). Longitudes here are positive to the EAST.
namespace geo {

// Unix time: seconds since 1970-01-01 00:00:00 UTC, leap seconds not counted.
using UnixSeconds = double;

struct SunPosition {
    double declination = 0;       // degrees north of the celestial equator: the sub-solar latitude
    double equationOfTime = 0;    // minutes: apparent minus mean solar time
    double subsolarLatitude = 0;  // degrees, north-positive
    double subsolarLongitude = 0; // degrees, EAST-positive, -180 up to but not including 180
};

SunPosition sunAt(UnixSeconds utc);

// The sun's geometric elevation above the horizon at a place, in degrees (-90 to 90, no refraction).
double sunElevation(const SunPosition& sun, double latitude, double longitudeEast);

// The sun's centre stands this many degrees below the horizon at sunrise and sunset (refraction 34' and
// the sun's radius 16'), and 6° below at the end of civil twilight.
constexpr double SunriseElevation = -0.833;
constexpr double CivilTwilightElevation = -6.0;

// Sunrise and sunset of one UTC date at a place, in minutes after 00:00 UTC of that date (they may lie
// before 0 or after 1440 far from Greenwich). The events are those around the place's solar noon of the
// date; each is computed with the sun's position at the event itself.
struct SunEvents {
    enum class Kind { RiseAndSet, PolarDay, PolarNight };
    Kind kind = Kind::RiseAndSet;
    double sunrise = 0; // minutes UTC
    double sunset = 0;  // minutes UTC
};
SunEvents sunriseSunset(int year, int month, int day, double latitude, double longitudeEast);

// Unix time of 00:00 UTC of a Gregorian date.
UnixSeconds utcMidnight(int year, int month, int day);

} // namespace geo
