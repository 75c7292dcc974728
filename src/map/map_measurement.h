#pragma once

#include "geo/distance.h"
#include "geo/locator.h"

#include <QString>

#include <optional>

// What the map window measures, without widgets: the home every measurement starts from, Calculate's
// measurement to the target, and the read-out's measurement to the place under the pointer. The numbers
// come from the geo core; the Calculate results keep the distance routine's texts (CalcDistance), which
// readout::resultTexts turns into the result labels. The read-out writes nothing here: Calculate and it
// share only the home.
class MapMeasurement {
public:
    // The home the read-out measures from (HomeLocator): a locator box's text as it was taken over by
    // Calculate, the window's loading and its activation. Emptying the home box does not change it.
    void setHome(const QString& home);
    QString home() const { return QString::fromStdString(m_state.HomeLocator); }
    // CalcHomePos: the home box's text, upper-cased, becomes the home, and the centre of its subsquare
    // the home position. Nothing happens for a text of fewer than four characters. A text that is no
    // locator leaves the position of the last measurement's target (Calculate's own, never the read-out's).
    void takeHomePosition(const QString& homeField);
    // The home position as CalcHomePos leaves it: west-positive longitude, seven significant digits.
    geo::Position homePosition() const { return {m_state.HomeLongitude, m_state.HomeLatitude}; }

    // Calculate: from the home to the target box's text. None when either is unusable; the texts of the
    // last success are then kept.
    struct Result {
        long long kilometres = 0;
        int azimuth = 0;
        geo::Position target{0, 0}; // read back from the texts, as the target is marked
    };
    std::optional<Result> measureTo(const QString& target);
    // The distance routine's texts of the last measureTo (DistanceText and the others).
    const geo::LocatorState& texts() const { return m_state; }

    // The read-out for the place under the pointer (west-positive longitude): its locator (empty where
    // there is none: beyond 90° N) and, when the home is a locator and the place has one, the distance
    // and azimuth from home.
    struct Reading {
        QString locator;
        std::optional<geo::Measured> fromHome;
    };
    Reading readingAt(float longitudeWest, float latitudeNorth) const;

private:
    geo::LocatorState m_state;
    // The home decoded once for the read-out's many measurements; none while the home is no locator.
    std::optional<geo::HomePoint> m_home;
};
