#pragma once

#include "geo/azimuthal.h"
#include "map/map_frame.h"

#include <QPointF>

#include <optional>

// How the map surface's frame positions belong to places. The world map and the user maps are plate
// carrées in the frame of MapFrame (x = 360 + east longitude, y = 180 - latitude). The azimuthal map
// centred on home has its own frame: kilometres east (x) and south (y) of home on the sphere of the
// program's distances, in the picture of azimuthalmap below.
class MapProjection {
public:
    // The world and user maps.
    static MapProjection flat();
    // The azimuthal equidistant map centred on `home`.
    static MapProjection centredOn(geo::LatLon home);

    bool isAzimuthal() const { return m_azimuthal.has_value(); }
    const geo::AzimuthalEquidistant& azimuthal() const { return *m_azimuthal; }

    // Frame position of a place (on a flat map the one with x from 180 to 540).
    QPointF toFrame(geo::LatLon place) const;
    // The place at a frame position; none off the azimuthal map's disc. A flat map's position beyond
    // the world frame is taken round the globe (x 560 is 160° W) and to the pole.
    std::optional<geo::LatLon> toPlace(QPointF frame) const;

private:
    std::optional<geo::AzimuthalEquidistant> m_azimuthal;
};

// The picture of the azimuthal map: as wide as the world map, the whole earth in a disc of RimPixels
// around CentrePixel, with room around it for the bearing labels.
namespace azimuthalmap {
constexpr int Width = 794;
constexpr int Height = 600;
constexpr double RimPixels = 276;
constexpr double CentreX = Width / 2.0;
constexpr double CentreY = Height / 2.0;
// Kilometres a pixel.
double kmPerPixel();
// The frame of the picture: x from -CentreX to Width - CentreX pixels, as kilometres.
MapFrame frame();
// Range rings every this many kilometres.
constexpr double RingKm = 2500;
// Bearing spokes every this many degrees.
constexpr int SpokeDegrees = 30;
} // namespace azimuthalmap
