#include "geo/distance.h"

#include "geo/locator.h"
#include "geo/number_text.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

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

// A result text kept ready: the longitude and latitude texts of a target can only be those of one of the
// 4320 subsquare columns and rows, so each is written once, by SignedNumberText, and copied thereafter.
struct ReadyText {
    unsigned char length;
    char characters[15]; // at most sign, point, one zero and seven digits (" .02083333")
};

ReadyText makeReadyText(float value)
{
    std::string text;
    SignedNumberText(value, text);
    ReadyText ready{};
    if (text.size() > sizeof ready.characters)
        throw std::logic_error("a subsquare centre's text does not fit its table entry");
    ready.length = static_cast<unsigned char>(text.size());
    std::memcpy(ready.characters, text.data(), text.size());
    return ready;
}

// Every subsquare row: its centre latitude as LocatorCentre gives it, the sine and cosine of that latitude
// and its signed number text. Every subsquare column: its centre longitude and the text. Made once from
// LocatorCentre and SignedNumberText, so each value is the one a direct computation gives.
struct Row {
    double sine, cosine;
    float latitude;
    ReadyText text;
};
struct Column {
    float longitude;
    ReadyText text;
};
struct Grid {
    std::vector<Row> rows;
    std::vector<Column> columns;
};

const Grid& theGrid()
{
    static const Grid Computed = [] {
        Grid g;
        g.rows.resize(GridSize);
        g.columns.resize(GridSize);
        std::string loc = "AA00aa";
        for (int k = 0; k < GridSize; ++k) {
            // Row k and column k together: the latitude comes from characters 2, 4, 6, the longitude from 1, 3, 5.
            loc[0] = loc[1] = static_cast<char>('A' + k / 240);
            loc[2] = loc[3] = static_cast<char>('0' + k / 24 % 10);
            loc[4] = loc[5] = static_cast<char>('a' + k % 24);
            const Position centre = LocatorCentre(loc);
            const double phi = centre.latitude * static_cast<double>(RAD);
            g.rows[static_cast<std::size_t>(k)] = {std::sin(phi), std::cos(phi), centre.latitude,
                                                   makeReadyText(centre.latitude)};
            g.columns[static_cast<std::size_t>(k)] = {centre.longitude, makeReadyText(centre.longitude)};
        }
        return g;
    }();
    return Computed;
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

// The sine and cosine of the longitude difference from home to a target column (west-positive
// longitudes: positive when the target lies east of home), kept for the next target in that column.
SinCos longitudeDifference(LocatorState::DecodedHome& home, const Column& target, std::size_t column)
{
    LocatorState::DecodedHome::Turn& turn = home.turns[column];
    if (!turn.made) {
        const double deltaLambda = (home.centre.longitude - static_cast<double>(target.longitude)) * RAD;
        turn = {std::sin(deltaLambda), std::cos(deltaLambda), true};
    }
    return {turn.sine, turn.cosine};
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
            const GridIndex index = indexOf(home.folded);
            home.column = index.column;
            home.row = index.row;
            const Row& latitude = theGrid().rows[static_cast<std::size_t>(index.row)];
            home.sinLatitude = latitude.sine;
            home.cosLatitude = latitude.cosine;
            home.turns.assign(GridSize, {});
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

    // Coinciding and antipodal subsquares have no direction: azimuth 0. They are told apart on the grid,
    // exactly; their single-precision centres are a few decimetres off true antipodes near the equator.
    const GridIndex i{home.column, home.row};
    const GridIndex j = indexOf(state.WorkLocator);
    const Grid& grid = theGrid();
    const Row& row = grid.rows[static_cast<std::size_t>(j.row)];
    const Column& column = grid.columns[static_cast<std::size_t>(j.column)];
    const bool oppositeMeridians = std::abs(i.column - j.column) == GridSize / 2;
    Path path{0.0, 0.0};
    if (i.column == j.column && i.row == j.row)
        path = {0.0, 0.0};
    else if (oppositeMeridians && i.row + j.row == GridSize - 1)
        path = {static_cast<double>(R) * PI, 0.0};
    else
        path = greatCircle({home.sinLatitude, home.cosLatitude}, {row.sine, row.cosine},
                           oppositeMeridians ? SinCos{0.0, -1.0}
                                             : longitudeDifference(home, column, static_cast<std::size_t>(j.column)));

    // Rounded to the nearest tenth of a kilometre, half up, then the tenths are dropped. Distance and
    // azimuth are never negative, so truncation toward zero is Int.
    // Half up on purpose, as the distance has always been rounded (not lround's half away from zero).
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto tenths = static_cast<long long>(path.distance * 10 + 0.5);
    SignedIntegerText(tenths / 10, state.DistanceText);
    AssignShortText(state.LongitudeText, column.text.characters, column.text.length); // SignedNumberText(to.longitude)
    AssignShortText(state.LatitudeText, row.text.characters, row.text.length);        // SignedNumberText(to.latitude)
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
