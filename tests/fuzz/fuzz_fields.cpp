// The readers of stored values on any text: numbers and the input field of the settings files.
#include "common/field_parse.h"
#include "fuzz_check.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const double number = fields::leadingNumber(text);
    const auto small = fields::toInt16(text);
    const auto large = fields::toInt32(text);
    // A value that fits 16 bits fits 32 bits, and both are the same rounding of the same number.
    if (small)
        CHECK(large && *large == *small);
    if (large)
        CHECK(std::isfinite(number) && std::fabs(number - *large) <= 0.5);

    // The field is a piece of the line: never longer, and read again it stays what it is unless
    // it holds what the reader treats specially.
    const QString field = fields::inputField(text);
    CHECK(field.size() <= text.size());
    if (!field.contains(u',') && !field.contains(u'"') && !field.startsWith(u' ') && !field.startsWith(u'\t') &&
        !field.endsWith(u' ') && !field.endsWith(u'\t'))
        CHECK(fields::inputField(field) == field);
    return 0;
}
