#pragma once

#include "map/map_frame.h"

#include <QImage>
#include <QRectF>
#include <QSize>

// The built-in world map drawn from the program's lines (data/worldlines.bin) at any size and device
// pixel ratio: sea, land, coastlines, country borders, the field grid on whole pixels and the field
// names, in the colours and proportions of the built-in picture (data/worldmap.png, 794 x 407).
namespace worldmappainter {

// The built-in picture's size in pixels: the world map's natural size.
constexpr int Width = 794;
constexpr int Height = 407;

// The whole world in frame units (MapFrame's world frame).
inline QRectF wholeWorld()
{
    return {MapFrame::WorldLeft, MapFrame::WorldTop, MapFrame::WorldWidth, MapFrame::WorldHeight};
}

// The part `area` (frame units) of the world map drawn `size` logical pixels large for a screen of
// `devicePixelRatio`: the picture has size x ratio pixels and that ratio as its device pixel ratio, and
// lines, grid and names keep their logical widths and sizes.
QImage draw(QSize size, qreal devicePixelRatio, const QRectF& area = wholeWorld());

// The whole world map at its natural size for a screen of `devicePixelRatio`: `builtIn` (the shipped
// picture) at a ratio of 1, drawn from the lines at any other. The drawing is kept for the next call.
QImage naturalSize(qreal devicePixelRatio, const QImage& builtIn);

// The part `view` of the world map, given in the natural picture's pixels (794 x 407 for the world),
// `size` logical pixels large at `devicePixelRatio`: `builtIn` itself for the whole map at its natural
// size and a ratio of 1, drawn from the lines otherwise.
QImage view(const QImage& builtIn, const QRectF& view, QSize size, qreal devicePixelRatio);

} // namespace worldmappainter
