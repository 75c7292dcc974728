/*
 * Keeps the home locator in two forms, as text in the state for the full calculation and decoded
 * for the quick read-out. Both ways of setting the home must refresh the decoded form, or the two
 * would measure from different homes.
 */
#include "map/map_measurement.h"

#include "geo/number_text.h"

void MapMeasurement::setHome(const QString& home)
{
    m_state.HomeLocator = home.toStdString();
    m_home = geo::decodeHome(m_state.HomeLocator);
}

void MapMeasurement::takeHomePosition(const QString& homeField)
{
    geo::CalcHomePos(m_state, homeField.toStdString());
    m_home = geo::decodeHome(m_state.HomeLocator);
}

std::optional<MapMeasurement::Result> MapMeasurement::measureTo(const QString& target)
{
    m_state.WorkLocator = target.toStdString();
    geo::CalcDistance(m_state);
    // The text -1 marks a failed calculation; it is tested before the texts are parsed as numbers.
    if (m_state.DistanceText == "-1")
        return std::nullopt;
    Result result;
    // The numbers are parsed from the texts, so they carry the same rounding as what is displayed.
    result.kilometres = static_cast<long long>(geo::ParseSignedNumber(m_state.DistanceText));
    result.azimuth = static_cast<int>(geo::ParseSignedNumber(m_state.AzimuthText));
    result.target = {static_cast<float>(geo::ParseSignedNumber(m_state.LongitudeText)),
                     static_cast<float>(geo::ParseSignedNumber(m_state.LatitudeText))};
    return result;
}

MapMeasurement::Reading MapMeasurement::readingAt(float longitudeWest, float latitudeNorth) const
{
    Reading reading;
    std::string locator = geo::World2Maiden(longitudeWest, latitudeNorth);
    reading.locator = QString::fromLatin1(locator.data(), static_cast<qsizetype>(locator.size()));
    if (m_home)
        reading.fromHome = geo::measureFrom(*m_home, locator);
    return reading;
}
