#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// AD1C's country file cty.dat, read whole: every entity with its zones, continent, reference
// position and UTC offset, and every prefix and exact call (`=CALL`) with its overrides. It is
// the file country.txt is made from (countryRecords() writes those records). Pure QtCore.
//
// Conventions, as in the file: longitudes are degrees positive to the WEST (like the program's
// own coordinates), latitudes positive to the north. The UTC offset is kept the usual way round,
// local time = UTC + offset hours (cty.dat writes it with the opposite sign, west-positive).
namespace cty {

inline constexpr auto CtyFileName = "cty.dat";

// The overrides a prefix or exact call may carry after its text: (cq) [itu] <lat/lon> {continent}
// ~offset~. An absent override leaves the entity's value.
struct Overrides {
    std::optional<int> cqZone;
    std::optional<int> ituZone;
    std::optional<double> latitude;
    std::optional<double> longitude; // WEST-positive
    std::optional<QString> continent;
    std::optional<double> utcOffset; // the usual way round (see above)
};

struct Entity {
    QString name;          // "Fed. Rep. of Germany"
    QString primaryPrefix; // as written, without the '*' ("DL", "3D2/c")
    bool dxcc = true;      // false for the entities cty.dat marks '*' (counted for WAE and CQ only)
    int cqZone = 0;        // 1..40
    int ituZone = 0;       // 1..90
    QString continent;     // AF, AN, AS, EU, NA, OC or SA
    double latitude = 0;   // degrees north-positive
    double longitude = 0;  // degrees WEST-positive
    double utcOffset = 0;  // hours, local = UTC + utcOffset
    int line = 0;          // line of its header in the file, from 1
};

// One entry of an entity's alias list, in file order. Small, for a file has some thirty thousand:
// the zone overrides, which half of them carry, are kept in it, the other overrides (rare) apart.
struct Alias {
    QString text;           // the prefix or call, upper case, without '=' and overrides
    qsizetype entity = 0;   // index into CtyData::entities
    int line = 0;           // line of the file it stands on
    int overrides = -1;     // index into CtyData::overrides when it has a position, continent or offset override
    quint8 cqZone = 0;      // its CQ zone override, 0 for none
    quint8 ituZone = 0;     // its ITU zone override, 0 for none
    bool exactCall = false; // written as =CALL: this whole call only
};

struct CtyData {
    QList<Entity> entities;
    QList<Alias> aliases;
    QList<Overrides> overrides; // of the aliases with a position, continent or UTC offset override
    QString version;            // from the =VERyyyymmdd call, empty when there is none

    // All overrides of an alias of this data.
    Overrides overridesOf(const Alias& alias) const
    {
        Overrides all = alias.overrides < 0 ? Overrides() : overrides.at(alias.overrides);
        if (alias.cqZone != 0)
            all.cqZone = alias.cqZone;
        if (alias.ituZone != 0)
            all.ituZone = alias.ituZone;
        return all;
    }
};

// The outcome of reading: the data, or why the text is no cty.dat ("line 12: ...").
struct ParseResult {
    std::optional<CtyData> data;
    QString error;
};

// Which aliases to keep, by their text (as written, any case); every alias is kept without one.
// The others are still read and checked, but not kept: a program that asks about one call needs
// only the few aliases that bear on it.
struct AliasFilter {
    // Whether an alias of this text is kept.
    std::function<bool(QStringView)> keep;
    // The characters (ASCII, upper case) that a text `keep` keeps may begin with: an alias that
    // begins with another is told apart at its first character, the most of a file read for one call.
    std::array<bool, 128> firsts{};

    explicit operator bool() const { return bool(keep); }
    bool keeps(QStringView text) const
    {
        char16_t first = text.isEmpty() ? u'\0' : text.front().unicode();
        if (first >= u'a' && first <= u'z')
            first = char16_t(first - u'a' + u'A');
        return (text.isEmpty() || (first < u'\x80' && firsts[first])) && keep(text);
    }
};

// Reads the text of a cty.dat. Line ends may be CR LF, CR or LF; blank lines are skipped. Every
// field is checked (zones, continent, position, offset, overrides); the first fault ends the
// reading with an error naming its line.
ParseResult parse(QStringView text, const AliasFilter& keep = {});

// The file's bytes, decoded as Latin-1 (cty.dat is ASCII; this is how the country tool reads it).
ParseResult parseBytes(const QByteArray& bytes, const AliasFilter& keep = {});

// Reads the file at `path`. A file that cannot be read (missing, not a regular file, no
// permission, larger than MaxFileBytes) gives an error that says so. `bytes`, when given, gets
// what was read.
ParseResult readFile(const QString& path, QByteArray* bytes = nullptr, const AliasFilter& keep = {});

// cty.dat is about 300 kB; a file far beyond that is refused unread.
inline constexpr qint64 MaxFileBytes = qint64{64} * 1024 * 1024;

// The records of country.txt made from `data`, without their line ends, in the layout and the
// order tools/country/make_country_txt.py writes (see tools/country/README.md): one per prefix,
// the entity's primary prefix first, an entity known only by exact calls under its primary prefix,
// '*' before the designation of an entity that is no DXCC entity. nullopt (with `error` set) when a
// prefix is too long for the record.
std::optional<QStringList> countryRecords(const CtyData& data, QString* error = nullptr);

// The UTC offset as a text: "UTC+1", "UTC-5", "UTC+5:30", "UTC" for 0.
QString utcOffsetText(double hours);

} // namespace cty
