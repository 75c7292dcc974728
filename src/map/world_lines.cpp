/*
 * Turns a binary file of map lines into land, coastlines and borders. After a four-byte tag and a
 * count come the sets, each with its kind and its lines, and each line with its points. The parser
 * pulls the values in file order from a Reader, whose failure flag stays set once the bytes run
 * out. The outcome is whole or nothing: damaged data gives no lines at all.
 */
#include "map/world_lines.h"

#include <cstdint>

namespace {

// Reads little-endian numbers from the bytes, failing once past their end.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_at; }

    std::uint32_t u32()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t(byte()) << shift;
        return value;
    }
    std::uint8_t u8() { return byte(); }
    // A signed count of hundredths of a degree: the bytes 38 FF make FF38, which is -200, or -2.00
    // degrees.
    double coordinate()
    {
        const auto low = std::uint16_t(byte());
        const auto high = std::uint16_t(byte());
        return static_cast<std::int16_t>(std::uint16_t(low | (high << 8))) / 100.0;
    }

private:
    std::uint8_t byte()
    {
        // Past the end each byte reads as 0, so callers must check ok() before they rely on a
        // value.
        if (m_at >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(m_bytes.at(m_at++));
    }

    // Only a reference, so the bytes must outlive the Reader.
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

} // namespace

std::optional<WorldLines> parseWorldLines(const QByteArray& bytes)
{
    if (!bytes.startsWith("KWL1"))
        return std::nullopt;
    Reader reader(bytes);
    for (int i = 0; i < 4; ++i)
        reader.u8();
    WorldLines lines;
    const std::uint32_t sets = reader.u32();
    for (std::uint32_t set = 0; set < sets && reader.ok(); ++set) {
        const std::uint8_t kind = reader.u8();
        std::vector<WorldLines::Line>* target = kind == 1   ? &lines.land
                                                : kind == 2 ? &lines.coastlines
                                                : kind == 3 ? &lines.borders
                                                            : nullptr;
        // A kind read past the end is 0 and is refused here too.
        if (!target)
            return std::nullopt;
        const std::uint32_t count = reader.u32();
        for (std::uint32_t line = 0; line < count && reader.ok(); ++line) {
            const std::uint32_t points = reader.u32();
            // Each point takes four bytes: a count beyond what is left is a damaged file.
            if (qsizetype(points) > reader.left() / 4)
                return std::nullopt;
            WorldLines::Line read;
            read.reserve(points);
            for (std::uint32_t p = 0; p < points; ++p) {
                const double longitude = reader.coordinate();
                const double latitude = reader.coordinate();
                if (longitude < -180 || longitude > 180 || latitude < -90 || latitude > 90)
                    return std::nullopt;
                // The file has longitude first, the point latitude first.
                read.push_back({latitude, longitude});
            }
            target->push_back(std::move(read));
        }
    }
    // Bytes left over after the last set also make the file invalid.
    if (!reader.ok() || !reader.atEnd())
        return std::nullopt;
    return lines;
}
