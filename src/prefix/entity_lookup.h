#pragma once

#include "geo/long_path.h"
#include "prefix/cty_data.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Which entity a call sign is in, over a cty.dat read whole, and the beam heading and distance
// from a home locator to it. Pure QtCore.
//
// How a call is read, rule by rule, with the reason for each:
//  1. Upper case, blanks around it ignored; only letters, digits and '/' (anything else is no call).
//  2. An exact call of cty.dat (=CALL) wins, for the whole call and then for the call without its
//     operating suffixes (rule 5): the file names those stations one by one because their prefix
//     would put them elsewhere (3D2AG/P is Rotuma, W1AW/KG4 Guantanamo Bay).
//  3. The shape of an amateur call is checked before any prefix is looked up, so that a word or a
//     serial number never gets a country: one part is a call, a prefix of one or two characters
//     (or a digit and two letters, as 3DA), at least one of them a letter, then one digit, then up
//     to seven characters ending in a letter (DL1ABC, 2E0ABC, 3DA0RS, special-event calls as
//     DP44N44T); every other part is at most five letters and digits; at most four parts.
//     INVALID, ABC, ABC/1, AB1234, ABC12AA are no calls.
//  4. /MM and /AM after the call: maritime and aeronautical mobiles are in no entity.
//  5. Operating suffixes after the call leave the station where it is: every single letter (/P, /M,
//     /A, /B, /R, /E, /J: portable, mobile, rover, second operator, beacon ...), /QRP, /QRPP, /BCN,
//     /LH, and any suffix of three or more letters that is not a place prefix (rule 7): a word
//     says nothing about the place (DH1TW/NOT is no American, OK1ABC/LGT no Norwegian).
//  6. A lone digit after the call moves it into that call area (W1ABC/4 is W4ABC, UA3ABC/9 is in
//     Asiatic Russia): the call's last digit is replaced.
//  7. A part names the place only when it is a place prefix: listed whole in cty.dat (KH6, VP2M),
//     an entity's primary prefix (CE0Y), or one of those followed by a call-area digit (VE3, SM3).
//     A part is never a place because a longer word begins with a prefix (UNI is not Kazakhstan).
//     Of a compound call the one part that is a place prefix is the place (N1A/VP2M is Montserrat,
//     W1X/KH6 Hawaii, K1A/CE0Y Easter Island, DL/EA8ABC Germany).
//  8. A call alone is looked up by its longest prefix in cty.dat (KG4 is Guantanamo Bay only with
//     exactly two letters after it: KG4AB, not KG4ABC).
//  9. Where the rules cannot decide, the answer follows them and says it is ambiguous: when no
//     part or more than one is a place prefix, the shorter part is the place (9H5A/C6A: the
//     Bahamas); when a lone digit moves the call into another entity and the prefix that placed
//     the call without it ends in its digit (KH6ABC/4: Midway by the call area, or a station of
//     Hawaii on the mainland? UA3ABC/9 is plainly in Asiatic Russia).
// Every answer says how it was found (howFound()): "=3D2AG/P", "prefix KH6 of W1X/KH6".
namespace entity {

enum class Outcome {
    Found,
    NoEntity,       // no prefix of the file matches
    MobileAtSea,    // .../MM: maritime mobile, in no entity
    MobileInTheAir, // .../AM: aeronautical mobile, in no entity
    NotACall,       // not the shape of an amateur call (rules 1 and 3)
};

// The best entity for one call, with the overrides of the alias that decided already applied.
struct Match {
    Outcome outcome = Outcome::NoEntity;
    QString call;      // the call as asked, upper case, trimmed
    QString lookedUp;  // what was looked up: the call, or the location part, after the rules ("W4ABC", "KH6")
    QString matchedBy; // the prefix that matched, or "=CALL" for an exact call
    const cty::Entity* entity = nullptr;
    const cty::Alias* alias = nullptr; // the alias that decided: the values below are its and its entity's
    int cqZone = 0;
    int ituZone = 0;
    QString continent;
    double latitude = 0;    // degrees north-positive
    double longitude = 0;   // degrees WEST-positive
    double utcOffset = 0;   // hours, local = UTC + offset
    bool ambiguous = false; // the rules could not decide; the answer is the one they give (rule 9)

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

// Whether `text` (upper case) has the shape of an amateur call: rule 3 above.
bool isCallShaped(QStringView text);

// How the match was found, for scripts and the entity line's tip: "=3D2AG/P" for an exact call,
// "prefix KH6 of W1X/KH6" for a prefix; empty when nothing was found.
QString howFound(const Match& match);

// The aliases of cty.dat that can bear on the answer for `call`: read with this filter, the file
// gives a Lookup whose find(call) answers as one of the whole file does.
cty::AliasFilter aliasesBearingOn(const QString& call);

// Texts by their characters, each with a number (an alias's index): a table of open addressing that
// is looked up by a view, without a copy. Of two equal texts the first added stays. The texts are
// kept as views: they must outlive the index.
class TextIndex {
public:
    void add(QStringView text, qsizetype number) { add(text, number, hashOf(text)); }
    void add(QStringView text, qsizetype number, quint64 hash);
    // The number of `text`, or -1; with its hash when the caller has it already (hashOf()).
    qsizetype find(QStringView text) const { return find(text, hashOf(text)); }
    qsizetype find(QStringView text, quint64 hash) const;

