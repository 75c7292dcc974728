// The map window's status line and view options: the heading under the pointer and the long path of
// the result, the greyline, the great-circle path and the azimuthal map centred on home.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/twips.h"
#include "geo/great_circle.h"
#include "geo/number_text.h"
#include "map/map_drawings.h"
#include "map/map_readout.h"
#include "map/map_rotator.h"
#include "map/map_surface.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

namespace {

const QColor PathColour(170, 20, 60);
constexpr double PathWidth = 1.6;
// One redraw a minute, in milliseconds; the sun moves a quarter of a degree of longitude in that
// time.
constexpr int GreylineMinute = 60 * 1000;

} // namespace

// Needs the surface, the pop-up menu and the World and User options to exist already. The options
// and the timer are built before applyGreyline, which reads the one and starts or stops the other.
void MapWindow::buildViewOptions()
{
    m_ui.statusLine = new QStatusBar(this);
    m_ui.statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_ui.statusLine->setSizeGripEnabled(false);
    m_ui.headingText = new QLabel(m_ui.statusLine);
    m_ui.headingText->setObjectName(QStringLiteral("lblHeading"));
    m_ui.headingText->setAccessibleName(QStringLiteral("Heading to the pointer"));
    m_ui.longPathText = new QLabel(m_ui.statusLine);
    m_ui.longPathText->setObjectName(QStringLiteral("lblLongPath"));
    m_ui.longPathText->setAccessibleName(QStringLiteral("Long path of the result"));
    m_ui.longPathText->setContentsMargins(0, 0, scaled(6), 0);
    m_ui.headingText->setContentsMargins(scaled(4), 0, 0, 0);
    m_ui.statusLine->addWidget(m_ui.headingText, 1);
    m_ui.statusLine->addPermanentWidget(m_ui.longPathText);
    m_ui.statusLine->setAccessibleName(QStringLiteral("Status line"));

    m_viewOptions = new MapViewOptions(m_context.store, this);
    m_viewOptions->addTo(m_ui.popupMenu);
    connect(m_viewOptions, &MapViewOptions::changed, this, &MapWindow::viewOptionChanged);
    m_greylineTimer = new QTimer(this);
    m_greylineTimer->setObjectName(QStringLiteral("GreylineTimer"));
    m_greylineTimer->setInterval(GreylineMinute);
    connect(m_greylineTimer, &QTimer::timeout, this, &MapWindow::redrawGreyline);
    connect(m_ui.surface, &MapSurface::pointerLeft, this, [this] { m_ui.headingText->clear(); });
    // A click on the option already chosen still leaves the azimuthal map for it.
    connect(m_ui.worldOption, &QRadioButton::clicked, this, [this] {
        if (m_projection.isAzimuthal())
            showWorldMap();
    });
    connect(m_ui.userOption, &QRadioButton::clicked, this, [this] {
        if (m_projection.isAzimuthal())
            showUserMap();
    });
    applyGreyline();
    m_rotator = new MapRotator(*this, m_context.rotator, m_context.store);
}

void MapWindow::viewOptionChanged(MapViewOptions::Option option, bool on)
{
    switch (option) {
    // The new state is read back from m_viewOptions, not taken from on, so the option has to be
    // stored before changed is emitted.
    case MapViewOptions::Option::Greyline: applyGreyline(); break;
    case MapViewOptions::Option::GreatCirclePath:
        // The map is drawn again as after a change of map, with or without the paths.
        if (m_projection.isAzimuthal())
            showAzimuthalMap();
        else
            showFlatMap();
        break;
    case MapViewOptions::Option::Azimuthal:
        if (on)
            showAzimuthalMap();
        else
            showFlatMap();
        break;
    }
}

void MapWindow::showFlatMap()
{
    if (m_ui.userOption->isChecked())
        showUserMap();
    else
        showWorldMap();
}

void MapWindow::leaveAzimuthalMap()
{
    m_projection = MapProjection::flat();
    m_azimuthalHome.clear();
    m_azimuthalPicture = QImage();
    if (m_viewOptions->isOn(MapViewOptions::Option::Azimuthal)) {
        // A changed signal from set would reach viewOptionChanged and show the flat map again from
        // inside its own loading.
        const QSignalBlocker quiet(m_viewOptions); // the option is stored off; the map is being shown
        m_viewOptions->set(MapViewOptions::Option::Azimuthal, false);
    }
}

void MapWindow::showAzimuthalMap()
{
    // Drawn before calculate, because drawGreatCirclePaths and framePosition place things by the
    // projection set here.
    drawAzimuthalMap();
    if (m_ui.homeBox->currentText().size() >= 4)
        calculate();
}

