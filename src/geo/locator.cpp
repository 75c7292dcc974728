#include "geo/locator.h"

#include "geo/number_text.h"

#include <cfloat>
#include <cmath>

// The codec's results must not depend on the compiler's floating-point setting: each step below that
// is stored as a single is rounded to single before the next step uses it. That holds only when float
// expressions are evaluated in float (SSE, not x87 extended precision) and when no multiply-add is
// fused (the library is built with -ffp-contract=off).
static_assert(FLT_EVAL_METHOD == 0, "the locator codec needs float arithmetic evaluated in single precision");

namespace geo {
namespace {

// One pair of locator characters: field, square and subsquare, each a step of a different width.
constexpr int FieldLetters = 18;     // A–R: 20° of longitude, 10° of latitude
constexpr int SubsquareLetters = 24; // A–X: 5' of longitude, 2.5' of latitude

unsigned char code(const std::string& text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

} // namespace

std::string World2Maiden(float LongCo, float LatCo)
{
    std::string locator;
    World2Maiden(LongCo, LatCo, locator);
    return locator;
}

void World2Maiden(float LongCo, float LatCo, std::string& out)
{
    // Written this way round so that NaN, too, counts as outside.
    if (!(LongCo >= -180.0f && LongCo <= 180.0f && LatCo >= -90.0f && LatCo <= 90.0f)) {
        out.clear();
        return;
    }

    // Deliberate single-precision rounding after every operation: each line is float arithmetic.
    // Within the ranges above every value is 0 or more, so Int is truncation.
    float x = (180.0f - LongCo) / 20.0f; // fields counted eastward from 180° W
    float y = (LatCo + 90.0f) / 10.0f;   // fields counted northward from 90° S
    const int f1 = static_cast<int>(x);
    const int f2 = static_cast<int>(y);
    x = (x - static_cast<float>(f1)) * 10.0f;
    y = (y - static_cast<float>(f2)) * 10.0f;
    const int s1 = static_cast<int>(x);
    const int s2 = static_cast<int>(y);
    // The subsquare products go into Int unrounded: float difference (exact), product in double.
    const int u1 = static_cast<int>(static_cast<double>(x - static_cast<float>(s1)) * SubsquareLetters);
    const int u2 = static_cast<int>(static_cast<double>(y - static_cast<float>(s2)) * SubsquareLetters);

    // 90° N (and a hair below it after rounding) lands in field row S: no locator. 180° E gives
    // field column S and is returned as it is, as the map read-out has always shown it.
    if (f2 >= FieldLetters) {
        out.clear();
        return;
    }

    const char locator[6] = {static_cast<char>(f1 + 'A'), static_cast<char>(f2 + 'A'), static_cast<char>(s1 + '0'),
                             static_cast<char>(s2 + '0'), static_cast<char>(u1 + 'A'), static_cast<char>(u2 + 'A')};
    AssignShortText(out, locator, 6);
}

WorldTexts Maiden2World(std::string& Loc, char decimalSeparator)
{
    PadLocator(Loc);
    for (char& c : Loc)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (Loc.size() < 6)
        return {};

    // East-positive here, unlike everywhere else: the texts carry the hemisphere letter. The 64.5
    // puts the point in the middle of the subsquare. Double arithmetic, rounded once to single.
    const float longitude = static_cast<float>((code(Loc, 0) - 65) * 20.0 - 180.0 + (code(Loc, 2) - 48) * 2.0 +
                                               (code(Loc, 4) - 64.5) / 12.0);
    const float latitude =
        static_cast<float>((code(Loc, 1) - 65) * 10.0 - 90.0 + (code(Loc, 3) - 48) + (code(Loc, 5) - 64.5) / 24.0);

    WorldTexts texts;
    texts.LongitudeText = DisplayNumber(std::fabs(longitude), decimalSeparator);
    texts.LongitudeText += longitude < 0 ? 'W' : 'E';
    texts.LatitudeText = DisplayNumber(std::fabs(latitude), decimalSeparator);
    texts.LatitudeText += latitude < 0 ? 'S' : 'N';
    return texts;
}

void PadLocator(std::string& Loc)
{
    if (Loc.size() == 4)
        Loc += "LL";
    else if (Loc.size() == 5)
        Loc += 'L';
}

bool PadTarget(std::string& Loc)
{
    switch (Loc.size()) {
    case 6: return true;
    case 2:
    case 3:
        Loc.resize(2);
        Loc += "55ll";
        return true;
    default: return false;
    }
}

bool CheckLocator(std::string& Loc)
{
    // Fold by character code, whatever the character: a digit in a subsquare position becomes some
    // other character and then fails the check below.
    for (std::size_t i : {0u, 1u})
        if (i < Loc.size() && code(Loc, i) >= 97)
            Loc[i] = static_cast<char>(code(Loc, i) - 32);
    for (std::size_t i : {4u, 5u})
        if (i < Loc.size() && code(Loc, i) <= 90)
            Loc[i] = static_cast<char>(code(Loc, i) + 32);

    if (Loc.size() < 6)
        return false;
    const auto in = [&](std::size_t i, char first, int count) {
        const int offset = code(Loc, i) - static_cast<unsigned char>(first);
        return offset >= 0 && offset < count;
    };
    return in(0, 'A', FieldLetters) && in(1, 'A', FieldLetters) && in(2, '0', 10) && in(3, '0', 10) &&
           in(4, 'a', SubsquareLetters) && in(5, 'a', SubsquareLetters);
}

bool isHomeLocator(std::string text)
{
    PadLocator(text);
    return CheckLocator(text);
}

Position LocatorCentre(const std::string& Loc)
{
    const int a = code(Loc, 0) - 'A', b = code(Loc, 2) - '0', c = code(Loc, 4) - 'a';
    const int d = code(Loc, 1) - 'A', e = code(Loc, 3) - '0', f = code(Loc, 5) - 'a';
    // Double arithmetic, rounded once to single: the same point as Maiden2World, sign reversed.
    return {static_cast<float>(180.0 - 20.0 * a - 2.0 * b - c / 12.0 - 1.0 / 24.0),
            static_cast<float>(10.0 * d - 90.0 + e + f / 24.0 + 1.0 / 48.0)};
}

} // namespace geo
