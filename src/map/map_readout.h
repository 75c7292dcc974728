#pragma once

#include <QString>

namespace geo {
struct LocatorState;
}

// Texts of the map window's mouse read-out and of the Calculate results, without widgets.
namespace readout {

// A pointer coordinate as the read-out shows it: the magnitude rounded to 4 decimals (an exact half to
// the even neighbour), written with at least one integer digit, always a point, up to six decimals
// without trailing zeros, then `positive` when value > 0 and `negative` otherwise, then "°":
// 12 west gives "12.W°", 0 gives "0.E°".
QString pointerDegrees(float value, QChar positive, QChar negative);

// The read-out's distance from home: the whole kilometres, then " Km" ("1234 Km").
QString pointerKilometres(long long kilometres);

// The miles of the read-out's kilometre text ("1234 Km"): its leading number / 1.6, rounded to a
// whole number with halves to the even neighbour, then " Miles" ("771 Miles").
QString pointerMiles(const QString& kilometreText);

// The miles of the Calculate results: Int(km / 1.609) as a signed number text, then " Miles"
// (" 3619 Miles").
QString resultMiles(double kilometres);

// The five result labels after a Calculate with a target: distance in kilometres and miles,
// azimuth, and the target's longitude and latitude with their hemisphere letters.
struct CalculateTexts {
    QString kilometres; // Label14: " 5840 Km"
    QString miles;      // Label17: " 3629 Miles"
    QString azimuth;    // Label15: " 289 degrees"; " no degrees" when home and target are the same text
    QString longitude;  // Label10: " 73.875W°"
    QString latitude;   // Label11: " 41.22917N°"
};
// The texts from the distance routine's state after CalcDistance; `sameText` tells that the
// home and target boxes hold the same text.
CalculateTexts resultTexts(const geo::LocatorState& state, bool sameText);

// The status line's texts. The heading under the pointer, short path and long path in whole degrees:
// "54° (LP 234°)".
QString headingText(int shortAzimuth);
// The long path of a Calculate result from the short path's whole kilometres and degrees (see
// geo::LongPathFrom): "Long path: 34 177 Km, 21 236 Miles, 112°". Numbers are grouped by thousands
// with a space; the miles are statute miles (1.609344 km), truncated.
QString longPathText(long long shortKilometres, int shortAzimuth);
// Whole statute miles in a distance of whole kilometres, truncated.
long long statuteMiles(long long kilometres);
// A whole number with its thousands set apart by spaces: 34177 gives "34 177".
QString groupedNumber(long long value);

} // namespace readout
