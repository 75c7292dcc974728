/*
 * Pairs a map picture with its calibration file by name, reads that file by line number, lists the
 * pictures a folder offers and makes screenshot names. A screenshot name comes about in steps: a
 * stamp from a short date, the lowest free number for that stamp, then both joined. Nothing is
 * kept between calls, so files and folders are looked at afresh each time.
 */
#include "map/map_files.h"

#include "common/field_parse.h"
#include "common/file_lookup.h"
#include "common/program_folder.h"
#include "common/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <cstring>

bool MapCalibration::usesWorldFrame() const
{
    // Finiteness is tested first because a NaN height or width would slip through the test below:
    // comparing NaN with 0 gives false.
    for (double value : {left, top, height, width}) {
        if (!std::isfinite(value))
            return true;
    }
    return height <= 0 || width <= 0;
}

namespace mapfiles {

QString calibrationPath(const QString& mapPath)
{
    const QFileInfo picture(mapPath);
    const QString name = picture.fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return {};
    return findCaseInsensitive(picture.path(), name.left(dot + 1) + QStringLiteral("ini"));
}

CalibrationRead readCalibration(const QString& mapPath)
{
    CalibrationRead read;
    const QString path = calibrationPath(mapPath);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        read.error = 53;
        return read;
    }
    // A folder, a pipe or a giant file under the calibration's name is no calibration file.
    if (!info.isFile() || info.size() > MaxCalibrationBytes) {
        read.error = 75;
        return read;
    }
    // A regular file within the size limit can still fail to open, for example for lack of rights,
    // hence the second 75.
    const auto file = textfile::readLines(path);
    if (!file) {
        read.error = 75;
        return read;
    }
    const QStringList& lines = file->lines;
    // Line numbers count from 1, the list from 0. A number past the end gives empty text, so a
    // short file is read without an index out of range.
    auto line = [&lines](int number) { return number <= lines.size() ? lines.at(number - 1) : QString(); };
    auto number = [&line](int lineNumber) { return fields::leadingNumber(fields::inputField(line(lineNumber))); };
    read.calibration.left = number(3);
    read.calibration.top = number(5);
    read.calibration.height = number(7);
    read.calibration.width = number(9);
    read.calibration.description = line(11);
    return read;
}

bool isMapPictureName(const QString& fileName)
{
    // The chosen map's path is stored as one line of Varnhold.ini.
    if (fileName.contains(u'\r') || fileName.contains(u'\n'))
        return false;
    // The length test asks for at least one character before the extension: a.gif has 5 characters
    // against 4 and passes, .gif alone does not.
    for (const char* extension : {".bmp", ".gif", ".jpg"}) {
        if (fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive) &&
            fileName.size() > qsizetype(std::strlen(extension)))
            return true;
    }
    return false;
}

QStringList mapPictureNames(const QString& mapsFolder)
{
    QStringList names;
    const QFileInfoList entries =
        QDir(mapsFolder)
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (isMapPictureName(entry.fileName()))
            names << entry.fileName();
    }
    return names;
}

QString dateStampFromText(const QString& shortDateText, const QDate& date)
{
    QString text = shortDateText;
    if (text.isEmpty())
        return date.toString(QStringLiteral("dd_MM_yyyy"));
    for (QChar& c : text) {
        if (c == u'/' || c == u'.' || c == u',')
            c = u'_';
    }
    // An underscore at index 1 means a first part of one character: 3/7/2024 has become 3_7_2024
    // and turns into 03_7_2024. Later parts are not padded.
    if (text.indexOf(u'_') == 1)
        text.prepend(u'0');
    return text;
}

QString dateStamp(const QDate& date, const QString& shortDateFormat)
{
    return dateStampFromText(QLocale::c().toString(date, shortDateFormat), date);
}

QString dateStamp()
{
    const QDate today = QDate::currentDate();
    return dateStampFromText(QLocale::system().toString(today, QLocale::ShortFormat), today);
}

QString screenshotName(const QString& dateStamp, int number)
{
    // Only the number goes through arg(), so a % sign in the stamp stays plain text; 7 gives 07.
    return QStringLiteral("Varnhold") + dateStamp + u'_' + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) +
           QStringLiteral(".bmp");
}

int nextScreenshotNumber(const QString& folder, const QString& dateStamp)
{
    // One listing of the folder, compared without regard to case, instead of 80 look-ups.
    QSet<QString> present;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        present.insert(entry.toLower());
    int number = 0;
    // The name is lower-cased to match the set. With 00, 01 and 03 present the loop stops at 2;
    // with 00 to 79 present it stops at 80.
    while (number < ScreenshotLimit && present.contains(screenshotName(dateStamp, number).toLower()))
        ++number;
    return number;
}

} // namespace mapfiles
