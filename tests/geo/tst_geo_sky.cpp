// The sun's position, sunrise and sunset, great-circle paths and the azimuthal equidistant projection.
#include "geo/azimuthal.h"
#include "geo/great_circle.h"
#include "geo/solar.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

using namespace geo;

namespace {

// The rows pass texts ending in Z, which Qt::ISODate reads as UTC. Without the Z the same text
// would be taken as local time, and the expected positions would shift with the time zone of the
// machine. The result is whole seconds since 1970.
double utcOf(const char* isoText)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(isoText), Qt::ISODate);
    return static_cast<double>(time.toSecsSinceEpoch());
}

// Difference of two longitudes, -180 to 180.
double longitudeDifference(double a, double b) { return std::remainder(a - b, 360.0); }

} // namespace

// Each slot checks one routine of the sky geometry, and no state is carried from one test to the
// next. QtTest runs a slot once for each row that its _data partner adds. The helpers also check
// one another: destinationPoint supplies places for the elevation and projection tests, and
// centralAngle measures how far a result lies from the expected place without regard to how its
// longitude is written.
class TestGeoSky : public QObject {
    Q_OBJECT
private slots:
    void subsolarPoint_data();
    void subsolarPoint();
    void sunriseAndSunset_data();
    void sunriseAndSunset();
    void elevationOfTheSun();
    void placeReached_data();
    void placeReached();
    void pathAlongTheGreatCircle_data();
    void pathAlongTheGreatCircle();
    void cutAtTheDateLine();
    void circleAroundAPlace();
    void azimuthalKnownPoints_data();
    void azimuthalKnownPoints();
    void azimuthalRoundTrip_data();
    void azimuthalRoundTrip();
    void azimuthalOutsideRim();
};

// Reference values: the instants of the equinoxes and solstices are the US Naval Observatory's
// ("Earth's Seasons"); every sub-solar point is the apparent place of the sun of date from the
// astronomy-engine library 2.1.19 (VSOP87, nutation and aberration), whose sunrise and sunset times
// for London agree with the published almanac ones (2024-06-21: 04:43 and 21:21 BST).
void TestGeoSky::subsolarPoint_data()
{
    // The column names and types must match the QFETCH lines of the test. The rows write 0.0
    // rather than 0 because an int streamed into a double column is rejected when the test runs.
    QTest::addColumn<QByteArray>("utc");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    // A clock-regular sun would stand at 15 * (12 - 7.583) = 66.25° east at 07:35. The expected
    // 68.110° is 1.86° further east, so the real sun runs about 7.4 minutes late on this date.
    QTest::newRow("USNO March equinox 2000: on the equator") << QByteArray("2000-03-20T07:35:00Z") << 0.0 << 68.110;
    QTest::newRow("USNO June solstice 2000") << QByteArray("2000-06-21T01:48:00Z") << 23.437 << 153.432;
    QTest::newRow("USNO December solstice 2021") << QByteArray("2021-12-21T15:59:00Z") << -23.438 << -60.193;
    QTest::newRow("1955-07-01 noon, astronomy-engine") << QByteArray("1955-07-01T12:00:00Z") << 23.148 << 0.898;
    // The sun moves 1° west in four minutes, so -4.106° at noon UTC means it passed Greenwich
    // 4.106 * 4 = 16.4 minutes earlier.
    QTest::newRow("1987-11-03 noon: equation of time near +16 min")
        << QByteArray("1987-11-03T12:00:00Z") << -14.983 << -4.106;
    // The opposite sign to the November row: 3.549° east at noon means the sun still needs 14.2
    // minutes to reach Greenwich. A swapped sign in the equation of time fails both rows.
    QTest::newRow("2024-02-11 noon: equation of time near -14 min")
        << QByteArray("2024-02-11T12:00:00Z") << -14.097 << 3.549;
    QTest::newRow("2049-09-15 18:30, astronomy-engine") << QByteArray("2049-09-15T18:30:00Z") << 2.635 << -98.758;
}

