#include "map/map_viewport.h"

#include <algorithm>

void MapViewport::setPicture(QSizeF natural)
{
    m_natural = natural;
    m_display = natural.toSize();
    showWhole();
}

void MapViewport::setDisplay(QSize display)
{
    m_display = display;
    keepInside();
}

bool MapViewport::isNatural() const
{
    return m_zoom == 1 && m_display.width() == m_natural.width() && m_display.height() == m_natural.height();
}

double MapViewport::scale() const
{
    // A map or a surface without pixels is shown pixel for pixel rather than divided by 0.
    if (m_natural.isEmpty() || m_display.isEmpty())
        return 1;
    const double fit = std::min(m_display.width() / m_natural.width(), m_display.height() / m_natural.height());
    return fit * m_zoom;
}

QRectF MapViewport::view() const
{
    if (isNatural())
        return {QPointF(0, 0), m_natural};
    const QSizeF size = QSizeF(m_display) / scale();
    return {m_centre - QPointF(size.width() / 2, size.height() / 2), size};
}

QPointF MapViewport::toPicture(QPointF display) const
{
    const QRectF shown = view();
    return shown.topLeft() + display / scale();
}

QPointF MapViewport::toDisplay(QPointF picture) const { return (picture - view().topLeft()) * scale(); }

void MapViewport::zoomAt(QPointF at, double factor)
{
    const QPointF held = toPicture(at);
    m_zoom = std::clamp(m_zoom * factor, 1.0, MaxZoom);
    // The held point stays under `at`: the middle moves to keep it there.
    const double s = scale();
    m_centre = held - (at - QPointF(m_display.width() / 2.0, m_display.height() / 2.0)) / s;
    keepInside();
}

void MapViewport::panBy(QPointF delta)
{
    m_centre -= delta / scale();
    keepInside();
}

void MapViewport::showWhole()
{
    m_zoom = 1;
    m_centre = QPointF(m_natural.width() / 2, m_natural.height() / 2);
}

void MapViewport::keepInside()
{
    // Along each axis the view stays on the picture; where it is larger than the picture, the picture
    // stands in its middle.
    const double s = scale();
    const double halfWidth = m_display.width() / s / 2, halfHeight = m_display.height() / s / 2;
    auto within = [](double centre, double half, double length) {
        return 2 * half >= length ? length / 2 : std::clamp(centre, half, length - half);
    };
    m_centre = QPointF(within(m_centre.x(), halfWidth, m_natural.width()),
                       within(m_centre.y(), halfHeight, m_natural.height()));
}
