#pragma once

#include "geo/great_circle.h"
#include "map/map_frame.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

// Sea and land of the azimuthal map, pixel by pixel: the place of each pixel through the inverse
// projection, looked up in a mask of the land. A full-screen map has two million pixels, so the place
// is worked out exactly only at the corners of blocks of pixels and in between taken as bilinear in
// the picture where a check shows it is within a few thousandths of a mask cell of the exact place
// (everywhere except near the poles, the antimeridian's wrap is handled, and the rim); the blocks are
// shared among threads.
namespace azimuthalland {

// The land as a plate carrée of Width x Height cells (0.125° each), one bit a cell, from the program's
// built-in land polygons.
class LandMask {
public:
    static constexpr int Width = 2880;
    static constexpr int Height = 1440;

    // Made once, on first use.
    static const LandMask& builtIn();

    bool land(int column, int row) const
    {
        const auto cell = static_cast<std::size_t>(row) * Width + static_cast<std::size_t>(column);
        return ((m_bits[cell >> 6] >> (cell & 63)) & 1) != 0;
    }

private:
    std::vector<std::uint64_t> m_bits;
};

// The pixels of `picture` (RGB32 or ARGB32) on the disc of the azimuthal map around `home` set to `sea`
// or `land`; `pixels` is the picture's frame in kilometres east and south of home over its own pixels.
// Pixels off the disc are left as they are.
void fill(QImage& picture, const MapFrame& pixels, geo::LatLon home, QRgb sea, QRgb land);

// The same, each pixel's place worked out exactly: what fill() approximates, for checks.
void fillExactly(QImage& picture, const MapFrame& pixels, geo::LatLon home, QRgb sea, QRgb land);

} // namespace azimuthalland
