/*
 * Connects a rotator connection to the map window, through two sets of turn commands, a status
 * display and a beam drawn as a layer of the map view. One command set takes its bearing from the
 * displayed Calculate result, the other from the last click position, and either yields no bearing
 * when its source has none. When the connection reports a change, the new beam state is compared
 * with the one last drawn, and the layers are refreshed only if they differ. The drawing callback
 * records that state, so the comparison and the drawing must round the bearing alike.
 */
#include "map/map_rotator.h"

#include "geo/distance.h"
#include "geo/great_circle.h"
#include "geo/locator.h"
#include "geo/number_text.h"
#include "map/map_drawings.h"
#include "map/map_surface.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "map/map_window_layout.h"
#include "rotator/rotator_actions.h"
#include "rotator/rotator_connection.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>

#include <cmath>

namespace {
const QColor BeamColour(200, 30, 40);
constexpr int BeamFillAlpha = 60;
constexpr double BeamLineWidth = 2.0;
// How far along the bearing the drawing goes: just short of the antipode, where every bearing meets.
constexpr double ReachDegrees = 179.5;
// Counting from 0 in steps of 2, the last point within the 179.5 degree reach lies at 178.
constexpr double StepDegrees = 2.0;

} // namespace

MapRotator::MapRotator(MapWindow& window, RotatorConnection* connection, SettingsStore* store)
    : QObject(&window), m_window(window), m_connection(connection)
{
    const MapWindowUi& ui = window.ui();
    m_resultActions = new RotatorActions(connection, store, &window, QStringLiteral("Turn SP"),
                                         QStringLiteral("Turn LP"), [this] { return resultBearing(); });
    m_resultActions->addKeys();
    m_resultActions->turnShort()->setObjectName(QStringLiteral("cmdTurnShortPath"));
    m_resultActions->turnLong()->setObjectName(QStringLiteral("cmdTurnLongPath"));
    m_resultActions->stop()->setObjectName(QStringLiteral("cmdStopAntenna"));
    m_resultActions->park()->setObjectName(QStringLiteral("cmdParkAntenna"));

    m_pointerActions =
        new RotatorActions(connection, store, &window, QStringLiteral("Turn antenna here"),
                           QStringLiteral("Turn antenna here (long path)"), [this] { return pointerBearing(); });
    m_pointerActions->turnShort()->setObjectName(QStringLiteral("menuTurnHere"));
    m_pointerActions->turnLong()->setObjectName(QStringLiteral("menuTurnHereLongPath"));
    m_pointerActions->stop()->setObjectName(QStringLiteral("menuStopAntenna"));
    m_pointerActions->park()->setObjectName(QStringLiteral("menuParkAntenna"));
    m_pointerActions->settings()->setObjectName(QStringLiteral("menuRotator"));
    m_pointerActions->addTo(ui.popupMenu);

    auto* container = new QWidget(ui.statusLine);
    container->setObjectName(QStringLiteral("AntennaStatus"));
    m_status = new RotatorStatus(
        connection, container,
        {m_resultActions->turnShort(), m_resultActions->turnLong(), m_resultActions->stop(), m_resultActions->park()});
    ui.statusLine->addPermanentWidget(container);
    // The connection may be null. The layer and the signal are then not set up, which is why
    // drawBeam and antennaChanged can use m_connection without a check.
    if (connection) {
        window.view().setLayer(QLatin1String(BeamLayer),
                               [this](QImage& picture, const MapFrame& frame, const MapProjection& projection) {
                                   drawBeam(picture, frame, projection);
                               });
        connect(connection, &RotatorConnection::changed, this, &MapRotator::antennaChanged);
    }
}

void MapRotator::antennaChanged()
{
    std::optional<std::pair<long long, int>> shown;
    if (m_connection->settings().isSetUp() && m_connection->position())
        shown = std::pair(std::llround(azimuth::normalised(*m_connection->position()) * 10),
                          m_connection->settings().beamWidth);
    if (shown == m_drawnBeam)
        return;
    m_window.view().refreshLayers();
}

