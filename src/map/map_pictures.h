#pragma once

#include "geo/great_circle.h"

#include <QImage>
#include <QString>

class MapSurface;

// The program's own maps put on the map surface, drawn again for every part and size the surface
// shows and for the screen's pixels.
namespace mappictures {

// The world map; `builtIn` is the shipped picture, shown as it is at its own size on a screen of ratio 1.
void showWorldMap(MapSurface& surface, const QImage& builtIn);
// The azimuthal map centred on `home`; `picture` is its whole picture at its own size and ratio 1.
void showAzimuthalMap(MapSurface& surface, geo::LatLon home, const QString& homeName, const QImage& picture);

} // namespace mappictures