void TestGeoSky::subsolarPoint()
{
    QFETCH(QByteArray, utc);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    const SunPosition sun = sunAt(utcOf(utc.constData()));
    QVERIFY2(std::abs(sun.subsolarLatitude - latitude) < 0.02, qPrintable(QString::number(sun.subsolarLatitude)));
    // The difference is taken round the circle, so 179.99 and -179.99 count as 0.02° apart. The
    // allowed 0.05° is 12 seconds of the sun's motion.
    QVERIFY2(std::abs(longitudeDifference(sun.subsolarLongitude, longitude)) < 0.05,
             qPrintable(QString::number(sun.subsolarLongitude)));
    QCOMPARE(sun.declination, sun.subsolarLatitude);
    // The range is half open: the date line has to be reported as -180, not as 180.
    QVERIFY(sun.subsolarLongitude >= -180 && sun.subsolarLongitude < 180);
}

// Minutes after 00:00 UTC of the date; astronomy-engine 2.1.19 (standard refraction, upper limb).
void TestGeoSky::sunriseAndSunset_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // The enum travels as an int, so it needs no registration as a Qt metatype; the test converts
    // its result in the same way before comparing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("sunrise");
    QTest::addColumn<double>("sunset");

    const int riseAndSet = int(SunEvents::Kind::RiseAndSet);
    QTest::newRow("London midsummer 2024: 03:43 and 20:21 UTC")
        << 2024 << 6 << 21 << 51.5074 << -0.1278 << riseAndSet << 223.24 << 1221.60;
    QTest::newRow("London midwinter 2024: 08:04 and 15:54 UTC")
        << 2024 << 12 << 21 << 51.5074 << -0.1278 << riseAndSet << 483.96 << 953.65;
    QTest::newRow("Brussels equinox 1975") << 1975 << 3 << 20 << 50.85 << 4.35 << riseAndSet << 347.04 << 1074.50;
    QTest::newRow("New York 2000-01-01") << 2000 << 1 << 1 << 40.7128 << -74.006 << riseAndSet << 740.03 << 1298.92;
    // Minutes may be negative: -312.72 is 1440 - 312.72 = 1127.28 minutes into 2022-12-31, about
    // 18:47 UTC. The sunrise therefore belongs to the same local day as the sunset that follows
    // it.
    QTest::newRow("Sydney 2023-01-01: sunrise the evening before in UTC")
        << 2023 << 1 << 1 << -33.8688 << 151.2093 << riseAndSet << -312.72 << 549.35;
    // The day lasts 1389.43 - 662.96 = 726.47 minutes although this is the equinox at the equator.
    // The surplus over 720 comes from refraction and from timing the upper limb instead of the
    // centre.
    QTest::newRow("Quito on the equator 2010-09-23")
        << 2010 << 9 << 23 << -0.1807 << -78.4678 << riseAndSet << 662.96 << 1389.43;
    // Minutes may also pass 1440: 1902.59 - 1440 = 462.59, about 07:42 UTC on 22 June.
    QTest::newRow("Anchorage 2050-06-21: sunset the next UTC day")
        << 2050 << 6 << 21 << 61.2181 << -149.9003 << riseAndSet << 740.56 << 1902.59;
    // In the polar rows the two zeros only fill the columns; the test returns before it would
    // compare them.
    QTest::newRow("Tromso midsummer: midnight sun")
        << 2024 << 6 << 21 << 69.6492 << 18.9553 << int(SunEvents::Kind::PolarDay) << 0.0 << 0.0;
    QTest::newRow("Tromso midwinter: polar night")
        << 2024 << 12 << 21 << 69.6492 << 18.9553 << int(SunEvents::Kind::PolarNight) << 0.0 << 0.0;
}

