#include "geo/distance.h"

#include "geo/locator.h"
#include "geo/number_text.h"

#include <cmath>
#include <cstdlib>

namespace geo {
namespace {

// The program's constants are singles; the arithmetic below uses them as they are.
constexpr float PI = 3.1415927f;                                           // single nearest to pi, 0x40490FDB
constexpr float RAD = static_cast<float>(static_cast<double>(PI) / 180.0); // degrees to radians
constexpr float R = 6366.2f; // earth radius in km, 0x45C6F19A: one degree of arc is 111.1 km

// Grid indices of a folded, valid locator: subsquare columns eastward from 180° W and rows northward
// from 90° S, 18 * 10 * 24 = 4320 of each.
struct GridIndex {
    int column;
    int row;
};
constexpr int GridSize = 4320;

GridIndex indexOf(const std::string& Loc)
{
    return {(Loc[0] - 'A') * 240 + (Loc[2] - '0') * 24 + (Loc[4] - 'a'),
            (Loc[1] - 'A') * 240 + (Loc[3] - '0') * 24 + (Loc[5] - 'a')};
}

// Sine and cosine of a latitude.
struct SinCos {
    double sine, cosine;
};

struct Path {
    double distance; // km
    double azimuth;  // degrees, [0, 360)
};

// Central angle and initial azimuth in double precision. In single precision the law of cosines loses the
// angle on short paths (its cosine is within rounding of 1). Here the angle comes from the two components
// of the chord: sinD = |P1 x P2| from the east and north parts of the direction to the target, cosD =
// P1 . P2, D = atan2(sinD, cosD), which holds its precision from millimetres to the antipodes. The same
// two parts give the azimuth, so due north and due south come out exact.
// Locators on opposite meridians (subsquare columns 180° apart) lie on one great circle through a pole;
// their centres, rounded to single, are a few microdegrees off that, so the exact 180° is used and the
// path starts due north or due south as it should.
Path greatCircle(SinCos homeLatitude, SinCos targetLatitude, SinCos longitudeDifference)
{
    const double s1 = homeLatitude.sine, c1 = homeLatitude.cosine;
    const double s2 = targetLatitude.sine, c2 = targetLatitude.cosine;
    const double sinLambda = longitudeDifference.sine;
    const double cosLambda = longitudeDifference.cosine;

    const double east = sinLambda * c2;                 // sinD * sinA: > 0 when the target is east
    const double north = c1 * s2 - s1 * c2 * cosLambda; // sinD * cosA: > 0 when the path starts north
    const double cosD = s1 * s2 + c1 * c2 * cosLambda;
    const double d = std::atan2(std::sqrt(east * east + north * north), cosD);

    // Quadrants as the map has always turned them: an angle 0 to 90 from the north-south line, then
    // mirrored to the west and to the south.
    double a = north == 0 ? 90.0 : std::atan(std::fabs(east) / std::fabs(north)) / RAD;
    if (east < 0)
        a = -a;
    if (north < 0)
        a = 180 - a;
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return {R * d, a};
}

SinCos sinCosOf(double radians) { return {std::sin(radians), std::cos(radians)}; }

} // namespace

std::optional<HomePoint> decodeHome(std::string home)
{
    PadLocator(home);
    if (!CheckLocator(home))
        return std::nullopt;
    HomePoint point;
    point.centre = LocatorCentre(home);
    const GridIndex index = indexOf(home);
    point.column = index.column;
    point.row = index.row;
    const SinCos latitude = sinCosOf(point.centre.latitude * static_cast<double>(RAD));
    point.sinLatitude = latitude.sine;
    point.cosLatitude = latitude.cosine;
    return point;
}

std::optional<Measured> measureFrom(const HomePoint& home, std::string& target)
{
    PadLocator(target);
    if (!PadTarget(target) || !CheckLocator(target))
        return std::nullopt;

    // Coinciding and antipodal subsquares have no direction: azimuth 0. They are told apart on the grid,
    // exactly; their single-precision centres are a few decimetres off true antipodes near the equator.
    const GridIndex i{home.column, home.row};
    const GridIndex j = indexOf(target);
    const Position to = LocatorCentre(target);
    const bool oppositeMeridians = std::abs(i.column - j.column) == GridSize / 2;
    Path path{0.0, 0.0};
    if (i.column == j.column && i.row == j.row)
        path = {0.0, 0.0};
    else if (oppositeMeridians && i.row + j.row == GridSize - 1)
        path = {static_cast<double>(R) * PI, 0.0};
    else
        path = greatCircle({home.sinLatitude, home.cosLatitude}, sinCosOf(to.latitude * static_cast<double>(RAD)),
                           oppositeMeridians
                               ? SinCos{0.0, -1.0}
                               : sinCosOf((home.centre.longitude - static_cast<double>(to.longitude)) * RAD));

    // Rounded to the nearest tenth of a kilometre, half up, then the tenths are dropped. Distance and
    // azimuth are never negative, so truncation toward zero is Int.
    // Half up on purpose, as the distance has always been rounded (not lround's half away from zero).
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto tenths = static_cast<long long>(path.distance * 10 + 0.5);
    return Measured{tenths / 10, static_cast<int>(path.azimuth), to};
}

void CalcDistance(LocatorState& state)
{
    // WorkLocator is completed first; a home that fails then leaves it completed but unused.
    PadLocator(state.WorkLocator);
    const std::optional<HomePoint> home = decodeHome(state.HomeLocator);
    const std::optional<Measured> measured = home ? measureFrom(*home, state.WorkLocator) : std::nullopt;
    if (!measured) {
        state.DistanceText = "-1";
        return;
    }
    SignedIntegerText(measured->kilometres, state.DistanceText);
    SignedNumberText(measured->target.longitude, state.LongitudeText);
    SignedNumberText(measured->target.latitude, state.LatitudeText);
    SignedIntegerText(measured->azimuth, state.AzimuthText);
}

void CalcHomePos(LocatorState& state, std::string_view homeFieldText)
{
    if (!hasLocatorShape(homeFieldText))
        return;
    std::string home(homeFieldText);
    for (char& c : home)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    state.HomeLocator = home;
    state.WorkLocator = home;
    CalcDistance(state);
    // Read back from the texts: the home marker sits where the seven-digit texts say.
    state.HomeLongitude = static_cast<float>(ParseSignedNumber(state.LongitudeText));
    state.HomeLatitude = static_cast<float>(ParseSignedNumber(state.LatitudeText));
}

} // namespace geo
