#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Readers for the values kept in the program's settings: decimal numbers as the
// settings store and the settings files hold them, and the comma-separated input
// field of the settings files.
namespace fields {

// Reads the number at the start of text: leading blanks are skipped, an optional
// sign, digits, an optional fraction after '.'; the number ends at the first
// character that cannot continue it. Text without a number gives 0.
double leadingNumber(const QString& text);

// The leading number rounded to a whole number, an exact half to the even
// neighbour. nullopt when the value does not fit the target type.
std::optional<std::int16_t> toInt16(const QString& text);
std::optional<std::int32_t> toInt32(const QString& text);

// One input field: leading blanks dropped; a field that starts with a double quote
// runs to the closing quote and is taken without the quotes; otherwise it ends at
// the first comma or the line end, and trailing blanks are dropped.
QString inputField(const QString& line);

} // namespace fields
