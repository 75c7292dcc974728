#pragma once

#include "wsjtx/heard_stations.h"

#include <QDateTime>
#include <QImage>
#include <QList>

class MapFrame;
class MapProjection;

// The heard stations as a layer of the map: each station at the grid it sent (a filled dot) or else
// at its entity's position (a ring), fading as it gets older; CQ callers drawn larger.
namespace wsjtx {

// How strongly a station heard `ageSeconds` ago is drawn when stations are kept `minutes`: 1 when
// new, down to a quarter at the end of that time.
double opacityFor(qint64 ageSeconds, int minutes);

// Draws `stations` on `picture` (the map's picture in `frame`, its places by `projection`).
void drawHeardStations(QImage& picture, const MapFrame& frame, const MapProjection& projection,
                       const QList<HeardStation>& stations, const QDateTime& now, int minutes);

} // namespace wsjtx
