#pragma once

#include "wsjtx/wsjtx_datagram.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace entity {
class Lookup;
}

// The stations heard in the last minutes, from the decodes WSJT-X and JTDX send: each sender once,
// newest first, with the grid it sent (else its entity's position), its entity, the short path and
// distance from home, its last report, band and mode, and whether it called CQ. Pure QtCore.
namespace wsjtx {

struct HeardStation {
    QString call;
    QString grid;       // the last grid it sent; empty when it sent none
    QString entityName; // empty when its entity is not known
    QString entityPrefix;
    bool hasPosition = false;
    bool positionFromGrid = false;       // the grid it sent, else its entity's position
    double latitude = 0;                 // degrees north-positive
    double longitudeWest = 0;            // degrees WEST-positive
    QString locator;                     // the position as a six-character locator (the map's target)
    std::optional<long long> kilometres; // from home
    std::optional<int> azimuth;          // short path from home, degrees
    int snr = 0;
    QString band;          // "20m"; empty off the amateur bands
    QString mode;          // "FT8"
    bool calledCq = false; // its last message was a CQ
    QString cqModifier;
    QString lastText;
    QDateTime lastHeard; // UTC
};

// The band of a frequency in Hz ("20m", "70cm"); empty outside the amateur bands.
QString bandOf(quint64 hertz);
// The mode a decode's one-character sign stands for ("~" FT8, "+" FT4); `statusMode` otherwise.
QString modeOf(const QString& sign, const QString& statusMode);

class HeardStations {
public:
    // The entities come from `lookup` (none without one); headings from `home`, a locator (none when empty).
    void setLookup(const entity::Lookup* lookup) { m_lookup = lookup; }
    void setHome(const QString& home) { m_home = home; }

    // Adds the sender of a decode heard at `now` on the dial frequency and mode of the sender's last
    // status. false when the message names no sender that can be listed (free text, an unresolved hash).
    bool add(const Decode& decode, quint64 dialFrequency, const QString& statusMode, const QDateTime& now);
    // Forgets stations last heard more than `minutes` before `now`; true when any went.
    bool forgetOlderThan(const QDateTime& now, int minutes);
    void clear() { m_stations.clear(); }

    // Newest first.
    const QList<HeardStation>& stations() const { return m_stations; }
    const HeardStation* find(const QString& call) const;

private:
    void place(HeardStation& station) const;

    const entity::Lookup* m_lookup = nullptr;
    QString m_home;
    QList<HeardStation> m_stations;
};

} // namespace wsjtx

Q_DECLARE_METATYPE(wsjtx::HeardStation)
