#include "distance.h"

#include "locator.h"
#include "number_text.h"

#include <cmath>
#include <vector>

namespace geo {
namespace {

// The program's constants are singles; the arithmetic below uses them as they are.
constexpr float PI = 3.1415927f;                                  // single nearest to pi, 0x40490FDB
constexpr float RAD = static_cast<float>(static_cast<double>(PI) / 180.0); // degrees to radians
constexpr float R = 6366.2f; // earth radius in km, 0x45C6F19A: one degree of arc is 111.1 km

// Grid indices of a folded, valid locator: subsquare columns eastward from 180° W and rows northward
// from 90° S, 18 * 10 * 24 = 4320 of each.
struct GridIndex {
    int column;
    int row;
};
constexpr int kGridSize = 4320;

GridIndex IndexOf(const std::string& Loc)
{
    return {(Loc[0] - 'A') * 240 + (Loc[2] - '0') * 24 + (Loc[4] - 'a'),
            (Loc[1] - 'A') * 240 + (Loc[3] - '0') * 24 + (Loc[5] - 'a')};
}

// Sine and cosine of the centre latitude of every subsquare row, computed once from the same single-
// precision centres that LocatorCentre gives, so the values are those a direct computation would give.
struct SinCos {
    double sine, cosine;
};

const SinCos& RowLatitude(int row)
{
    static const std::vector<SinCos> rows = [] {
        std::vector<SinCos> table(kGridSize);
        std::string loc = "AA00aa";
        for (int row = 0; row < kGridSize; ++row) {
            loc[1] = static_cast<char>('A' + row / 240);
            loc[3] = static_cast<char>('0' + row / 24 % 10);
            loc[5] = static_cast<char>('a' + row % 24);
            const double phi = LocatorCentre(loc).latitude * static_cast<double>(RAD);
            table[static_cast<std::size_t>(row)] = {std::sin(phi), std::cos(phi)};
        }
        return table;
    }();
    return rows[static_cast<std::size_t>(row)];
}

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
Path GreatCircle(Position home, SinCos homeLatitude, Position target, SinCos targetLatitude, bool oppositeMeridians)
{
    const double s1 = homeLatitude.sine, c1 = homeLatitude.cosine;
    const double s2 = targetLatitude.sine, c2 = targetLatitude.cosine;
    // West-positive longitudes: positive when the target lies east of home.
    const double deltaLambda = (home.longitude - static_cast<double>(target.longitude)) * RAD;
    const double sinLambda = oppositeMeridians ? 0.0 : std::sin(deltaLambda);
    const double cosLambda = oppositeMeridians ? -1.0 : std::cos(deltaLambda);

    const double east = sinLambda * c2;                   // sinD * sinA: > 0 when the target is east
    const double north = c1 * s2 - s1 * c2 * cosLambda;   // sinD * cosA: > 0 when the path starts north
    const double cosD = s1 * s2 + c1 * c2 * cosLambda;
    const double D = std::atan2(std::sqrt(east * east + north * north), cosD);

    // Quadrants as the map has always turned them: an angle 0 to 90 from the north-south line, then
    // mirrored to the west and to the south.
    double A = north == 0 ? 90.0 : std::atan(std::fabs(east) / std::fabs(north)) / RAD;
    if (east < 0)
        A = -A;
    if (north < 0)
        A = 180 - A;
    if (A < 0)
        A += 360;
    if (A >= 360)
        A -= 360;
    return {R * D, A};
}

} // namespace

void CalcDistance(LocatorState& state)
{
    // WorkLocator is completed first; a home that fails then leaves it completed but unused.
    PadLocator(state.WorkLocator);

    LocatorState::DecodedHome& home = state.decodedHome;
    if (home.madeFrom != state.HomeLocator) {
        home.madeFrom = state.HomeLocator;
        home.folded = state.HomeLocator;
        PadLocator(home.folded);
        home.usable = CheckLocator(home.folded);
        if (home.usable) {
            home.centre = LocatorCentre(home.folded);
            const SinCos& latitude = RowLatitude(IndexOf(home.folded).row);
            home.sinLatitude = latitude.sine;
            home.cosLatitude = latitude.cosine;
        }
    }
    if (!home.usable) {
        state.DistanceText = "-1";
        return;
    }
    if (!PadTarget(state.WorkLocator) || !CheckLocator(state.WorkLocator)) {
        state.DistanceText = "-1";
        return;
    }

    const Position to = LocatorCentre(state.WorkLocator);

    // Coinciding and antipodal subsquares have no direction: azimuth 0. They are told apart on the grid,
    // exactly; their single-precision centres are a few decimetres off true antipodes near the equator.
    const GridIndex i = IndexOf(home.folded), j = IndexOf(state.WorkLocator);
    const bool oppositeMeridians = std::abs(i.column - j.column) == kGridSize / 2;
    Path path{0.0, 0.0};
    if (i.column == j.column && i.row == j.row)
        path = {0.0, 0.0};
    else if (oppositeMeridians && i.row + j.row == kGridSize - 1)
        path = {static_cast<double>(R) * PI, 0.0};
    else
        path = GreatCircle(home.centre, {home.sinLatitude, home.cosLatitude}, to, RowLatitude(j.row),
                           oppositeMeridians);

    // Rounded to the nearest tenth of a kilometre, half up, then the tenths are dropped. Distance and
    // azimuth are never negative, so truncation toward zero is Int.
    const auto tenths = static_cast<long long>(path.distance * 10 + 0.5);
    SignedIntegerText(tenths / 10, state.DistanceText);
    SignedNumberText(to.longitude, state.LongitudeText);
    SignedNumberText(to.latitude, state.LatitudeText);
    SignedIntegerText(static_cast<long long>(path.azimuth), state.AzimuthText);
}

void CalcHomePos(LocatorState& state, std::string_view homeFieldText)
{
    if (homeFieldText.size() < 4)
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
