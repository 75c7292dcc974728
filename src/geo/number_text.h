#pragma once

#include <string>
#include <string_view>

// Number texts of the locator read-outs. Two forms exist:
//  - the display number, shown to the user in the converter: the single value with at most seven
//    significant digits, trailing zeros dropped, a 0 before the separator when the magnitude is below 1,
//    and the locale's decimal separator (the caller passes it);
//  - the signed number text, the form of the distance routine's results: a minus sign or one leading
//    blank, at most seven significant digits, a point as separator, no 0 before the point.
// Both are always in plain notation: 0.0208333 stays 0.0208333, never 2.08333E-02.
namespace geo {

// Display number of a single value: "72.70834", "0.9791667", "50.0625", "0"; the sign is written
// only for negative values ("-4.958333"); negative zero is written "0".
std::string DisplayNumber(float value, char decimalSeparator = '.');

// Signed number text of a single value: " 5823", "-4.958333", " .9791667"; negative zero is " 0".
std::string SignedNumberText(float value);

// Signed number text of a whole number, all digits written (the distance in kilometres, the azimuth
// in degrees): " 19995", "-1".
std::string SignedIntegerText(long long value);

// Reads a signed number text back: leading blanks, an optional minus sign, digits with an optional
// point (a 0 before the point may be missing); whatever follows the number is ignored. A text that
// does not start with a number gives 0.
// The same three texts written into an existing string, reusing its capacity (the mouse read-out
// rewrites its texts at every pointer move).
void DisplayNumber(float value, std::string& out, char decimalSeparator = '.');
void SignedNumberText(float value, std::string& out);
void SignedIntegerText(long long value, std::string& out);

// Replaces out by the length characters at text, reusing out's capacity. Inline: the read-out calls it
// four times a pointer move, and a text usually keeps its length from one move to the next.
inline void AssignShortText(std::string& out, const char* text, std::size_t length)
{
    if (out.size() != length)
        out.resize(length);
    char* target = out.data();
    for (std::size_t i = 0; i < length; ++i)
        target[i] = text[i];
}

double ParseSignedNumber(std::string_view text);

} // namespace geo
