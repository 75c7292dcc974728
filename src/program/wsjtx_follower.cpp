/*
 * Carries what a listening session reports into the program's windows. A change of the worked
 * station goes to the finder and the map where they exist, while a change in the heard stations, a
 * newly opened map or a timer step redraws the map's layer of dots. Showing a single station on
 * request also opens the map.
 */
#include "program/wsjtx_follower.h"

#include "app/app_context.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "wsjtx/heard_map_layer.h"

namespace {
// The map's layer of the heard stations.
const QString HeardLayer = QStringLiteral("Heard stations");
// The dots fade in steps this long.
constexpr int FadeStepMs = 30000;
} // namespace

WsjtxFollower::WsjtxFollower(AppContext& context, AppWindows& windows)
    : m_windows(windows), m_session(context.folder, context.store)
{
    connect(&m_session, &wsjtx::WsjtxSession::workedChanged, this, &WsjtxFollower::follow);
    connect(&m_session, &wsjtx::WsjtxSession::heardChanged, this, &WsjtxFollower::redrawMap);
    m_fade.setInterval(FadeStepMs);
    connect(&m_fade, &QTimer::timeout, this, &WsjtxFollower::redrawMap);
    // Applied after the connections are made, so changes signalled meanwhile already reach the
    // handlers.
    m_session.applySetting();
}

void WsjtxFollower::mapOpened(MapWindow* map)
{
    m_map = map;
    redrawMap();
}

void WsjtxFollower::redrawMap()
{
    if (!m_map)
        return;
    // No layer while nothing is heard: the map stays as it is without the listener.
    if (m_session.heard().stations().isEmpty()) {
        m_fade.stop();
        m_map->view().setLayer(HeardLayer, {});
        return;
    }
    // Starting a running timer would begin its interval anew; the check keeps the steps regular
    // while stations come in.
    if (!m_fade.isActive())
        m_fade.start();
    // The stations and the time are read at each drawing, not captured here, so this object must
    // outlive the layer's use.
    m_map->view().setLayer(HeardLayer, [this](QImage& picture, const MapFrame& frame, const MapProjection& projection) {
        wsjtx::drawHeardStations(picture, frame, projection, m_session.heard().stations(),
                                 QDateTime::currentDateTimeUtc(), m_session.heardMinutes());
    });
    m_map->view().refreshLayers();
}

void WsjtxFollower::follow(const wsjtx::WsjtxSession::Worked& worked)
{
    if (worked.call.isEmpty())
        return;
    if (PrefixFinderWindow* finder = m_windows.finder())
        finder->showEntityOf(worked.call);
    MapWindow* map = m_windows.map();
    if (!map)
        return;
    // The reported grid comes first; without one, the position of the call's entity stands in, and
    // an unknown call leaves the map's target alone.
    QString target = worked.grid;
    if (target.isEmpty()) {
        const entity::Lookup* lookup = m_session.lookup();
        const entity::Match match = lookup ? lookup->find(worked.call) : entity::Match();
        if (match.found())
            target = entity::locatorOf(match.longitude, match.latitude);
    }
    if (!target.isEmpty())
        map->calculateTarget(target);
}

void WsjtxFollower::showStation(const wsjtx::HeardStation& station)
{
    if (PrefixFinderWindow* finder = m_windows.finder())
        finder->showEntityOf(station.call);
    const QString target = station.grid.isEmpty() ? station.locator : station.grid;
    // Checked before the map is opened, so a station without a place does not bring up a window.
    if (target.isEmpty())
        return;
    LocatorMapLink* map = m_windows.openMap();
    map->showMapWindow();
    map->calculateTarget(target);
}
