#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Which part of a map's picture the map surface shows, and how large. Unzoomed the whole picture is
// fitted into the surface: pixel for pixel where the surface has the picture's own size, smaller where
// the surface is smaller, larger where it is larger. Zoomed, part of it fills the surface. Positions on
// the picture are in its natural (logical) pixels, positions on the surface in the surface's pixels.
class MapViewport {
public:
    // The most a map is enlarged beyond the whole map fitted into the surface.
    static constexpr double MaxZoom = 64;

    // A new picture of `natural` pixels, shown whole.
    void setPicture(QSizeF natural);
    // The surface's size; the zoom and the place shown in the middle are kept.
    void setDisplay(QSize display);
    QSizeF natural() const { return m_natural; }
    QSize display() const { return m_display; }

    // How many times the whole map fitted into the surface is enlarged (1: the whole map).
    double zoom() const { return m_zoom; }
    // The picture exactly as it is, pixel for pixel: the whole map on a surface of its own size.
    bool isNatural() const;
    // Surface pixels to a picture pixel.
    double scale() const;
    // The part of the picture shown over the whole surface (beyond the picture where the surface's
    // shape is not the picture's).
    QRectF view() const;

    QPointF toPicture(QPointF display) const;
    QPointF toDisplay(QPointF picture) const;

    // Enlarges by `factor` (less than 1 makes smaller), keeping the picture point under the surface
    // point `at` where it is; never smaller than the whole map, never beyond MaxZoom.
    void zoomAt(QPointF at, double factor);
    // Moves the picture by `delta` surface pixels, as far as it has more to show that way.
    void panBy(QPointF delta);
    // Back to the whole map.
    void showWhole();

private:
    void keepInside();

    QSizeF m_natural;
    QSize m_display;
    double m_zoom = 1;
    QPointF m_centre; // the picture point in the middle of the surface
};
