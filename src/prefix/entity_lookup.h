#pragma once

#include "geo/long_path.h"
#include "prefix/cty_data.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Which entity a call sign is in, by the rules careful loggers use, over a cty.dat read whole:
// an exact call wins; otherwise the longest matching prefix; of a compound call the part that
// names a location; portable suffixes leave the station where it is; a lone digit after the
// call replaces its call-area digit; maritime and aeronautical mobiles are in no entity.
// Also the beam heading and distance from a home locator to the entity. Pure QtCore.
namespace entity {

enum class Outcome {
    Found,
    NoEntity,       // no prefix of the file matches
    MobileAtSea,    // .../MM: maritime mobile, in no entity
    MobileInTheAir, // .../AM: aeronautical mobile, in no entity
    NotACall,       // empty, or characters a call cannot hold
};

// The best entity for one call, with the overrides of the alias that decided already applied.
struct Match {
    Outcome outcome = Outcome::NoEntity;
    QString call;      // the call as asked, upper case, trimmed
    QString lookedUp;  // what was looked up: the call, or the location part, after the rules ("W4ABC", "KH6")
    QString matchedBy; // the prefix that matched, or "=CALL" for an exact call
    const cty::Entity* entity = nullptr;
    int cqZone = 0;
    int ituZone = 0;
    QString continent;
    double latitude = 0;  // degrees north-positive
    double longitude = 0; // degrees WEST-positive
    double utcOffset = 0; // hours, local = UTC + offset

    bool found() const { return outcome == Outcome::Found; }
};

// The beam heading and distance from a home locator to a position, as the locator map measures them.
struct Heading {
    QString home;   // the home locator as given, upper case ("JO20")
    QString target; // the target's six-character locator ("JO51AA"), the map's Calculate target
    long long kilometres = 0;
    int azimuth = 0;
    geo::LongPath longPath;
};

// The six-character locator of a position (longitude WEST-positive), as the map names it; empty off
// the grid.
QString locatorOf(double longitudeWest, double latitude);

// The short path from `home` (at least four characters of a locator) to the subsquare of the
// position, measured by the map's own routine (geo::CalcDistance, subsquare centre to centre, its
// rounding), and the long path from it. nullopt when the home is no locator.
std::optional<Heading> headingFrom(const QString& home, double longitudeWest, double latitude);
// Whether headingFrom measures from `home`: printable ASCII after the blanks at its ends, and a locator the
// distance routine measures from.
bool isHomeLocator(const QString& home);

// Looks up calls in one cty.dat.
class Lookup {
public:
    explicit Lookup(cty::CtyData data);

    const cty::CtyData& data() const { return m_data; }

    // The best entity for `call` (any case, blanks around it ignored).
    Match find(const QString& call) const;

    // The entity of one country.txt record, from its prefix and DXCC columns: the prefix's own
    // entry when it belongs to the entity the DXCC column names (with its overrides), else that
    // entity, else the best entity of the prefix (a line a user added under a new designation).
    Match forRecord(const QString& prefix, const QString& dxcc) const;

private:
    // The alias that the longest prefix of `text` names, or null. `wholeCall`: text is a call,
    // not just a prefix (a call after KG4 decides whether it is Guantanamo).
    const cty::Alias* longestPrefix(const QString& text, bool wholeCall) const;
    const cty::Alias* exactCall(const QString& call) const;
    Match matchOf(const QString& call, const QString& lookedUp, const cty::Alias& alias) const;

    cty::CtyData m_data;
    QHash<QString, qsizetype> m_prefixes; // alias index by text, the first in the file wins
    QHash<QString, qsizetype> m_calls;
    qsizetype m_longestPrefix = 0;
};

// A Lookup of the cty.dat at a path, read again when the file changes (a country update).
class LookupCache {
public:
    // The lookup, or null with `error` saying why the file could not be used.
    const Lookup* get(const QString& path, QString* error = nullptr);

private:
    std::unique_ptr<Lookup> m_lookup;
    QString m_path;
    QDateTime m_modified;
    qint64 m_size = -1;
    QString m_error;
};

// The one-line description of a match, for the prefix finder's status bar:
// "DL1ABC: Fed. Rep. of Germany (DL) · EU · CQ 14 · ITU 28 · UTC+1 · 54° (LP 234°) · 612 km from JO20";
// without a heading the part from the azimuth on is left out. A call in no entity says so.
QString describe(const Match& match, const std::optional<Heading>& heading);

} // namespace entity
