#include "map/map_rotator.h"

#include "geo/distance.h"
#include "geo/great_circle.h"
#include "geo/locator.h"
#include "geo/number_text.h"
#include "map/map_drawings.h"
#include "map/map_surface.h"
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
constexpr double StepDegrees = 2.0;

// The bearing from the home in `state` (west-positive numbers) to a place, as the status line measures it.
std::optional<double> bearingFrom(const geo::LocatorState& state, const QString& home, geo::LatLon place)
{
    if (home.trimmed().size() < 4)
        return std::nullopt;
    geo::LocatorState measure = state;
    measure.HomeLocator = home.toStdString();
    measure.WorkLocator = geo::World2Maiden(float(-place.longitude), float(place.latitude));
    if (measure.WorkLocator.empty())
        return std::nullopt;
    geo::CalcDistance(measure);
    if (measure.DistanceText == "-1")
        return std::nullopt;
    return geo::ParseSignedNumber(measure.AzimuthText);
}

// The antenna's beam over the map surface: drawn at paint time, never into the map's picture, so it
// follows the antenna without touching what Calculate and the user drew.
class AntennaBeam : public QWidget {
public:
    AntennaBeam(MapWindow& window, RotatorConnection* connection, MapSurface* surface)
        : QWidget(surface), m_window(window), m_connection(connection), m_surface(surface)
    {
        setObjectName(QStringLiteral("AntennaBeam"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(surface->rect());
        surface->installEventFilter(this);
        if (m_connection)
            connect(m_connection, &RotatorConnection::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_surface && event->type() == QEvent::Resize)
            setGeometry(m_surface->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (!m_connection || !m_connection->settings().isSetUp() || !m_connection->position())
            return;
        const geo::LocatorState& state = m_window.locatorState();
        if (state.HomeLocator.empty())
            return;
        const geo::LatLon home{double(state.HomeLatitude), -double(state.HomeLongitude)};
        const double bearing = azimuth::normalised(*m_connection->position());
        const MapProjection& projection = m_window.projection();
        const MapFrame frame = m_surface->frame();
        const QPointF origin = m_surface->contentsRect().topLeft();
        auto toWidget = [&](QPointF framePoint) { return frame.toPixel(framePoint) + origin; };

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(m_surface->contentsRect());
        QPen pen(BeamColour, BeamLineWidth);
        painter.setPen(pen);
        if (projection.isAzimuthal()) {
            // A wedge from home to the rim, as wide as the beam.
            const double half = m_connection->settings().beamWidth / 2.0;
            QPolygonF wedge;
            wedge << toWidget(projection.toFrame(home));
            const int steps = std::max(2, static_cast<int>(std::ceil(2 * half)));
            for (int i = 0; i <= steps; ++i) {
                const double along = bearing - half + 2 * half * i / steps;
                wedge << toWidget(projection.toFrame(geo::destinationPoint(home, along, ReachDegrees)));
            }
            QColor fill = BeamColour;
            fill.setAlpha(BeamFillAlpha);
            painter.setBrush(fill);
            painter.drawPolygon(wedge);
            painter.drawLine(wedge.front(),
                             toWidget(projection.toFrame(geo::destinationPoint(home, bearing, ReachDegrees))));
            return;
        }
        // The great circle the antenna looks along, from home to near the antipode.
        std::vector<geo::LatLon> places;
        for (double along = 0; along <= ReachDegrees; along += StepDegrees)
            places.push_back(geo::destinationPoint(home, bearing, along));
        const QList<QPolygonF> lines = mapdrawings::frameLines(places, projection);
        // A flat map's line is drawn a globe's width to either side too, for a user map across 180°.
        for (const double shift : {-360.0, 0.0, 360.0}) {
            for (const QPolygonF& line : lines) {
                QPolygonF shown;
                for (const QPointF& point : line)
                    shown << toWidget(point + QPointF(shift, 0));
                painter.drawPolyline(shown);
            }
        }
    }

private:
    MapWindow& m_window;
    RotatorConnection* m_connection;
    MapSurface* m_surface;
};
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
    m_status = new RotatorStatus(connection, container,
                                 {m_resultActions->turnShort(), m_resultActions->turnLong(), m_resultActions->stop(),
                                  m_resultActions->park()});
    ui.statusLine->addPermanentWidget(container);
    m_beam = new AntennaBeam(window, connection, ui.surface);
}

std::optional<double> MapRotator::resultBearing() const
{
    const MapWindowUi& ui = m_window.ui();
    // The long path is shown only after a Calculate with a target; the result's azimuth reads
    // " 292 degrees", or " no degrees" for home = target.
    if (ui.longPathText->text().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int azimuth = ui.resultAzimuth->text().trimmed().section(u' ', 0, 0).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return azimuth;
}

std::optional<double> MapRotator::pointerBearing() const
{
    const std::optional<geo::LatLon> place =
        m_window.projection().toPlace(QPointF(m_window.clickX(), m_window.clickY()));
    if (!place)
        return std::nullopt;
    return bearingFrom(m_window.locatorState(), m_window.ui().homeBox->currentText(), *place);
}
