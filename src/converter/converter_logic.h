#pragma once

#include <QString>

// What the locator converter computes, without its dialog: the two conversions and the lines
// its copy buttons put on the clipboard. Longitudes given to the codec are WEST-positive; the
// dialog's boxes hold a magnitude and a hemisphere letter.
namespace converter {

// The two result texts of a locator: magnitude, a decimal point and the hemisphere letter
// ("4.041667E", "50.9375N"). The locator is completed and upper-cased on a copy (JO20 decodes
// as JO20LL); a text shorter than four characters gives two empty texts. Characters that are
// no locator characters reach the codec as they are and give positions off the grid.
struct LocatorPosition {
    QString longitude;
    QString latitude;
};
LocatorPosition locatorToDecimal(const QString& locator);

// The leading decimal number of a box's text after blanks at either end are removed; a point
// is the decimal separator, and a text that does not start with a number gives 0.
float leadingNumber(const QString& text);

// The locator of a position typed as magnitudes and hemispheres. An east longitude (exactly
// "E") and a south latitude (exactly "S") are negated; any other hemisphere text keeps the sign
// as typed, so a minus sign flips the side. Empty when the codec has no locator for the point.
QString decimalToLocator(const QString& longitude, const QString& eastWest, const QString& latitude,
                         const QString& northSouth);

// Every "," replaced by ".": the boxes and labels always show a decimal point.
QString withDecimalPoint(QString text);

// The line end of text handed to other programs on this platform (the program's one platform line end).
QString clipboardLineEnd();

// The copy of the upper frame: "Locator:" + locator (upper case), "Longitude:" + longitude,
// "Latitude:" + latitude, each line ended with lineEnd.
QString locatorCopyText(const QString& locator, const QString& longitude, const QString& latitude,
                        const QString& lineEnd);
// The copy of the lower frame: "Longitude:" + longitude box, "Latitude:" + latitude box,
// "Locator:" + locator (upper case), each line ended with lineEnd.
QString coordinatesCopyText(const QString& longitude, const QString& latitude, const QString& locator,
                            const QString& lineEnd);

} // namespace converter
