/*
 * Converts the rotator settings to and from text values in the settings store. Host and port share
 * one address string, which address() writes and parseAddress() reads, so the two must agree on
 * brackets and the port separator. One table ties each range to its stored key and its fixed
 * limits, and the lookups in both directions go through it. Loading starts from the defaults and
 * replaces a value only when the stored text passes its check, so a damaged entry costs that one
 * setting and not the rest.
 */
#include "rotator/rotator_settings.h"

#include "common/settings_store.h"

#include <array>
#include <cmath>

namespace {
const QString AddressKey = QStringLiteral("Address");
const QString RangeKey = QStringLiteral("Range");
const QString BeamWidthKey = QStringLiteral("BeamWidth");
const QString ParkKey = QStringLiteral("Park");
const QString ToleranceKey = QStringLiteral("Tolerance");

// The same limits as the beam width box in the dialog; a wider range there would let the user save
// a width that load() ignores.
constexpr int MinBeamWidth = 1;
constexpr int MaxBeamWidth = 180;
constexpr double MaxTolerance = 20;

// One row for each range. The keys are written to the settings file, so changing one makes ranges
// saved under it load as FromRotator. An empty `fixed` means the limits have to come from the
// daemon.
struct RangeEntry {
    RotatorSettings::Range range;
    const char* key;
    std::optional<AzimuthRange> fixed;
};
const std::array<RangeEntry, 4> Ranges = {{
    {RotatorSettings::Range::FromRotator, "rotator", std::nullopt},
    {RotatorSettings::Range::From0To360, "0-360", AzimuthRange{0, 360}},
    {RotatorSettings::Range::FromMinus180To180, "-180-180", AzimuthRange{-180, 180}},
    {RotatorSettings::Range::From0To450, "0-450", AzimuthRange{0, 450}},
}};

// A missing entry and a blank one both come back as an empty string, which the number conversions
// and parseAddress() reject, so either leaves the default in place.
QString read(SettingsStore& store, const QString& key)
{
    return store.read(QLatin1String(RotatorSettings::Application), QLatin1String(RotatorSettings::Section), key)
        .value_or(QString())
        .trimmed();
}
} // namespace

QString RotatorSettings::address() const
{
    if (!isSetUp())
        return {};
    // A colon in the host marks an IPv6 address. Brackets keep its own colons apart from the one
    // before the port: "::1" with port 4533 becomes "[::1]:4533", while "localhost" becomes
    // "localhost:4533".
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return shownHost + u':' + QString::number(port);
}

std::optional<AzimuthRange> RotatorSettings::fixedRange() const
{
    for (const RangeEntry& entry : Ranges)
        if (entry.range == range)
            return entry.fixed;
    return std::nullopt;
}

RotatorSettings RotatorSettings::load(SettingsStore& store)
{
    RotatorSettings settings;
    // Host and port are taken together or not at all: an address with a bad port leaves the host
    // empty, and the rotator counts as not set up.
    if (const auto address = rotatorsettings::parseAddress(read(store, AddressKey))) {
        settings.host = address->host;
        settings.port = address->port;
    }
    settings.range = rotatorsettings::rangeFromKey(read(store, RangeKey));
    bool ok = false;
    const int beam = read(store, BeamWidthKey).toInt(&ok);
    if (ok && beam >= MinBeamWidth && beam <= MaxBeamWidth)
        settings.beamWidth = beam;
    const double park = read(store, ParkKey).toDouble(&ok);
    if (ok && std::isfinite(park))
        settings.park = azimuth::normalised(park);
    // Zero is refused and 20 is still accepted. The comparisons also turn away "nan" and "inf", so
    // no separate finite check is needed.
    const double tolerance = read(store, ToleranceKey).toDouble(&ok);
    if (ok && tolerance > 0 && tolerance <= MaxTolerance)
        settings.tolerance = tolerance;
    return settings;
}

bool RotatorSettings::save(SettingsStore& store) const
{
    const QString application = QLatin1String(Application);
    const QString section = QLatin1String(Section);
    // Stays in scope across the five writes below.
    SettingsBatch batch(store);
    bool written = store.write(application, section, AddressKey, address());
    // The write stands to the left of `&&` so that it runs even after an earlier one has failed;
    // with the operands swapped, the first failure would skip the remaining values.
    written = store.write(application, section, RangeKey, rotatorsettings::rangeKey(range)) && written;
    written = store.write(application, section, BeamWidthKey, QString::number(beamWidth)) && written;
    written = store.write(application, section, ParkKey, park ? QString::number(*park) : QString()) && written;
    written = store.write(application, section, ToleranceKey, QString::number(tolerance)) && written;
    return written;
}

namespace rotatorsettings {

// Splits the text at the port separator and checks both halves. "localhost:4533" gives both parts,
// "localhost" keeps the default port, and "localhost:" is refused because a colon promises a port.
std::optional<Address> parseAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u' ') || trimmed.contains(u'\t'))
        return std::nullopt;
    Address address;
    QString portText;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        // For "[::1]:4533" the closing bracket is at index 4, so the host is the three characters
        // "::1" and ":4533" is left over. What follows the bracket must be empty or a colon with a
        // port.
        address.host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            portText = rest.mid(1);
            if (portText.isEmpty())
                return std::nullopt;
        }
    } else {
        const qsizetype colon = trimmed.lastIndexOf(u':');
        // Two colons without brackets: an IPv6 address without a port.
        if (colon >= 0 && trimmed.indexOf(u':') == colon) {
            address.host = trimmed.left(colon);
            portText = trimmed.mid(colon + 1);
            if (portText.isEmpty())
                return std::nullopt;
        } else {
            address.host = trimmed;
        }
    }
    // Catches forms with nothing in the host's place, such as ":4533" and "[]".
    if (address.host.isEmpty())
        return std::nullopt;
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        address.port = static_cast<quint16>(port);
    }
    return address;
}

QString rangeKey(RotatorSettings::Range range)
{
    for (const RangeEntry& entry : Ranges)
        if (entry.range == range)
            return QLatin1String(entry.key);
    return QLatin1String(Ranges.front().key);
}

// An unknown or empty key falls back to FromRotator, which assumes no limits of its own.
RotatorSettings::Range rangeFromKey(const QString& key)
{
    for (const RangeEntry& entry : Ranges)
        if (key == QLatin1String(entry.key))
            return entry.range;
    return RotatorSettings::Range::FromRotator;
}

QString rangeCaption(RotatorSettings::Range range)
{
    for (const RangeEntry& entry : Ranges)
        if (entry.range == range)
            return entry.fixed ? entry.fixed->text() : QStringLiteral("As rotctld reports it");
    return {};
}

} // namespace rotatorsettings
