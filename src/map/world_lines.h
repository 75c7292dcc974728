#pragma once

#include "geo/great_circle.h"

#include <QByteArray>

#include <optional>
#include <vector>

// The world's land, coastlines and country borders the azimuthal map is drawn from: Natural Earth
// 1:110m, written by tools/worldmap/make_vectors.mjs into data/worldlines.bin (its format is described
// there) and built into the program.
struct WorldLines {
    using Line = std::vector<geo::LatLon>;
    std::vector<Line> land;       // closed rings, cut at 180°, to fill with the odd-even rule on a plate carrée
    std::vector<Line> coastlines; // open lines on the sphere
    std::vector<Line> borders;    // open lines on the sphere
};

// Reads the line file; none when the bytes are not a whole, valid one.
std::optional<WorldLines> parseWorldLines(const QByteArray& bytes);
