#pragma once

#include <QImage>
#include <QPolygonF>
#include <QRect>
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

// The ground a fill lies on: `area` (in the picture's pixels) of the colour `inside`, `outside` beyond.
struct Ground {
    QRect area;
    QRgb inside;
    QRgb outside;
};
// The same on a picture painted first with `ground`, row by row as the fill goes (one pass over the
// picture rather than three), the rings filled over the area only.
void fillOddEven(QImage& picture, const std::vector<QPolygonF>& rings, QRgb colour, const Ground& ground);

} // namespace areafill