void TestGeoSky::sunriseAndSunset()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, kind);
    QFETCH(double, sunrise);
    QFETCH(double, sunset);

    const SunEvents events = sunriseSunset(year, month, day, latitude, longitude);
    QCOMPARE(int(events.kind), kind);
    // The times have a meaning only when the sun both rises and sets, so for a polar day or night
    // the kind is the whole result.
    if (events.kind != SunEvents::Kind::RiseAndSet)
        return;
    QVERIFY2(std::abs(events.sunrise - sunrise) < 1.0, qPrintable(QString::number(events.sunrise)));
    QVERIFY2(std::abs(events.sunset - sunset) < 1.0, qPrintable(QString::number(events.sunset)));
    // At the computed moments the sun's centre stands where sunrise and sunset are defined.
    for (const double minutes : {events.sunrise, events.sunset}) {
        // Negative minutes and minutes beyond 1440 need no special case here, since adding them to
        // midnight lands on the neighbouring day.
        const SunPosition sun = sunAt(utcMidnight(year, month, day) + 60 * minutes);
        // This ties sunriseSunset to sunAt and sunElevation. The sun climbs at most 0.25° a
        // minute, so 0.01° is a stricter check of their agreement than the one minute allowed
        // against the reference times.
        QVERIFY(std::abs(sunElevation(sun, latitude, longitude) - SunriseElevation) < 0.01);
    }
}

void TestGeoSky::elevationOfTheSun()
{
    const SunPosition sun = sunAt(utcOf("2000-06-21T01:48:00Z"));
    // Overhead at the sub-solar point, at the horizon 90° away, straight below at the antipode.
    QVERIFY(std::abs(sunElevation(sun, sun.subsolarLatitude, sun.subsolarLongitude) - 90) < 1e-6);
    const LatLon subsolar{sun.subsolarLatitude, sun.subsolarLongitude};
    // The elevation is 90° minus the angular distance from the sub-solar point, so a place 90°
    // away has the sun at 0° whatever the bearing; 37 is just one direction.
    const LatLon onTerminator = destinationPoint(subsolar, 37, 90);
    QVERIFY(std::abs(sunElevation(sun, onTerminator.latitude, onTerminator.longitude)) < 1e-6);
    // The longitude passed here is about 153.4 + 180 = 333.4, so sunElevation has to accept values
    // outside -180 to 180.
    QVERIFY(std::abs(sunElevation(sun, -sun.subsolarLatitude, sun.subsolarLongitude + 180) + 90) < 1e-6);
    // Midsummer: the sun never sets at the north pole and never rises at the south pole.
    QVERIFY(sunElevation(sun, 90, 0) > 23);
    // At a pole the elevation equals the declination, or its negative in the south: about 23.44°
    // and -23.44° at this solstice, whatever the longitude.
    QVERIFY(sunElevation(sun, -90, 0) < -23);
}

void TestGeoSky::placeReached_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("toLatitude");
    QTest::addColumn<double>("toLongitude");

    QTest::newRow("along the equator eastward") << 0.0 << 0.0 << 90.0 << 45.0 << 0.0 << 45.0;
    // 50 + 60 = 110° is 20° beyond the pole, which gives latitude 70 on the opposite meridian, 5 -
    // 180 = -175.
    QTest::newRow("due north over the pole") << 50.0 << 5.0 << 0.0 << 60.0 << 70.0 << -175.0;
    // At a pole the bearing has meaning only together with the longitude given. The pole is
    // treated as the limit of places on that meridian, so facing east from longitude 0 leads down
    // the 90° meridian. The south pole row expects the same.
    QTest::newRow("from the north pole, bearing 90") << 90.0 << 0.0 << 90.0 << 90.0 << 0.0 << 90.0;
    QTest::newRow("from the south pole, bearing 90") << -90.0 << 0.0 << 90.0 << 90.0 << 0.0 << 90.0;
    // Due east 5000 km from JO20's centre on the program's sphere (radius 6366.2 km as a single: 6366.2001953125).
    QTest::newRow("JO20 due east 5000 km")
        << 50.5 << 5.0 << 90.0 << 5000 / earthRadiusKm() * 180 / M_PI << 33.06712051466897 << 62.54043297611814;
}

