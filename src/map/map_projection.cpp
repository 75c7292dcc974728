/*
 * Converts between places and frame positions, with the optional azimuthal part deciding the
 * formula: empty means a flat map.
 */
#include "map/map_projection.h"

#include <algorithm>
#include <cmath>

MapProjection MapProjection::flat() { return {}; }

MapProjection MapProjection::centredOn(geo::LatLon home)
{
    MapProjection projection;
    projection.m_azimuthal.emplace(home);
    return projection;
}

QPointF MapProjection::toFrame(geo::LatLon place) const
{
    if (!m_azimuthal)
        return {360 + place.longitude, 180 - place.latitude};
    const geo::AzimuthalEquidistant::Point point = m_azimuthal->forward(place);
    // Frame y grows downwards, so north is negated here and again in toPlace.
    return {point.east, -point.north};
}

std::optional<geo::LatLon> MapProjection::toPlace(QPointF frame) const
{
    if (m_azimuthal)
        return m_azimuthal->inverse({frame.x(), -frame.y()});
    // x 560 gives 200, which remainder turns into -160; y 80 gives 100, which is clamped to 90.
    const double longitude = std::remainder(frame.x() - 360, 360.0);
    return geo::LatLon{std::clamp(180 - frame.y(), -90.0, 90.0), longitude};
}

namespace azimuthalmap {

double kmPerPixel() { return geo::AzimuthalEquidistant::rimKm() / RimPixels; }

MapFrame frame()
{
    const double scale = kmPerPixel();
    // The negative left and top put frame position (0, 0), home, at pixel (397, 300).
    return MapFrame(-CentreX * scale, -CentreY * scale, Width * scale, Height * scale, QSize(Width, Height));
}

} // namespace azimuthalmap
