/*
 * Keeps the projection, frame and marker radius in step with the picture on the surface, and turns
 * places into frame positions to draw there. Switching maps sets the projection first, then the
 * picture, then the frame, because the surface draws the layers again on these changes and they
 * use the current projection. Measurements go onto the surface as lasting drawings, while the
 * named layers reach it through one underlay callback. The greyline is such a layer, redrawn by a
 * timer.
 */
#include "map/map_view.h"

#include "geo/great_circle.h"
#include "map/map_drawings.h"
#include "map/map_markers.h"
#include "map/map_pictures.h"
#include "map/map_surface.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {

const QColor LineColour(15, 0, 0);
const QColor MarkerRed(128, 0, 0);
const QColor MarkerYellow(255, 255, 0);
const QColor PointerCircleColour(15, 0, 0);
const QColor PathColour(170, 20, 60);
constexpr double PathWidth = 1.6;
constexpr int GreylineMinute = 60 * 1000;
const QString GreylineLayer = QStringLiteral("greyline");

} // namespace

MapView::MapView(MapSurface* surface, MapMarkers* markers, QObject* parent)
    : QObject(parent), m_surface(surface), m_markers(markers), m_greylineTimer(new QTimer(this))
{
    m_greylineTimer->setObjectName(QStringLiteral("GreylineTimer"));
    m_greylineTimer->setInterval(GreylineMinute);
    connect(m_greylineTimer, &QTimer::timeout, this, &MapView::redrawGreyline);
}

void MapView::setFrame(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_surface->setScale(left, top, width, height);
}

void MapView::showFlat(const QImage& picture, float left, float top, float width, float height, float markerRadius)
{
    m_projection = MapProjection::flat();
    m_azimuthalPicture = QImage();
    m_world = false;
    if (!picture.isNull())
        m_surface->setPicture(picture);
    setFrame(left, top, width, height);
    m_markerRadius = markerRadius;
}

void MapView::showWorld(const QImage& builtIn)
{
    m_projection = MapProjection::flat();
    m_azimuthalPicture = QImage();
    m_world = true;
    mappictures::showWorldMap(*m_surface, builtIn);
    setFrame(float(MapFrame::WorldLeft), float(MapFrame::WorldTop), float(MapFrame::WorldWidth),
             float(MapFrame::WorldHeight));
    m_markerRadius = MapFrame::WorldMarkerRadius;
}

void MapView::showAzimuthal(geo::LatLon centre, const QString& name)
{
    m_projection = MapProjection::centredOn(centre);
    m_world = false;
    m_azimuthalPicture = mapdrawings::azimuthalPicture(centre, name);
    mappictures::showAzimuthalMap(*m_surface, centre, name, m_azimuthalPicture);
    const MapFrame frame = azimuthalmap::frame();
    setFrame(float(frame.left()), float(frame.top()), float(frame.width()), float(frame.height()));
    // Needs setFrame() first, since m_width is the width of the frame just set.
    m_markerRadius = MapFrame::markerRadiusFor(m_width);
}

void MapView::reset(const QImage& picture)
{
    // The picture passed in is used for a user map alone; putting it on the surface also ends any
    // zoom.
    if (isAzimuthal() || m_world)
        m_surface->clearDrawings(); // the program's own maps stay as they are shown, zoomed or not
    else if (!picture.isNull())
        m_surface->setPicture(picture);
    m_markers->hideAll();
}

// Position has west-positive longitude first, while the projection takes latitude first and
// east-positive longitude, hence the sign change. A place 10° east and 50° north is Position{-10,
// 50} and goes in as {50, 10}. placeAt() reverses this.
QPointF MapView::framePosition(geo::Position place) const
{
    if (!isAzimuthal())
        return {MapFrame::frameX(place.longitude), MapFrame::frameY(place.latitude)};
    return m_projection.toFrame({double(place.latitude), -double(place.longitude)});
}

std::optional<geo::Position> MapView::placeAt(QPointF frame) const
{
    if (!isAzimuthal())
        return geo::Position{MapFrame::longitudeWest(float(frame.x())), MapFrame::latitudeNorth(float(frame.y()))};
    const std::optional<geo::LatLon> place = m_projection.toPlace(frame);
    if (!place)
        return std::nullopt;
    return geo::Position{float(-place->longitude), float(place->latitude)};
}

