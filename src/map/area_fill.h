#pragma once

#include <QImage>
#include <QPolygonF>
#include <QRgb>

#include <vector>

// Fills closed rings with one opaque colour under the odd-even rule, antialiased by the exact share of
// each pixel the rings cover: the land of the world map. It gives what QPainter's antialiased fill
// gives (the same coverage levels, blended the same way), in one pass over the picture: QPainter hands
// every few hundred edge pixels to its thread pool, which for a map's coastline costs several times
// the drawing itself.
namespace areafill {

// Fills `rings` (in the picture's own pixels, not its logical ones) with `colour` on `picture`
// (Format_RGB32), but only over the pixels that have the colour `onto`: the rest stays as it is.
void fillOddEven(QImage& picture, const std::vector<QPolygonF>& rings, QRgb colour, QRgb onto);

} // namespace areafill