void MapRotator::drawBeam(QImage& picture, const MapFrame& frame, const MapProjection& projection)
{
    // Cleared before the early return, so that a pass that draws nothing also leaves no beam on
    // record for antennaChanged.
    m_drawnBeam.reset();
    if (!m_connection->settings().isSetUp() || !m_connection->position() || m_window.measurement().home().isEmpty())
        return;
    const geo::Position homePosition = m_window.measurement().homePosition();
    // The two position types count longitude with opposite signs, hence the negation.
    const geo::LatLon home{double(homePosition.latitude), -double(homePosition.longitude)};
    const double bearing = azimuth::normalised(*m_connection->position());
    const int width = m_connection->settings().beamWidth;
    // Must stay the same rounding and pair order as in antennaChanged, or equal states would
    // compare as different.
    m_drawnBeam = std::pair(std::llround(bearing * 10), width);
    if (projection.isAzimuthal()) {
        // A wedge from home to the rim, as wide as the beam, and its centre line.
        const double half = width / 2.0;
        auto pixelAt = [&](double along) {
            return frame.toPixel(projection.toFrame(geo::destinationPoint(home, along, ReachDegrees)));
        };
        QPolygonF wedge;
        const QPointF centre = frame.toPixel(projection.toFrame(home));
        wedge << centre;
        // About one rim point per degree: a width of 30 gives 30 steps and 31 points. The minimum
        // of 2 keeps the centre bearing among the points of a very narrow beam.
        const int steps = std::max(2, static_cast<int>(std::ceil(2 * half)));
        // Runs from one edge of the beam to the other, both included. Bearing 10 with width 30
        // goes from -5 to 25, so the values passed on are not limited to 0 to 360.
        for (int i = 0; i <= steps; ++i)
            wedge << pixelAt(bearing - half + 2 * half * i / steps);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(BeamColour, BeamLineWidth));
        QColor fill = BeamColour;
        fill.setAlpha(BeamFillAlpha);
        painter.setBrush(fill);
        painter.drawPolygon(wedge);
        painter.drawLine(centre, pixelAt(bearing));
        return;
    }
    // The great circle the antenna looks along, from home to near the antipode.
    std::vector<geo::LatLon> places;
    for (double along = 0; along <= ReachDegrees; along += StepDegrees)
        places.push_back(geo::destinationPoint(home, bearing, along));
    mapdrawings::drawFrameLines(picture, frame, mapdrawings::frameLines(places, projection), BeamColour, BeamLineWidth,
                                false, true);
}

std::optional<double> MapRotator::resultBearing() const
{
    const MapWindowUi& ui = m_window.ui();
    // The long path is shown only after a Calculate with a target; the result's azimuth reads
    // " 292 degrees", or " no degrees" for home = target.
    if (ui.longPathText->text().isEmpty())
        return std::nullopt;
    bool ok = false;
    // The first word of the trimmed text is the number: " 292 degrees" gives 292, while " no
    // degrees" gives "no", which fails to convert and so yields no bearing.
    const int azimuth = ui.resultAzimuth->text().trimmed().section(u' ', 0, 0).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return azimuth;
}

std::optional<double> MapRotator::pointerBearing() const
{
    // Uses the stored click position, not the pointer's present one, so moving on to a menu entry
    // does not change the bearing. A click that matches no place on the map gives none.
    const std::optional<geo::Position> place = m_window.view().placeAt(QPointF(m_window.clickX(), m_window.clickY()));
    if (!place)
        return std::nullopt;
    // As the status line measures the place under the pointer.
    const MapMeasurement::Reading reading = m_window.measurement().readingAt(place->longitude, place->latitude);
    if (!reading.fromHome)
        return std::nullopt;
    return reading.fromHome->azimuth;
}
