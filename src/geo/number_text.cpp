#include "geo/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace geo {
namespace {

// Seven significant digits of a single value's magnitude: digits is a whole number in
// [1000000, 9999999] (or 0 for zero) and exponent the power of ten of its first digit, so that the
// magnitude is about digits * 10^(exponent - 6). Rounding is to nearest, ties to even, on the exact
// binary value, the same as printf's "%.6e".
struct SevenDigits {
    long digits = 0;
    int exponent = 0;
};

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};

SevenDigits sevenSignificantDigits(float value)
{
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0.0)
        return {};

    // Fast path, which covers every coordinate and distance the program writes: a single has at
    // most 24 significant bits and 10^k = 5^k * 2^k with 5^k below 2^28 for k <= 12, so
    // magnitude * 10^k is exact in double and one rounding to a whole number gives the digits.
    if (magnitude >= 1e-6 && magnitude < 1e7) {
        // Power of ten of the first digit, estimated from the binary exponent: floor(e * log10(2)),
        // by 78913 / 2^18, may be one too low, never too high.
        const int binaryExponent = static_cast<int>((std::bit_cast<std::uint32_t>(value) >> 23) & 0xFF) - 127;
        int exponent = (binaryExponent * 78913) >> 18;
        double scaled = magnitude * PowersOfTen[6 - exponent];
        if (scaled >= 1e7) {
            ++exponent;
            scaled = magnitude * PowersOfTen[6 - exponent];
        }
        // To the nearest whole number, ties to even: adding and removing 2^52 leaves no fraction bits.
        constexpr double RoundingShift = 4503599627370496.0;
        double digits = (scaled + RoundingShift) - RoundingShift;
        if (digits >= 1e7) { // 9999999.5 and above round up to the next power of ten
            digits = 1e6;
            ++exponent;
        }
        if (digits >= 1e6)
            return {static_cast<long>(digits), exponent};
    }

    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
    // "d.dddddde+XX"
    long digits = buffer[0] - '0';
    for (int i = 2; i < 8; ++i)
        digits = digits * 10 + (buffer[i] - '0');
    return {digits, std::atoi(buffer + 9)};
}

// Writes the magnitude in plain notation into out and returns the number of characters written.
// leadingZero: whether a magnitude below 1 gets a 0 before the separator.
int writePlain(char* out, const SevenDigits& number, bool leadingZero, char separator)
{
    char digits[7];
    long rest = number.digits;
    for (int i = 6; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    int significant = 7;
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;

    int n = 0;
    if (number.digits == 0) {
        out[n++] = '0';
        return n;
    }
    if (number.exponent >= 0) {
        const int integerDigits = number.exponent + 1;
        for (int i = 0; i < integerDigits; ++i)
            out[n++] = i < significant ? digits[i] : '0';
        if (significant > integerDigits) {
            out[n++] = separator;
            for (int i = integerDigits; i < significant; ++i)
                out[n++] = digits[i];
        }
    } else {
        if (leadingZero)
            out[n++] = '0';
        out[n++] = separator;
        for (int i = -1; i > number.exponent; --i)
            out[n++] = '0';
        for (int i = 0; i < significant; ++i)
            out[n++] = digits[i];
    }
    return n;
}

// Large enough for any single in plain notation: 39 integer digits, or 45 zeros after the
// separator for the smallest subnormal, plus sign, separator and seven digits.
constexpr int BufferSize = 64;

} // namespace

std::string DisplayNumber(float value, char decimalSeparator)
{
    std::string text;
    DisplayNumber(value, text, decimalSeparator);
    return text;
}

void DisplayNumber(float value, std::string& out, char decimalSeparator)
{
    char buffer[BufferSize];
    const SevenDigits number = sevenSignificantDigits(value);
    int n = 0;
    if (value < 0 && number.digits != 0)
        buffer[n++] = '-';
    n += writePlain(buffer + n, number, true, decimalSeparator);
    AssignShortText(out, buffer, static_cast<std::size_t>(n));
}

std::string SignedNumberText(float value)
{
    std::string text;
    SignedNumberText(value, text);
    return text;
}

void SignedNumberText(float value, std::string& out)
{
    char buffer[BufferSize];
    const SevenDigits number = sevenSignificantDigits(value);
    buffer[0] = value < 0 && number.digits != 0 ? '-' : ' ';
    const int n = 1 + writePlain(buffer + 1, number, false, '.');
    AssignShortText(out, buffer, static_cast<std::size_t>(n));
}

std::string SignedIntegerText(long long value)
{
    std::string text;
    SignedIntegerText(value, text);
    return text;
}

void SignedIntegerText(long long value, std::string& out)
{
    char buffer[24];
    buffer[0] = value < 0 ? '-' : ' ';
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const auto result = std::to_chars(buffer + 1, buffer + sizeof buffer, magnitude);
    AssignShortText(out, buffer, static_cast<std::size_t>(result.ptr - buffer));
}

double ParseSignedNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // from_chars itself accepts a minus sign, "inf" and "nan"; only digits and a point may start here.
    const auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (!(isDigit(i) || (i < text.size() && text[i] == '.' && isDigit(i + 1))))
        return 0.0;
    double value = 0.0;
    std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
    return negative ? -value : value;
}

} // namespace geo
