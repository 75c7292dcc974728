#pragma once

#include "geo/locator.h"
#include "geo/solar.h"
#include "map/map_frame.h"
#include "map/map_projection.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class MapMarkers;
class MapSurface;
class QTimer;

// What the map shows, without any control: the picture on the surface (Picture1) with its frame and
// projection, the marker radius, the layers drawn on the picture (the greyline), the drawings of a
// Calculate and the four markers. The window decides what is shown; the view draws it.
//
// A new drawing over the map that follows its own data (an antenna's beam, the stations heard) is a
// layer: setLayer() under a name of its own, refreshLayers() when its data change. Layers lie under the
// Calculate drawings, in the order they were first set, and are drawn again whenever the picture, the
// frame or the projection changes; copy and save give them with the picture.
class MapView : public QObject {
    Q_OBJECT
public:
    MapView(MapSurface* surface, MapMarkers* markers, QObject* parent);

    // A flat map (the world map or a user map): its picture, its frame (left, top, width, height) and the
    // radius of the marker circles in frame units along x. A null picture keeps the one shown.
    void showFlat(const QImage& picture, float left, float top, float width, float height, float markerRadius);
    // The built-in world map, drawn for the part and size shown and the screen's pixels (`builtIn` is
    // the shipped picture, shown as it is at its own size at 100 %).
    void showWorld(const QImage& builtIn);
    // The azimuthal map centred on `centre`, named `name` in its corner.
    void showAzimuthal(geo::LatLon centre, const QString& name);
    // Reset Map: `picture` (the azimuthal map's own picture while it is shown; a null picture keeps the
    // one shown) without anything drawn on it, the markers hidden.
    void reset(const QImage& picture);

    const MapProjection& projection() const { return m_projection; }
    bool isAzimuthal() const { return m_projection.isAzimuthal(); }
    // The frame of the map shown (left, top, width, height) and the radius of the markers drawn on it.
    QList<float> mapScale() const { return {m_left, m_top, m_width, m_height}; }
    float markerRadius() const { return m_markerRadius; }

    // Frame position of a place (west-positive longitude, as the distance routine gives it).
    QPointF framePosition(geo::Position place) const;
    // The place at a frame position (west-positive longitude); none off the azimuthal map's disc.
    std::optional<geo::Position> placeAt(QPointF frame) const;

    // What a Calculate draws: the line from home to target (with a target), the great-circle paths when
    // `paths` (and home and target are apart), the home and target circles, and the markers on both.
    void drawMeasurement(geo::Position home, std::optional<geo::Position> target, bool paths);
    // The circle the pop-up menu's "copy position" leaves where the right button was pressed.
    void drawPointerCircle(QPointF frame);

    // The layers (above). An empty drawing removes the layer of that name.
    using Layer = std::function<void(QImage& picture, const MapFrame& frame, const MapProjection& projection)>;
    void setLayer(const QString& name, Layer layer);
    void refreshLayers();

    // The greyline: a layer drawn for the clock's time, made again once a minute while it is on.
    void setGreyline(bool on);
    void redrawGreyline() { refreshLayers(); }
    // The time the greyline shows: the computer's clock unless another is given (for pictures and checks).
    void setGreylineClock(std::function<geo::UnixSeconds()> clock);

private:
    void setFrame(float left, float top, float width, float height);

    MapSurface* m_surface;
    MapMarkers* m_markers;
    QTimer* m_greylineTimer;
    MapProjection m_projection = MapProjection::flat();
    float m_left = float(MapFrame::WorldLeft);
    float m_top = float(MapFrame::WorldTop);
    float m_width = float(MapFrame::WorldWidth);
    float m_height = float(MapFrame::WorldHeight);
    float m_markerRadius = MapFrame::WorldMarkerRadius;
    QImage m_azimuthalPicture; // the azimuthal map's bare picture at its own size
    bool m_world = false;      // the built-in world map is shown
    std::vector<std::pair<QString, Layer>> m_layers;
    std::function<geo::UnixSeconds()> m_clock;
};
