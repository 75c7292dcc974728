#pragma once

#include <QString>

#include <optional>

// The azimuths a rotator can be set to, in the rotator's own degrees: clockwise from north, and
// beyond 0 or 360 where the rotator turns further (−180 is south reached anticlockwise, 420 is 60°
// reached after a full turn).
struct AzimuthRange {
    double minimum = 0;
    double maximum = 360;

    // Whether `position` (rotator degrees) lies within the range, with a hundredth of a degree to spare.
    bool contains(double position) const;
    // "0…450", "−180…180" (a true minus sign), as the status line and the dialog show a range.
    QString text() const;
    // A range a rotator can have: at least one degree wide and no wider than two full turns.
    bool isPlausible() const;

    friend bool operator==(const AzimuthRange&, const AzimuthRange&) = default;
};

namespace azimuth {

// A bearing (any degrees) folded into 0 ≤ bearing < 360.
double normalised(double degrees);

// The rotator position that points the antenna at `bearing` (degrees clockwise from north, any
// value, folded into 0…360): of the positions bearing + k·360 within `range`, the one nearest the
// antenna's position `current` (rotator degrees), so that an overlapping rotator takes the shorter
// of its two ways; the lower of two equally near. nullopt when no position within the range points
// there (a rotator of less than a full turn).
std::optional<double> positionFor(double bearing, double current, const AzimuthRange& range);

// Whole degrees as the program shows a bearing: "292°" (0 to 359; 359.6 shows as "0°").
QString degreesText(double bearing);

} // namespace azimuth
