#include "wsjtx/heard_map_layer.h"

#include "map/map_frame.h"
#include "map/map_projection.h"

#include <QPainter>

#include <algorithm>

namespace wsjtx {

namespace {
constexpr double FaintestOpacity = 0.25;
// A strong orange with a dark edge: it reads on the map's sea, land and night side.
const QColor DotColour(255, 110, 0);
const QColor DotEdge(60, 20, 0);
// The dots' size against the picture's: large enough to find on a small map, small on a large one.
constexpr double RadiusPerPixel = 1.0 / 220;
constexpr double SmallestRadius = 3;
} // namespace

double opacityFor(qint64 ageSeconds, int minutes)
{
    const double span = std::max(1, minutes) * 60.0;
    const double age = std::clamp(double(ageSeconds), 0.0, span);
    return 1.0 - (1.0 - FaintestOpacity) * age / span;
}

void drawHeardStations(QImage& picture, const MapFrame& frame, const MapProjection& projection,
                       const QList<HeardStation>& stations, const QDateTime& now, int minutes)
{
    if (stations.isEmpty() || picture.isNull())
        return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::max(SmallestRadius, picture.width() * RadiusPerPixel);
    const QRectF area(picture.rect());
    // The oldest first, so that the newest lie on top.
    for (auto it = stations.crbegin(); it != stations.crend(); ++it) {
        const HeardStation& station = *it;
        if (!station.hasPosition)
            continue;
        const QPointF point = frame.toPixel(projection.toFrame({station.latitude, -station.longitudeWest}));
        if (!area.contains(point))
            continue;
        painter.setOpacity(opacityFor(station.lastHeard.secsTo(now), minutes));
        const double r = station.calledCq ? radius * 1.5 : radius;
        if (station.positionFromGrid) {
            painter.setPen(QPen(DotEdge, 1));
            painter.setBrush(DotColour);
        } else {
            painter.setPen(QPen(DotColour, 2));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(point, r, r);
    }
}

} // namespace wsjtx
