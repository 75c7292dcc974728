#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The user maps of the Maps folder and their calibration files, and the numbered screenshots of the
// SavedMaps folder. No widgets.

// What a user map's calibration file says: the frame values of the picture (frame x = 360 + east
// longitude, frame y = 180 - latitude, the map window's coordinate frame) and a description for the window title.
struct MapCalibration {
    double left = 0;     // line 3: frame x of the picture's left edge
    double top = 0;      // line 5: frame y of the picture's top edge
    double height = 0;   // line 7: degrees of latitude from the top edge to the bottom edge
    double width = 0;    // line 9: degrees of longitude from the left edge to the right edge
    QString description; // line 11, the whole line

    // The world frame (180, 90, 360, 180) stands in when the height or the width reads 0. A height or
    // width below 0, or any value that is not a finite number, cannot describe a picture either.
    bool usesWorldFrame() const;
};

// Outcome of reading a calibration file.
struct CalibrationRead {
    MapCalibration calibration; // empty fields (all 0, no description) when the file could not be read
    int error = 0;              // 0, or the error number of the failed open: 53 no such file, 75 not readable
};

namespace mapfiles {

// Folder names inside the program folder.
inline const QString MapsFolder = QStringLiteral("Maps");
inline const QString SavedMapsFolder = QStringLiteral("SavedMaps");

// Larger calibration files are taken as unreadable without being read (a real one has eleven short lines).
constexpr qint64 MaxCalibrationBytes = qint64{64} * 1024;

// The calibration file of a map picture: the picture's file name cut after its first "." with "ini"
// appended, in the same folder (europe.gif -> europe.ini, my.big.map.gif -> my.ini). An existing file is
// found whatever the case of its name. Empty when the picture's file name holds no ".".
QString calibrationPath(const QString& mapPath);

// Reads the calibration file of `mapPath`: lines 3, 5, 7 and 9 as one input field each whose leading
// number counts ("." as decimal separator, 0 when there is none), line 11 whole; lines the file does not
// have read as empty.
CalibrationRead readCalibration(const QString& mapPath);

// The pictures a user can choose in `mapsFolder`: plain files ending in .bmp, .gif or .jpg, whatever the
// case of the extension, sorted by name without regard to case. A name with a line break in it is not
// offered: the chosen map's path must fit in one line of the map settings file.
QStringList mapPictureNames(const QString& mapsFolder);
bool isMapPictureName(const QString& fileName);

// Screenshots: "Varnhold" + date stamp + "_" + a number of at least two digits + ".bmp".
constexpr int ScreenshotLimit = 80;
QString screenshotName(const QString& dateStamp, int number);
// Today's date as text for a screenshot's name, from the system's short date format:
// "/", "." and "," become "_", and a one-digit first part gets a leading "0".
QString dateStamp();
// The same for a given date and short date format (a QLocale format string).
QString dateStamp(const QDate& date, const QString& shortDateFormat);
// The same from the short date text itself; `date` gives the "dd_mm_yyyy" fallback.
QString dateStampFromText(const QString& shortDateText, const QDate& date);
// The number the next screenshot of `dateStamp` gets in `folder`: the lowest from 0 upward whose file does
// not exist (whatever the case of its name), but at most ScreenshotLimit, which is then written over.
int nextScreenshotNumber(const QString& folder, const QString& dateStamp);

} // namespace mapfiles