void TestGeoSky::placeReached()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, azimuth);
    QFETCH(double, angle);
    QFETCH(double, toLatitude);
    QFETCH(double, toLongitude);

    const LatLon to = destinationPoint({latitude, longitude}, azimuth, angle);
    // 1e-9 degrees is about a tenth of a millimetre on the ground, so this checks the formula and
    // leaves room only for rounding.
    QVERIFY2(std::abs(to.latitude - toLatitude) < 1e-9, qPrintable(QString::number(to.latitude, 'f', 12)));
    QVERIFY2(std::abs(longitudeDifference(to.longitude, toLongitude)) < 1e-9,
             qPrintable(QString::number(to.longitude, 'f', 12)));
}

void TestGeoSky::pathAlongTheGreatCircle_data()
{
    QTest::addColumn<double>("fromLatitude");
    QTest::addColumn<double>("fromLongitude");
    QTest::addColumn<double>("toLatitude");
    QTest::addColumn<double>("toLongitude");
    QTest::addColumn<bool>("longWay");

    QTest::newRow("Brussels to New York, short") << 50.5 << 5.0 << 41.5 << -73.0 << false;
    QTest::newRow("Brussels to New York, long") << 50.5 << 5.0 << 41.5 << -73.0 << true;
    QTest::newRow("across the date line") << 35.7 << 139.7 << 37.8 << -122.4 << false;
    // Identical ends fix no direction, and the short angle is 0, so the long way must be a full
    // circle of 360 - 0 degrees that returns to its start.
    QTest::newRow("one place: the whole way round") << 10.0 << 10.0 << 10.0 << 10.0 << true;
}

void TestGeoSky::pathAlongTheGreatCircle()
{
    QFETCH(double, fromLatitude);
    QFETCH(double, fromLongitude);
    QFETCH(double, toLatitude);
    QFETCH(double, toLongitude);
    QFETCH(bool, longWay);

    const LatLon from{fromLatitude, fromLongitude}, to{toLatitude, toLongitude};
    const double step = 2.0;
    const std::vector<LatLon> path = greatCirclePoints(from, to, longWay, step);
    QVERIFY(path.size() >= 2);
    QVERIFY(centralAngle(path.front(), from) < 1e-9);
    QVERIFY(centralAngle(path.back(), to) < 1e-9);
    // Even steps, no longer than asked, adding up to the way round that was asked for.
    double total = 0;
    // Checking the ends alone would not tell the short way from the long one, as both share them.
    // The sum of the pieces does: it must equal the short angle, or 360 minus it.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double piece = centralAngle(path[i - 1], path[i]);
        QVERIFY(piece <= step + 1e-9);
        total += piece;
    }
    const double shortAngle = centralAngle(from, to);
    QVERIFY(std::abs(total - (longWay ? 360 - shortAngle : shortAngle)) < 1e-6);
    // Every point lies on the one great circle: the plane through from, to and the centre.
    if (shortAngle > 1) {
        const Vector3 a = unitVector(from), b = unitVector(to);
        // The cross product is perpendicular to the plane of the path, so a point lies on the
        // great circle when its dot product with n is zero. For coinciding ends n would be the
        // zero vector and the check would pass for any point, hence the condition above.
        const Vector3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        for (const LatLon& p : path) {
            const Vector3 v = unitVector(p);
            QVERIFY(std::abs(v.x * n.x + v.y * n.y + v.z * n.z) < 1e-9);
        }
    }
}

void TestGeoSky::cutAtTheDateLine()
{
    // Tokyo to San Francisco crosses 180° once: two pieces meeting on the meridian.
    const std::vector<LatLon> path = greatCirclePoints({35.7, 139.7}, {37.8, -122.4}, false, 1.0);
    const auto pieces = splitAtAntimeridian(path);
    QCOMPARE(pieces.size(), std::size_t(2));
    // The crossing point is stored twice, as 180 at the end of one piece and as -180 at the start
    // of the next, so each piece can be drawn to its own edge of the map.
    QCOMPARE(pieces[0].back().longitude, 180.0);
    QCOMPARE(pieces[1].front().longitude, -180.0);
    QCOMPARE(pieces[0].back().latitude, pieces[1].front().latitude);
    // The great circle bulges north of both ends, at 35.7° and 37.8°. A straight line between them
    // on a latitude and longitude grid would cross near 36.6° and fail here.
    QVERIFY(pieces[0].back().latitude > 45 && pieces[0].back().latitude < 50);
    // The two extra points are the two copies of the crossing; no point of the path may be lost or
    // repeated.
    QCOMPARE(pieces[0].size() + pieces[1].size(), path.size() + 2);
    // A line that stays on the map is one piece, as it was.
    const std::vector<LatLon> europe = greatCirclePoints({50.5, 5.0}, {41.5, 12.0}, false, 1.0);
    const auto whole = splitAtAntimeridian(europe);
    QCOMPARE(whole.size(), std::size_t(1));
    QCOMPARE(whole[0].size(), europe.size());
    // An empty path gives no pieces at all, rather than one empty piece.
    QVERIFY(splitAtAntimeridian({}).empty());
}

