#pragma once

#include <QPointF>
#include <QSize>

// The user coordinate frame of the map surface: the frame position of the picture's left and top edges
// and the picture's width and height in frame units. Frame x = 360 - longitude (west-positive), frame
// y = 180 - latitude (north-positive); the world map's frame is (180, 90, 360, 180). Pixels are counted
// from the top-left corner of the picture, a pixel's frame position is that of its top-left corner.
class MapFrame {
public:
    // The built-in world map's frame: the whole globe, 180° W at the left edge, 90° N at the top.
    static constexpr double WorldLeft = 180;
    static constexpr double WorldTop = 90;
    static constexpr double WorldWidth = 360;
    static constexpr double WorldHeight = 180;
    // The radius of the home and target circles on the world map, in frame units along x.
    static constexpr float WorldMarkerRadius = 0.8F;
    // The radius on a user map: a fixed share of the frame's width, so the circles keep their size
    // relative to the picture whatever area the map covers.
    static constexpr float markerRadiusFor(float frameWidth) { return frameWidth / 400; }

    // Frame position of a place (longitude west-positive, latitude north-positive), and back.
    static constexpr float frameX(float longitudeWest) { return 360.0F - longitudeWest; }
    static constexpr float frameY(float latitudeNorth) { return 180.0F - latitudeNorth; }
    static constexpr float longitudeWest(float x) { return 360.0F - x; }
    static constexpr float latitudeNorth(float y) { return 180.0F - y; }

    MapFrame() = default;
    MapFrame(double left, double top, double width, double height, QSize pixels)
        : m_left(left), m_top(top), m_width(width), m_height(height), m_pixels(pixels)
    {}

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    QSize pixels() const { return m_pixels; }

    // Pixel position (may be fractional) to frame position.
    QPointF toFrame(QPointF pixel) const;
    // Frame position to pixel position (fractional; a picture pixel covers [p, p + 1)).
    QPointF toPixel(QPointF frame) const;
    // A length along the frame's x axis in pixels (circle radii are measured that way).
    double xLengthToPixels(double frameLength) const;
    // A length in pixels as frame units along x and along y.
    double pixelsToXLength(double pixels) const;
    double pixelsToYLength(double pixels) const;

private:
    double m_left = WorldLeft;
    double m_top = WorldTop;
    double m_width = WorldWidth;
    double m_height = WorldHeight;
    QSize m_pixels{1, 1};
};
