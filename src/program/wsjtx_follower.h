#pragma once

#include "wsjtx/heard_stations.h"
#include "wsjtx/wsjtx_session.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class AppWindows;
class MapWindow;
struct AppContext;

// What WSJT-X and JTDX bring to the program's windows while the program listens to them: the station
// being worked followed in the prefix finder's entity line and on the map (its grid, else its entity's
// position, as the map's target, and Calculate), the heard stations drawn on the map, and a station
// chosen in the heard list shown the same way. With the listener off it does nothing.
class WsjtxFollower : public QObject {
    Q_OBJECT
public:
    WsjtxFollower(AppContext& context, AppWindows& windows);

    wsjtx::WsjtxSession& session() { return m_session; }
    // A map window was made: the heard stations become a layer of it.
    void mapOpened(MapWindow* map);
    // Shows a station chosen in the heard list: the map (opened when needed) and the finder's entity line.
    void showStation(const wsjtx::HeardStation& station);

private:
    void follow(const wsjtx::WsjtxSession::Worked& worked);
    void redrawMap();

    AppWindows& m_windows;
    wsjtx::WsjtxSession m_session;
    QPointer<MapWindow> m_map;
    QTimer m_fade; // the dots fade as the stations get older
};
