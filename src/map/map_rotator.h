#pragma once

#include <QImage>
#include <QObject>

#include <optional>
#include <utility>

class MapFrame;
class MapProjection;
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

    // The name of the map's layer that draws the beam.
    static constexpr const char* BeamLayer = "antenna beam";

private:
    // Draws the beam onto the map's picture (a layer of the map view).
    void drawBeam(QImage& picture, const MapFrame& frame, const MapProjection& projection);
    // Draws the beam again when what it shows changed (the antenna's whole degree, the settings).
    void antennaChanged();

    MapWindow& m_window;
    RotatorConnection* m_connection;
    RotatorActions* m_resultActions;
    RotatorActions* m_pointerActions;
    RotatorStatus* m_status;
    // What the beam was last drawn for: bearing in tenths of a degree and width; nullopt: none drawn.
    std::optional<std::pair<long long, int>> m_drawnBeam;
};