void TestGeoSky::circleAroundAPlace()
{
    const LatLon centre{23.4, -60.0};
    const std::vector<LatLon> ring = circlePoints(centre, 96.0, 180);
    // 180 steps need 181 points because the first place is repeated to close the ring. With a
    // radius of 96° the ring runs round the north pole: its northernmost reach from 23.4° is
    // 119.4°, which is latitude 60.6 on the far side.
    QCOMPARE(ring.size(), std::size_t(181));
    QVERIFY(centralAngle(ring.front(), ring.back()) < 1e-9);
    for (const LatLon& p : ring)
        QVERIFY(std::abs(centralAngle(centre, p) - 96.0) < 1e-9);
}

void TestGeoSky::azimuthalKnownPoints_data()
{
    QTest::addColumn<double>("centreLatitude");
    QTest::addColumn<double>("centreLongitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");

    const double rim = AzimuthalEquidistant::rimKm();
    QTest::newRow("JO20: the centre") << 50.5 << 5.0 << 50.5 << 5.0 << 0.0 << 0.0;
    QTest::newRow("JO20: due east at 5000 km")
        << 50.5 << 5.0 << 33.06712051466897 << 62.54043297611814 << 5000.0 << 0.0;
    // The pole is 90 - 50.5 = 39.5° away, and the map has rim / 180 kilometres to each degree.
    QTest::newRow("JO20: the north pole straight up") << 50.5 << 5.0 << 90.0 << 0.0 << 0.0 << 39.5 * rim / 180;
    // Each direction from the centre leads to the antipode after half a circle, so forward has to
    // settle on one point of the rim. This row fixes it as due south.
    QTest::newRow("JO20: the antipode at the rim, due south") << 50.5 << 5.0 << -50.5 << -175.0 << 0.0 << -rim;
    QTest::newRow("equator: a quarter round to the east") << 0.0 << 0.0 << 0.0 << 90.0 << rim / 2 << 0.0;
    // With a pole as centre, the centre's longitude decides which way the map is turned: that
    // meridian points down from the north pole and up from the south pole.
    QTest::newRow("north pole: Greenwich on the equator below") << 90.0 << 0.0 << 0.0 << 0.0 << 0.0 << -rim / 2;
    QTest::newRow("north pole: 90° E to the right") << 90.0 << 0.0 << 0.0 << 90.0 << rim / 2 << 0.0;
    QTest::newRow("south pole: Greenwich above") << -90.0 << 0.0 << 0.0 << 0.0 << 0.0 << rim / 2;
}

void TestGeoSky::azimuthalKnownPoints()
{
    QFETCH(double, centreLatitude);
    QFETCH(double, centreLongitude);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, east);
    QFETCH(double, north);

    const AzimuthalEquidistant map({centreLatitude, centreLongitude});
    const AzimuthalEquidistant::Point point = map.forward({latitude, longitude});
    QVERIFY2(std::abs(point.east - east) < 1e-6 && std::abs(point.north - north) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(point.east, 0, 'f', 9).arg(point.north, 0, 'f', 9)));
    // The inverse gets the expected plane coordinates, not forward's result, so an error shared by
    // both directions cannot cancel out.
    const std::optional<LatLon> back = map.inverse({east, north});
    QVERIFY(back.has_value());
    // The angle between the places is compared because longitude is arbitrary at a pole and may
    // differ by 360° elsewhere.
    QVERIFY(centralAngle(*back, {latitude, longitude}) < 1e-9);
}