void MapView::drawMeasurement(geo::Position home, std::optional<geo::Position> target, bool paths)
{
    const QPointF homePosition = framePosition(home);
    const double radius = m_markerRadius;
    if (target) {
        const QPointF targetPosition = framePosition(*target);
        m_surface->drawLine(homePosition, targetPosition, LineColour);
        const geo::LatLon from{double(home.latitude), -double(home.longitude)};
        const geo::LatLon to{double(target->latitude), -double(target->longitude)};
        // Two coinciding places fix no great circle, so below this angle the paths are left out;
        // the straight line is still drawn.
        if (paths && geo::centralAngle(from, to) >= 1e-9) {
            const mapdrawings::PathLines lines = mapdrawings::greatCirclePaths(from, to, m_projection);
            const bool flat = !isAzimuthal();
            // The long path goes first, dotted, so that the solid short path lies over it where
            // they meet.
            m_surface->drawPolylines(lines.longPath, PathColour, PathWidth, true, flat);
            m_surface->drawPolylines(lines.shortPath, PathColour, PathWidth, false, flat);
        }
    }

    // The circles follow the lines so that they lie on top. A marker radius of 3 gives home
    // circles of 3, 2 and 1.5, and the white point drawn last covers the black one.
    m_surface->drawPoint(homePosition, Qt::black);
    m_surface->drawCircle(homePosition, radius, MarkerRed);
    m_surface->drawCircle(homePosition, radius / 1.5, MarkerRed);
    m_surface->drawCircle(homePosition, radius / 2, MarkerYellow);
    m_surface->drawPoint(homePosition, Qt::white);
    m_markers->mark(0, homePosition);

    // Without a target, marker 1 is left as it was.
    if (target) {
        const QPointF targetPosition = framePosition(*target);
        m_surface->drawCircle(targetPosition, radius, MarkerRed);
        m_surface->drawCircle(targetPosition, radius / 1.5, MarkerRed);
        m_surface->drawPoint(targetPosition, MarkerYellow);
        m_markers->mark(1, targetPosition);
    }
}

void MapView::drawPointerCircle(QPointF frame)
{
    m_surface->drawCircle(frame, m_markerRadius / 1.5, PointerCircleColour);
}

// A known name has its drawing replaced in place and a new name goes on top, so setting A, B and
// then A again still draws A under B. An empty drawing for an unknown name removes nothing.
void MapView::setLayer(const QString& name, Layer layer)
{
    const auto at =
        std::find_if(m_layers.begin(), m_layers.end(), [&](const auto& entry) { return entry.first == name; });
    if (!layer) {
        if (at != m_layers.end())
            m_layers.erase(at);
    } else if (at != m_layers.end()) {
        at->second = std::move(layer);
    } else {
        m_layers.emplace_back(name, std::move(layer));
    }
    if (m_layers.empty()) {
        m_surface->setUnderlay({});
        return;
    }
    // The callback reads m_layers and m_projection when the surface runs it, so it follows later
    // map changes. It captures this, so it must not run once the view is gone.
    m_surface->setUnderlay([this](QImage& picture, const MapFrame& frame) {
        for (const auto& [layerName, draw] : m_layers)
            draw(picture, frame, m_projection);
    });
}

void MapView::refreshLayers() { m_surface->refreshUnderlay(); }

void MapView::setGreyline(bool on)
{
    if (!on) {
        m_greylineTimer->stop();
        setLayer(GreylineLayer, {});
        return;
    }
    // The time is read at each drawing, so the timer need only ask for a redraw to move the
    // greyline on. The system clock counts milliseconds: 90000 becomes 90 seconds.
    setLayer(GreylineLayer, [this](QImage& picture, const MapFrame& frame, const MapProjection& projection) {
        const geo::UnixSeconds now =
            m_clock ? m_clock() : static_cast<geo::UnixSeconds>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        mapdrawings::drawGreyline(picture, frame, projection, geo::sunAt(now));
    });
    m_greylineTimer->start();
}

// An empty function goes back to the computer's clock. The redraw shows the change without waiting
// for the timer.
void MapView::setGreylineClock(std::function<geo::UnixSeconds()> clock)
{
    m_clock = std::move(clock);
    redrawGreyline();
}
