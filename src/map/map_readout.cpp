/*
 * Turns measured numbers into the texts shown for the pointer, the calculation's result and the
 * long path. Longitudes are west-positive, so the sign picks the letter and the number is shown
 * without it. The mile conversions differ in divisor and rounding and are not interchangeable:
 * 1000 km reads 625 miles for the pointer and 621 in the result.
 */
#include "map/map_readout.h"

#include "common/field_parse.h"
#include "geo/distance.h"
#include "geo/long_path.h"
#include "geo/number_text.h"

#include <cmath>

namespace readout {

QString pointerDegrees(float value, QChar positive, QChar negative)
{
    // std::nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(std::fabs(static_cast<double>(value)) * 10000.0) / 10000.0;
    // Six fixed decimals guarantee a decimal point, where the removal of zeros stops at the
    // latest, so 100 cannot shrink to 1. For example 12.34567 is rounded to 12.3457, written as
    // 12.345700 and trimmed back.
    QString text = QString::number(rounded, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    text += value > 0 ? positive : negative;
    text += QChar(0x00B0);
    return text;
}

QString pointerKilometres(long long kilometres) { return QString::number(kilometres) + QStringLiteral(" Km"); }

QString pointerMiles(const QString& kilometreText)
{
    // A half goes to the even number: 100 km gives 62.5 and reads 62 miles.
    const double miles = std::nearbyint(fields::leadingNumber(kilometreText) / 1.6);
    return QString::number(static_cast<long long>(miles)) + QStringLiteral(" Miles");
}

QString resultMiles(double kilometres)
{
    const auto miles = static_cast<long long>(std::floor(kilometres / 1.609));
    return QString::fromStdString(geo::SignedIntegerText(miles)) + QStringLiteral(" Miles");
}

CalculateTexts resultTexts(const geo::LocatorState& state, bool sameText)
{
    const double longitude = geo::ParseSignedNumber(state.LongitudeText);
    const double latitude = geo::ParseSignedNumber(state.LatitudeText);
    // The letters are taken from the signs before fabs removes them; a value of 0 reads W or N.
    const QChar east = longitude < 0 ? QLatin1Char('E') : QLatin1Char('W');
    const QChar north = latitude < 0 ? QLatin1Char('S') : QLatin1Char('N');
    CalculateTexts texts;
    texts.longitude = QString::fromStdString(geo::SignedNumberText(std::fabs(float(longitude)))) + east + QChar(0x00B0);
    texts.latitude = QString::fromStdString(geo::SignedNumberText(std::fabs(float(latitude)))) + north + QChar(0x00B0);
    texts.kilometres = QString::fromStdString(state.DistanceText) + QStringLiteral(" Km");
    texts.miles = resultMiles(geo::ParseSignedNumber(state.DistanceText));
    // With `sameText` set the word no replaces the azimuth, while distance and position are still
    // shown.
    const std::string azimuth = sameText ? std::string(" no") : state.AzimuthText;
    texts.azimuth = QString::fromStdString(azimuth) + QStringLiteral(" degrees");
    return texts;
}

QString headingText(int shortAzimuth)
{
    // Only the long path's azimuth is used here, so the distance passed is 0.
    const geo::LongPath longPath = geo::LongPathFrom(0, shortAzimuth);
    const QChar degree(0x00B0);
    // In C++ % keeps the sign, so 360 is added and the remainder taken again: -30 becomes 330, and
    // 360 becomes 0.
    return QString::number(((shortAzimuth % 360) + 360) % 360) + degree + QStringLiteral(" (LP ") +
           QString::number(longPath.azimuth) + degree + QLatin1Char(')');
}

long long statuteMiles(long long kilometres)
{
    // The mile as 1609.344 m exactly, in whole numbers, so that no rounding can carry a mile up.
    return kilometres * 1000000 / 1609344;
}

QString groupedNumber(long long value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234 567, then 1
    // 234 567. Stopping at 0 avoids a leading blank for 123456.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString longPathText(long long shortKilometres, int shortAzimuth)
{
    const geo::LongPath longPath = geo::LongPathFrom(shortKilometres, shortAzimuth);
    // The miles are worked out from the long path's whole kilometres, so both figures describe the
    // same distance.
    return QStringLiteral("Long path: ") + groupedNumber(longPath.kilometres) + QStringLiteral(" Km, ") +
           groupedNumber(statuteMiles(longPath.kilometres)) + QStringLiteral(" Miles, ") +
           QString::number(longPath.azimuth) + QChar(0x00B0);
}

} // namespace readout
