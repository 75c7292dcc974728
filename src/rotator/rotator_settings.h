#pragma once

#include "rotator/azimuth_range.h"

#include <QString>

#include <optional>

class SettingsStore;

// The antenna rotator as the user set it up: where its rotctld listens, its azimuth range, the
// antenna's beam width and where it parks. Kept in the program's own settings file (the store's
// application "Kestrava", section "Rotator"); an empty Address means no rotator is set up, and then
// the program shows and sends nothing of it.
struct RotatorSettings {
    static constexpr const char* Application = "Kestrava";
    static constexpr const char* Section = "Rotator";
    static constexpr const char* DefaultHost = "localhost";
    static constexpr quint16 DefaultPort = 4533;  // rotctld's own default
    static constexpr int DefaultBeamWidth = 30;   // degrees, a typical Yagi's half-power width
    static constexpr double DefaultTolerance = 2; // degrees: "there" when the antenna is this near

    // Which range the rotator has: the one rotctld reports, or one of the usual kinds.
    enum class Range { FromRotator, From0To360, FromMinus180To180, From0To450 };

    QString host; // empty: no rotator set up
    quint16 port = DefaultPort;
    Range range = Range::FromRotator;
    int beamWidth = DefaultBeamWidth;
    std::optional<double> park; // bearing to park at; nullopt: the rotator's own park position
    double tolerance = DefaultTolerance;

    bool isSetUp() const { return !host.isEmpty(); }
    // "host:port" ("[::1]:4533" for an IPv6 address); empty when no rotator is set up.
    QString address() const;
    // The fixed range chosen, or nullopt for the one rotctld reports.
    std::optional<AzimuthRange> fixedRange() const;

    static RotatorSettings load(SettingsStore& store);
    // false when a value could not be written.
    bool save(SettingsStore& store) const;
};

namespace rotatorsettings {

struct Address {
    QString host;
    quint16 port = RotatorSettings::DefaultPort;
};

// Reads "host:port", "host" (rotctld's port), "[v6]:port" or "[v6]"; nullopt when it is none of
// these (an empty host, a port outside 1…65535, blanks inside).
std::optional<Address> parseAddress(const QString& text);

// The range's stored name ("rotator", "0-360", "-180-180", "0-450") and back (unknown: FromRotator).
QString rangeKey(RotatorSettings::Range range);
RotatorSettings::Range rangeFromKey(const QString& key);
// The range's caption in the dialog ("From rotctld", "0…360", …).
QString rangeCaption(RotatorSettings::Range range);

} // namespace rotatorsettings