    // FNV-1a over the characters: a text's hash is its beginning's hash with one more character.
    static constexpr quint64 EmptyHash = 14695981039346656037ULL;
    static quint64 hashWith(quint64 hash, QChar c) { return (hash ^ c.unicode()) * 1099511628211ULL; }
    static quint64 hashOf(QStringView text);

private:
    // A slot is small, so that the table of twenty thousand calls stays in the processor's cache: the
    // text's hash folded to 32 bits, which also places it, and where the text is. Most texts looked up
    // are in no slot.
    struct Slot {
        quint32 check = 0;
        qint32 entry = -1; // into m_entries; -1 for an empty slot
    };
    struct Entry {
        const QChar* chars = nullptr;
        qint32 size = 0;
        qint32 number = -1;
        QStringView text() const { return {chars, size}; }
    };
    std::vector<Slot> m_slots; // 2^m_bits of them, at least half again as many as the texts
    std::vector<Entry> m_entries;
    int m_bits = 0;
    void grow();
    static quint32 checkOf(quint64 hash) { return quint32(hash ^ (hash >> 32)); }
    // A text's first slot: FNV leaves the bits of a short text's hash unevenly mixed, so they are
    // mixed once more (Fibonacci hashing) and the top bits taken. A growing table places its texts
    // again by their checks alone.
    std::size_t slotOf(quint32 check) const
    {
        return std::size_t((quint64{check} * 0x9E3779B97F4A7C15ULL) >> (64 - m_bits));
    }
};

// Looks up calls in one cty.dat.
class Lookup {
public:
    explicit Lookup(cty::CtyData data);

    const cty::CtyData& data() const { return m_data; }

    // The best entity for `call` (any case, blanks around it ignored), by the rules above.
    Match find(const QString& call) const;

    // The entity of a search key of the prefix finder: a call as find() reads it, or a prefix
    // alone ("DL", "VK9X"), which names an entity when it is a place prefix (rule 7). A key that is
    // neither is NotACall; a prefix that names no entity is NoEntity.
    Match findKey(const QString& key) const;

    // Whether `part` is a place prefix (rule 7).
    bool isPlacePrefix(QStringView part) const;

    // The entity of one country.txt record, from its prefix and DXCC columns: the prefix's own
    // entry when it belongs to the entity the DXCC column names (with its overrides), else that
    // entity, else the best entity of the prefix (a line a user added under a new designation).
    Match forRecord(const QString& prefix, const QString& dxcc) const;

private:
    // The alias that the longest prefix of `text` names, or null. `wholeCall`: text is a call,
    // not just a prefix (a call after KG4 decides whether it is Guantanamo).
    const cty::Alias* longestPrefix(QStringView text, bool wholeCall) const;
    const cty::Alias* exactCall(QStringView call) const;
    // `match` (its call and what was looked up) found by `alias`.
    Match matchOf(Match match, const cty::Alias& alias) const;
    // The entity index a part names by its longest prefix, or -1.
    qsizetype entityOf(QStringView text, bool wholeCall) const;
    const cty::Alias* placeAlias(QStringView part) const;
    // An alias of the file, or past them one made for a primary prefix the file does not list.
    const cty::Alias& aliasAt(qsizetype index) const;

    cty::CtyData m_data;
    TextIndex m_prefixes; // alias index by text, the first in the file wins
    TextIndex m_calls;
    TextIndex m_primaries; // aliasAt() index by an entity's primary prefix, upper case
    QList<cty::Alias> m_primaryAliases;
    qsizetype m_longestPrefix = 0;
    // Which lengths the prefixes and primary prefixes have, by their first two characters: bit n for
    // n characters (bit 31 for 31 or more). Most lengths are never looked up at all.
    static constexpr int CallCharacters = 37; // A-Z, 0-9, '/'
    std::array<quint32, std::size_t{CallCharacters} * (CallCharacters + 1)> m_prefixLengths{};
    void notePrefixLength(QStringView text);
    bool mayBePrefix(QStringView text) const;
    // A sieve over the exact calls (two bits of each call's hash set): most calls are none of them,
    // and the sieve, small enough to stay in the processor's cache, says so without a look into the
    // table of twenty thousand.
    std::vector<quint64> m_callSieve;
    int m_sieveBits = 0; // the sieve holds 2^m_sieveBits bits
    std::array<std::size_t, 2> sieveBitsOf(quint64 hash) const;
    bool mayBeExactCall(quint64 hash) const;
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

// Why nothing was found, as describe() says it after the call: "not a call sign"; empty for Found.
QString whyNotFound(Outcome outcome);

// The line of describe() as far as it fits (`fits` says whether a text does): the parts are left out
// from the least important on — UTC offset, zones, continent, distance, long path, heading, prefix —
// and the entity always stays. Without any that fits, the shortest (the caller cuts it).
QString describeWithin(const Match& match, const std::optional<Heading>& heading,
                       const std::function<bool(const QString&)>& fits);

} // namespace entity