// Centres a new azimuthal picture on home, then hands picture, frame, marker size and title to the
// window. It calculates no result; showAzimuthalMap adds that.
void MapWindow::drawAzimuthalMap()
{
    const QString home = m_ui.homeBox->currentText();
    // A shorter text leaves m_state alone, so the map is centred on the home it already holds.
    if (home.size() >= 4)
        geo::CalcHomePos(m_state, home.toStdString());
    // The home as the distance routine has it: the centre of its square or subsquare.
    const geo::LatLon centre{double(m_state.HomeLatitude), -double(m_state.HomeLongitude)};
    QString name = QString::fromStdString(m_state.HomeLocator).toUpper();
    // Without a locator the centre names the map: latitude 52.5 and east longitude 13.25 give
    // "52.5, 13.25".
    if (name.isEmpty())
        name = QStringLiteral("%1, %2").arg(centre.latitude).arg(centre.longitude);
    // Set ahead of setPicture, as the greyline's painter reads m_projection whenever it runs.
    m_projection = MapProjection::centredOn(centre);
    m_azimuthalHome = home;
    m_azimuthalPicture = mapdrawings::azimuthalPicture(centre, name);
    m_ui.selectUserMapsButton->setEnabled(m_ui.userOption->isChecked());
    m_ui.surface->setPicture(m_azimuthalPicture);
    const MapFrame frame = azimuthalmap::frame();
    applyScale(float(frame.left()), float(frame.top()), float(frame.width()), float(frame.height()));
    m_markerRadius = MapFrame::markerRadiusFor(m_scaleWidth);
    applyWindowSizeRule(true);
    setWindowTitle(m_titlePrefix + QStringLiteral(" Map: Azimuthal, centred on ") + name);
}

// Replaces the source of the time and redraws at once; an empty function goes back to the system
// clock.
void MapWindow::setGreylineClock(std::function<geo::UnixSeconds()> clock)
{
    m_clock = std::move(clock);
    redrawGreyline();
}

void MapWindow::applyGreyline()
{
    if (!m_viewOptions->isOn(MapViewOptions::Option::Greyline)) {
        m_greylineTimer->stop();
        m_ui.surface->setUnderlay({});
        return;
    }
    // The painter holds this and reads the projection and the clock each time it runs, so a change
    // of map or clock needs a redraw but no new painter. It must not run once the window is gone.
    m_ui.surface->setUnderlay([this](QImage& picture, const MapFrame& frame) {
        const geo::UnixSeconds now =
            m_clock ? m_clock() : static_cast<geo::UnixSeconds>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        mapdrawings::drawGreyline(picture, frame, m_projection, geo::sunAt(now));
    });
    m_greylineTimer->start();
}

void MapWindow::redrawGreyline() { m_ui.surface->refreshUnderlay(); }

// Longitudes come in positive to the west; the projection wants latitude first and east positive,
// so 10 degrees west arrives as 10 and is passed on as -10.
QPointF MapWindow::framePosition(float longitudeWest, float latitudeNorth) const
{
    if (!m_projection.isAzimuthal())
        return {MapFrame::frameX(longitudeWest), MapFrame::frameY(latitudeNorth)};
    return m_projection.toFrame({double(latitudeNorth), -double(longitudeWest)});
}

// Draws the short and the long way between the home and target of the given measurement, which
// need not be m_state. The longitudes change sign here, since the geometry counts east as
// positive.
void MapWindow::drawGreatCirclePaths(const geo::LocatorState& measured, bool targetMissing)
{
    if (targetMissing || !m_viewOptions->isOn(MapViewOptions::Option::GreatCirclePath))
        return;
    const geo::LatLon home{double(measured.HomeLatitude), -double(measured.HomeLongitude)};
    const geo::LatLon target{geo::ParseSignedNumber(measured.LatitudeText),
                             -geo::ParseSignedNumber(measured.LongitudeText)};
    // Two equal points set no direction, so no single great circle runs through them.
    if (geo::centralAngle(home, target) < 1e-9)
        return; // one place: no path
    const mapdrawings::PathLines paths = mapdrawings::greatCirclePaths(home, target, m_projection);
    const bool flat = !m_projection.isAzimuthal();
    // The long path goes first, so that the short one lies on top where the two meet.
    m_ui.surface->drawPolylines(paths.longPath, PathColour, PathWidth, true, flat);
    m_ui.surface->drawPolylines(paths.shortPath, PathColour, PathWidth, false, flat);
}

void MapWindow::showLongPath(bool targetMissing)
{
    if (targetMissing) {
        m_ui.longPathText->clear();
        return;
    }
    // The fraction is cut off, not rounded: 1234.9 becomes 1234.
    const auto kilometres = static_cast<long long>(geo::ParseSignedNumber(m_state.DistanceText));
    // Home and target the same text: the azimuth reads " no", the way round is due north's opposite.
    const int azimuth =
        m_state.AzimuthText == " no" ? 0 : static_cast<int>(geo::ParseSignedNumber(m_state.AzimuthText));
    m_ui.longPathText->setText(readout::longPathText(kilometres, azimuth));
}

// Reads the same azimuth field as showLongPath, so m_state must hold the measurement to the
// pointer, not the result, when overMap is true.
void MapWindow::showHeading(bool overMap)
{
    if (!overMap) {
        m_ui.headingText->clear();
        return;
    }
    m_ui.headingText->setText(readout::headingText(static_cast<int>(geo::ParseSignedNumber(m_state.AzimuthText))));
}
