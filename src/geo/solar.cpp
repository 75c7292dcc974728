#include "geo/solar.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace geo {
namespace {

constexpr double Degree = std::numbers::pi / 180;

double sinDeg(double degrees) { return std::sin(degrees * Degree); }
double cosDeg(double degrees) { return std::cos(degrees * Degree); }

// Angle brought into [-180, 180).
double wrap180(double degrees)
{
    const double wrapped = std::fmod(degrees + 180, 360);
    return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

// Days from 1970-01-01 to a Gregorian date (proleptic; any year).
long long daysFromCivil(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int monthFromMarch = month > 2 ? month - 3 : month + 9;
    const int dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

// Minutes after 00:00 UTC when the sun passes the meridian of a place, with the equation of time of `sun`.
double solarNoon(const SunPosition& sun, double longitudeEast) { return 720 - 4 * longitudeEast - sun.equationOfTime; }

// Hour angle (degrees) at which the sun's centre stands at `elevation`; < 0 when it never sinks that low
// (polar day), > 180 when it never rises that high (polar night).
double hourAngleAt(const SunPosition& sun, double latitude, double elevation)
{
    const double cosH =
        (sinDeg(elevation) - sinDeg(latitude) * sinDeg(sun.declination)) / (cosDeg(latitude) * cosDeg(sun.declination));
    if (cosH > 1)
        return 181;
    if (cosH < -1)
        return -1;
    return std::acos(cosH) / Degree;
}

} // namespace

SunPosition sunAt(UnixSeconds utc)
{
    const double julianDay = utc / 86400.0 + 2440587.5;
    const double t = (julianDay - 2451545.0) / 36525.0; // Julian centuries since J2000.0

    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - t * 0.0001537);
    const double eccentricity = 0.016708634 - t * (0.000042037 + t * 0.0000001267);
    const double centre = sinDeg(meanAnomaly) * (1.914602 - t * (0.004817 + t * 0.000014)) +
                          sinDeg(2 * meanAnomaly) * (0.019993 - t * 0.000101) + sinDeg(3 * meanAnomaly) * 0.000289;
    const double trueLongitude = meanLongitude + centre;
    const double omega = 125.04 - 1934.136 * t; // the moon's ascending node: nutation
    const double apparentLongitude = trueLongitude - 0.00569 - 0.00478 * sinDeg(omega);
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = meanObliquity + 0.00256 * cosDeg(omega);

    SunPosition sun;
    sun.declination = std::asin(sinDeg(obliquity) * sinDeg(apparentLongitude)) / Degree;

    const double y = std::pow(std::tan(obliquity * Degree / 2), 2);
    const double l0 = meanLongitude * Degree;
    const double m = meanAnomaly * Degree;
    const double e = eccentricity;
    const double equation = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                            0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    sun.equationOfTime = 4 * equation / Degree;

    // The sun stands over the meridian where apparent solar time is noon.
    const double minutesOfDay = std::fmod(utc / 60.0, 1440.0);
    sun.subsolarLatitude = sun.declination;
    sun.subsolarLongitude = wrap180(-(minutesOfDay + sun.equationOfTime - 720) / 4);
    return sun;
}

double sunElevation(const SunPosition& sun, double latitude, double longitudeEast)
{
    const double hourAngle = longitudeEast - sun.subsolarLongitude;
    const double sinElevation =
        sinDeg(latitude) * sinDeg(sun.declination) + cosDeg(latitude) * cosDeg(sun.declination) * cosDeg(hourAngle);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, sinElevation))) / Degree;
}

UnixSeconds utcMidnight(int year, int month, int day)
{
    return static_cast<double>(daysFromCivil(year, month, day)) * 86400.0;
}

SunEvents sunriseSunset(int year, int month, int day, double latitude, double longitudeEast)
{
    const UnixSeconds midnight = utcMidnight(year, month, day);
    SunEvents events;
    // First with the sun at the place's noon, then twice more with the sun at each event found.
    const SunPosition atNoon = sunAt(midnight + 60 * (720 - 4 * longitudeEast));
    const double noonHourAngle = hourAngleAt(atNoon, latitude, SunriseElevation);
    if (noonHourAngle < 0) {
        events.kind = SunEvents::Kind::PolarDay;
        return events;
    }
    if (noonHourAngle > 180) {
        events.kind = SunEvents::Kind::PolarNight;
        return events;
    }
    for (const int side : {-1, 1}) {
        double minutes = solarNoon(atNoon, longitudeEast) + side * 4 * noonHourAngle;
        for (int pass = 0; pass < 2; ++pass) {
            const SunPosition sun = sunAt(midnight + 60 * minutes);
            // A day on the edge of polar day or night: the event keeps the last hour angle that exists.
            const double hourAngle = std::fmin(180.0, std::fmax(0.0, hourAngleAt(sun, latitude, SunriseElevation)));
            minutes = solarNoon(sun, longitudeEast) + side * 4 * hourAngle;
        }
        (side < 0 ? events.sunrise : events.sunset) = minutes;
    }
    return events;
}

} // namespace geo
