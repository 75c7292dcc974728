#pragma once

#include "geo/great_circle.h"
#include "geo/solar.h"
#include "map/map_frame.h"
#include "map/map_projection.h"
#include "map/world_lines.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// What the map window's options draw: the azimuthal map's picture, the greyline over any map, the
// great-circle path. Everything is drawn in the map's frame through its projection, so the same routine
// serves the world map, a calibrated user map and the azimuthal map.
namespace mapdrawings {

// The colours of the built-in world map, which the azimuthal map shares.
inline const QColor Sea(0xa9, 0xcb, 0xe6);
inline const QColor Land(0xec, 0xe3, 0xc4);
inline const QColor Coast(0x6f, 0x8f, 0xa8);
inline const QColor Border(0xa0, 0x8c, 0x6c);
inline const QColor Grid(0x33, 0x50, 0x7a);
inline const QColor Label(0x1d, 0x35, 0x57);

// The program's built-in lines (data/worldlines.bin), read once; empty sets if the resource is missing.
const WorldLines& builtInWorldLines();

// The azimuthal equidistant map centred on `home` (azimuthalmap's size and frame): sea and land,
// coastlines and borders, range rings every 2 500 km with their distances, bearing spokes every 30°
// labelled in degrees, and the rim, which is the antipode. `homeName` names the centre in the corner.
QImage azimuthalPicture(geo::LatLon home, const QString& homeName);
// The part `view` of that map (in its picture's pixels), `size` logical pixels large at `ratio`: the
// picture above for the whole map at its size and a ratio of 1, drawn for the part shown otherwise,
// its lines and labels at their own widths and sizes whatever the zoom.
QImage azimuthalView(geo::LatLon home, const QString& homeName, const QRectF& view, QSize size, qreal ratio);

// Night over a map: the part of the earth where the sun is below the horizon darkened, the civil
// twilight (sun 0.833° to 6° below) half as much, the terminator drawn as a line and the sun over the
// sub-solar point. `frame` is the picture's frame, `projection` the map's.
void drawGreyline(QImage& picture, const MapFrame& frame, const MapProjection& projection, const geo::SunPosition& sun);

// A line through places as lines in frame units: cut where it leaves the map on one side and comes
// back on the other (the 180° meridian of a flat map, the rim of the azimuthal map).
QList<QPolygonF> frameLines(const std::vector<geo::LatLon>& places, const MapProjection& projection);

// The great-circle paths from home to target in frame units: the short path and the long path.
struct PathLines {
    QList<QPolygonF> shortPath;
    QList<QPolygonF> longPath;
};
PathLines greatCirclePaths(geo::LatLon home, geo::LatLon target, const MapProjection& projection);

// Draws lines given in frame units onto a picture with that frame, antialiased, solid or dotted. On a
// flat map each line is also drawn a globe's width (360) to either side, so that a user map across the
// 180° meridian shows its part; whatever lies outside the picture is cut off.
void drawFrameLines(QImage& picture, const MapFrame& frame, const QList<QPolygonF>& lines, const QColor& colour,
                    double widthPixels, bool dotted, bool flat);

} // namespace mapdrawings
