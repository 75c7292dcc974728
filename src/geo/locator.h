#pragma once

#include <cstddef>
#include <string>

// Maidenhead locator codec: position to locator, locator to position, and the completion and check of
// typed locators. Positions are decimal degrees in single precision; latitude is positive to the north
// and every longitude held as a number is positive to the WEST (180 is 180° W, -180 is 180° E). A locator
// stands for the centre of its subsquare, never a corner. Locators are ASCII texts.
namespace geo {

// Position to six-character locator in upper case ("JO20EU"). Longitude west-positive, latitude north.
// Empty text when there is no locator: latitude field beyond R (90° N), or a position outside
// -180…180 / -90…90. Rounds to single precision at every step, so a position on a subsquare edge
// falls where the map read-out has always put it.
std::string World2Maiden(float LongCo, float LatCo);
// The same, written into out (the mouse read-out reuses one text at every pointer move).
void World2Maiden(float LongCo, float LatCo, std::string& out);

// Position texts of a locator, for the converter: magnitude as display number plus hemisphere letter.
struct WorldTexts {
    std::string LongitudeText; // "4.958333E": EAST or WEST by letter, not by sign
    std::string LatitudeText;  // "50.47917N"
};

// Locator (at least four characters) to the position texts of its subsquare centre. Loc is completed
// (PadLocator: JO20 decodes as JO20LL) and upper-cased in place. No character is checked: a text that is
// no locator gives positions off the grid. decimalSeparator is the locale's separator for the numbers.
// A text shorter than four characters cannot be decoded and gives two empty texts.
WorldTexts Maiden2World(std::string& Loc, char decimalSeparator = '.');

// Completes a typed short locator in place: four characters get "LL", five get "L" (the centre of the
// square, or of the sub-row); any other length is left alone.
void PadLocator(std::string& Loc);

// Completes a distance target in place after PadLocator: a bare field of two or three characters becomes
// field + "55ll" (middle of the field; a third character is dropped). Valid for six characters and for the
// completed field; invalid for any other length (the text is then left alone).
bool PadTarget(std::string& Loc);

// Folds a locator in place (field letters upper case, subsquare letters lower case: "JO20lw") and checks
// its first six characters: A–R, A–R, 0–9, 0–9, a–x, a–x. Shorter texts are invalid; characters after the
// sixth are kept and ignored. The folding is blind, by character code, as typed text has always been folded.
bool CheckLocator(std::string& Loc);

// The shape a typed locator is checked for before anything is done with it: at least four characters
// (a square, JO20), and where the caller asks, at most six (a subsquare, JO20AW) and a digit third.
// A template over the text's type, so that boxes check their own text (QString) and the command line
// its own, without a copy.
struct LocatorShape {
    bool atMostSix = false;
    bool digitThird = false;
};
inline constexpr std::size_t ShortestLocator = 4;
inline constexpr std::size_t LongestLocator = 6;
template <class Text> constexpr bool hasLocatorShape(const Text& text, LocatorShape shape = {})
{
    const auto length = static_cast<std::size_t>(text.size());
    if (length < ShortestLocator || (shape.atMostSix && length > LongestLocator))
        return false;
    return !shape.digitThird || (text[2] >= u'0' && text[2] <= u'9');
}

// Whether the distance routine measures from this text as a home: completed (PadLocator) and checked
// (CheckLocator) on a copy.
bool isHomeLocator(std::string text);

// Subsquare centre of a locator that CheckLocator has folded and found valid, in single precision.
struct Position {
    float longitude; // degrees, WEST-positive
    float latitude;  // degrees, north-positive
};
Position LocatorCentre(const std::string& Loc);

} // namespace geo
