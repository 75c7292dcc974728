#pragma once

#include "geo/great_circle.h"
#include "map/map_frame.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

// Sea and land of the azimuthal map, pixel by pixel: the place of each pixel through the inverse
// projection, looked up in a mask of the land. A full-screen map has two million pixels, so the place
// is worked out exactly only at a lattice of points of blocks of pixels and in between taken as
// quadratic along the picture's rows and columns where a check shows it is within a few thousandths
// of a mask cell of the exact place (everywhere but near the poles and the rim; across the 180°
// meridian too); elsewhere pixel by pixel.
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

// Sea and land for the pixels of one picture of the azimuthal map around `home`: `pixels` is the
// picture's frame in kilometres east and south of home over its own pixels. `exact` works out every
// pixel's place exactly, which the blocks approximate (for checks).
class Land {
public:
    Land(const MapFrame& pixels, geo::LatLon home, QRgb sea, QRgb land, bool exact = false);

    // Sets the pixels of rows `from` to `to` (from a multiple of BandRows) of the picture of `size` pixels
    // at `bits` (RGB32 or ARGB32, `stride` bytes a row) on the disc to sea or land; pixels off the disc
    // are left as they are. Safe to call from several threads for different rows.
    void drawRows(uchar* bits, std::size_t stride, QSize size, int from, int to) const;

private:
    MapFrame m_pixels;
    geo::LatLon m_home;
    QRgb m_sea, m_land;
    bool m_exact;
};

// A picture drawn in bands of rows, each band on one of a few threads (a full-screen map has two million
// pixels): draw(from, to) is called once for each band of BandRows rows (the last may be less) of a picture
// `height` rows high, `width` pixels wide, and returns when all are drawn.
constexpr int BandRows = 16;
void inBands(int height, int width, const std::function<void(int from, int to)>& draw);

// The pixels of `picture` on the disc set to sea or land, the rows shared among threads.
void fill(QImage& picture, const MapFrame& pixels, geo::LatLon home, QRgb sea, QRgb land, bool exact = false);

} // namespace azimuthalland