void TestGeoSky::azimuthalRoundTrip_data()
{
    QTest::addColumn<double>("centreLatitude");
    QTest::addColumn<double>("centreLongitude");

    QTest::newRow("JO20") << 50.5 << 5.0;
    QTest::newRow("north pole") << 90.0 << 0.0;
    QTest::newRow("south pole") << -90.0 << 45.0;
    QTest::newRow("on the date line") << -20.0 << 180.0;
    // The cosine of the latitude is only about 0.00002 here, which shows up formulas that divide
    // by it or lose digits.
    QTest::newRow("near a pole") << 89.999 << -100.0;
}

void TestGeoSky::azimuthalRoundTrip()
{
    QFETCH(double, centreLatitude);
    QFETCH(double, centreLongitude);

    const AzimuthalEquidistant map({centreLatitude, centreLongitude});
    const LatLon antipode{-centreLatitude, centreLongitude + 180};
    // The steps are exact in binary, so the loops do not drift: 25 latitudes up to 84.5 and 38
    // longitudes up to 172, the same places for each centre.
    for (double latitude = -89.5; latitude < 90; latitude += 7.25) {
        for (double longitude = -179.5; longitude < 180; longitude += 9.5) {
            const LatLon place{latitude, longitude};
            if (centralAngle(place, antipode) < 1e-6)
                continue; // the antipode is the whole rim
            const AzimuthalEquidistant::Point point = map.forward(place);
            // The distance from the centre is the great-circle distance.
            const double expected = centralAngle(map.centre(), place) * M_PI / 180 * earthRadiusKm();
            QVERIFY(std::abs(std::hypot(point.east, point.north) - expected) < 1e-6);
            const std::optional<LatLon> back = map.inverse(point);
            QVERIFY(back.has_value());
            QVERIFY2(centralAngle(*back, place) < 1e-9,
                     qPrintable(QStringLiteral("%1 %2").arg(latitude).arg(longitude)));
        }
    }
    // Near the antipode: 10 km from it lies 10 km inside the rim.
    const LatLon nearAntipode = destinationPoint(antipode, 30, 10 / earthRadiusKm() * 180 / M_PI);
    const AzimuthalEquidistant::Point point = map.forward(nearAntipode);
    QVERIFY(std::abs(std::hypot(point.east, point.north) - (AzimuthalEquidistant::rimKm() - 10)) < 1e-6);
    // Here the map stretches distances along the rim about 2000 times, as a circle of 10 km radius
    // is drawn with a radius near 19,990 km. The place must still come back within about a
    // centimetre.
    QVERIFY(centralAngle(*map.inverse(point), nearAntipode) < 1e-7);
}

void TestGeoSky::azimuthalOutsideRim()
{
    const AzimuthalEquidistant map({50.5, 5.0});
    const double rim = AzimuthalEquidistant::rimKm();
    QVERIFY(!map.inverse({rim + 1, 0}).has_value());
    // Each coordinate alone is within the limit, but the point lies 1.41 times the rim distance
    // from the centre. The check therefore has to use the distance, not a bounding square.
    QVERIFY(!map.inverse({rim, rim}).has_value());
    // Every point of the rim is the antipode.
    for (const double angle : {0.0, 1.0, 2.5, 4.0}) {
        // The angle is in radians, clockwise from north. Rounding in the sine and cosine can leave
        // the point a hair beyond the rim, and inverse must still return a place for it.
        const std::optional<LatLon> onRim = map.inverse({rim * std::sin(angle), rim * std::cos(angle)});
        QVERIFY(onRim.has_value());
        QVERIFY(centralAngle(*onRim, {-50.5, -175.0}) < 1e-6);
    }
}

// No application object is created; these tests need only arithmetic and date parsing, no event
// loop or display.
QTEST_APPLESS_MAIN(TestGeoSky)
#include "tst_geo_sky.moc"
