#pragma once

#include "map/map_surface.h"
#include "map/map_window.h"

#include <QMouseEvent>
#include <QTest>

#include <cmath>

// Moves the pointer over the map to a place (east and north positive), as the user would: to the
// picture pixel that holds it under the current map's frame.
inline QPoint pixelOfPlace(const MapSurface* surface, double lonEast, double lat)
{
    const QPointF p = surface->frame().toPixel(QPointF(360.0 + lonEast, 180.0 - lat));
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

inline QPoint widgetPointOf(const MapSurface* surface, QPoint pixel)
{
    return surface->contentsRect().topLeft() + pixel;
}

// A pointer move delivered to the surface (the offscreen screen may be smaller than a big map's window,
// where the test's cursor could not reach every pixel).
inline void pointAtWidget(MapWindow* w, QPointF position)
{
    QMouseEvent move(QEvent::MouseMove, position, w->ui().surface->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w->ui().surface, &move);
}

inline void pointAt(MapWindow* w, QPoint pixel) { pointAtWidget(w, widgetPointOf(w->ui().surface, pixel)); }

// The pointer exactly over the place, inside its pixel.
inline void pointAtPlace(MapWindow* w, double lonEast, double lat)
{
    const QPointF p = w->ui().surface->frame().toPixel(QPointF(360.0 + lonEast, 180.0 - lat));
    pointAtWidget(w, QPointF(w->ui().surface->contentsRect().topLeft()) + p);
}
