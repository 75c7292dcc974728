#pragma once

#include <QObject>
#include <QWidget>

#include <optional>

class MapWindow;
class RotatorActions;
class RotatorConnection;
class RotatorStatus;
class SettingsStore;

// The antenna rotator on the map window: "Turn SP" and "Turn LP" for the result of Calculate (with
// Stop and Park, in the status line beside the antenna's position "Antenna 292°, turning to 112°"),
// "Turn antenna here" and "Turn antenna here (long path)" for the point under the pointer at the end of
// the pop-up menu with "Rotator…", and the antenna's beam on the map: a wedge of the beam width from
// home on the azimuthal map, the great-circle bearing line from home on the world and user maps.
// Without a rotator set up nothing of it is shown or drawn.
class MapRotator : public QObject {
    Q_OBJECT
public:
    MapRotator(MapWindow& window, RotatorConnection* connection, SettingsStore* store);

    // The short-path bearing of the last Calculate; nullopt before one (or for home = target).
    std::optional<double> resultBearing() const;
    // The short-path bearing from home to where the right button was last pressed on the map.
    std::optional<double> pointerBearing() const;

    RotatorActions& resultActions() const { return *m_resultActions; }
    RotatorActions& pointerActions() const { return *m_pointerActions; }
    RotatorStatus& status() const { return *m_status; }
    // The widget over the map that draws the beam (a child of the map surface).
    QWidget* beam() const { return m_beam; }

private:
    MapWindow& m_window;
    RotatorConnection* m_connection;
    RotatorActions* m_resultActions;
    RotatorActions* m_pointerActions;
    RotatorStatus* m_status;
    QWidget* m_beam;
};
