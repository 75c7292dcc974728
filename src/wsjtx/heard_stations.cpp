/*
 * Turns decoded messages into a list with one entry per sending call, newest first. A decode is
 * read into its parts, the sender's old entry is taken out or a new one begun, its position worked
 * out where needed, and the entry put back at the front. Position, locator, distance and azimuth
 * come from the entity lookup, the grid and the home locator, so lookup and home should be set
 * before the first decode is added. The list does not shrink by itself: the caller has to run
 * forgetOlderThan.
 */
#include "wsjtx/heard_stations.h"

#include "geo/locator.h"
#include "prefix/entity_lookup.h"
#include "wsjtx/message_text.h"

#include <array>

namespace wsjtx {

namespace {

struct Band {
    quint64 low; // Hz
    quint64 high;
    const char* name;
};

// The amateur bands of the three IARU regions together, as loggers name them.
constexpr std::array<Band, 16> Bands = {{
    {135700, 137800, "2200m"},
    {472000, 479000, "630m"},
    {1800000, 2000000, "160m"},
    {3500000, 4000000, "80m"},
    {5060000, 5450000, "60m"},
    {7000000, 7300000, "40m"},
    {10100000, 10150000, "30m"},
    {14000000, 14350000, "20m"},
    {18068000, 18168000, "17m"},
    {21000000, 21450000, "15m"},
    {24890000, 24990000, "12m"},
    {28000000, 29700000, "10m"},
    {50000000, 54000000, "6m"},
    {70000000, 71000000, "4m"},
    {144000000, 148000000, "2m"},
    {420000000, 450000000, "70cm"},
}};

} // namespace

QString bandOf(quint64 hertz)
{
    for (const Band& band : Bands) {
        // Both edges belong to the band: 14350000 Hz is still 20m, while 14350001 Hz lies in no
        // band and gives an empty string.
        if (hertz >= band.low && hertz <= band.high)
            return QString::fromLatin1(band.name);
    }
    return QString();
}

// The sign must match exactly; an empty or unlisted one falls through to the mode from the status.
QString modeOf(const QString& sign, const QString& statusMode)
{
    static const std::array<std::pair<const char*, const char*>, 8> Signs = {{{"~", "FT8"},
                                                                              {"+", "FT4"},
                                                                              {"#", "JT65"},
                                                                              {"@", "JT9"},
                                                                              {"$", "JT4"},
                                                                              {"&", "MSK144"},
                                                                              {":", "Q65"},
                                                                              {"`", "FST4"}}};
    for (const auto& [key, name] : Signs) {
        if (sign == QLatin1String(key))
            return QString::fromLatin1(name);
    }
    return statusMode;
}

// Works in two passes: the entity gives a name and a rough position, then a valid grid overrides
// the coordinates but leaves the entity's name and prefix. With a grid that fails the check, the
// entity's position stands.
void HeardStations::place(HeardStation& station) const
{
    station.hasPosition = false;
    station.positionFromGrid = false;
    if (m_lookup) {
        const entity::Match match = m_lookup->find(station.call);
        if (match.found()) {
            station.entityName = match.entity->name;
            station.entityPrefix = match.entity->primaryPrefix.toUpper();
            station.latitude = match.latitude;
            station.longitudeWest = match.longitude;
            station.hasPosition = true;
        }
    }
    if (!station.grid.isEmpty()) {
        // Padding is done on a copy, so station.grid keeps the text as it was sent.
        std::string locator = station.grid.toStdString();
        geo::PadLocator(locator);
        if (geo::CheckLocator(locator)) {
            const geo::Position centre = geo::LocatorCentre(locator);
            station.latitude = centre.latitude;
            station.longitudeWest = centre.longitude;
            station.hasPosition = true;
            station.positionFromGrid = true;
        }
    }
    // The entry may come from the list with values for its former grid, so these are emptied
    // before the early return below can leave them standing.
    station.locator.clear();
    station.kilometres.reset();
    station.azimuth.reset();
    if (!station.hasPosition)
        return;
    station.locator = entity::locatorOf(station.longitudeWest, station.latitude);
    if (const std::optional<entity::Heading> heading =
            entity::headingFrom(m_home, station.longitudeWest, station.latitude)) {
        station.kilometres = heading->kilometres;
        station.azimuth = heading->azimuth;
    }
}

bool HeardStations::add(const Decode& decode, quint64 dialFrequency, const QString& statusMode, const QDateTime& now)
{
    const MessageText text = readMessageText(decode.text);
    if (text.kind == TextKind::FreeText || text.from.isEmpty())
        return false;
    HeardStation station;
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        if (m_stations.at(i).call == text.from) {
            index = i;
            break;
        }
    }
    // Taking the entry out here and prepending it at the end moves a known station to the front,
    // which keeps the list newest first without sorting. Code that draws the list backwards relies
    // on that order.
    if (index >= 0)
        station = m_stations.takeAt(index);
    station.call = text.from;
    // A message without a grid, such as a report, does not erase the grid sent earlier and does
    // not count as a change.
    const bool gridChanged = !text.grid.isEmpty() && text.grid != station.grid;
    if (!text.grid.isEmpty())
        station.grid = text.grid;
    // The entity lookup and heading are worked out for a new call or a new grid; other decodes
    // keep the stored results.
    if (index < 0 || gridChanged)
        place(station);
    station.snr = decode.snr;
    // The decode's offset is added to the dial frequency: 14074000 + 1500 = 14075500 Hz, which is
    // 20m.
    station.band = bandOf(dialFrequency + decode.deltaFrequency);
    station.mode = modeOf(decode.mode, statusMode);
    station.calledCq = text.kind == TextKind::Cq;
    station.cqModifier = text.cqModifier;
    station.lastText = decode.text.simplified();
    station.lastHeard = now;
    m_stations.prepend(station);
    return true;
}

bool HeardStations::forgetOlderThan(const QDateTime& now, int minutes)
{
    // The minutes are widened before they are multiplied. With 15 minutes the limit lies 900 s
    // back, and a station heard exactly then is kept.
    const QDateTime limit = now.addSecs(-qint64(minutes) * 60);
    const qsizetype before = m_stations.size();
    m_stations.removeIf([&limit](const HeardStation& station) { return station.lastHeard < limit; });
    return m_stations.size() != before;
}

// Compares the call exactly, case included, and returns null when it is not listed. The pointer
// leads into the list, so it must not be kept past the next add, forgetOlderThan or clear.
const HeardStation* HeardStations::find(const QString& call) const
{
    for (const HeardStation& station : m_stations) {
        if (station.call == call)
            return &station;
    }
    return nullptr;
}

} // namespace wsjtx
