#include "map/map_files.h"

#include "common/field_parse.h"
#include "common/program_folder.h"
#include "common/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstring>

bool MapCalibration::usesWorldFrame() const
{
    for (double value : {Left, Top, Height, Width}) {
        if (!std::isfinite(value))
            return true;
    }
    return Height <= 0 || Width <= 0;
}

namespace mapfiles {

QString CalibrationPath(const QString& mapPath)
{
    const QFileInfo picture(mapPath);
    const QString name = picture.fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return {};
    return findCaseInsensitive(picture.path(), name.left(dot + 1) + QStringLiteral("ini"));
}

CalibrationRead ReadCalibration(const QString& mapPath)
{
    CalibrationRead read;
    const QString path = CalibrationPath(mapPath);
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
    const auto file = textfile::readLines(path);
    if (!file) {
        read.error = 75;
        return read;
    }
    const QStringList& lines = file->lines;
    auto line = [&lines](int number) { return number <= lines.size() ? lines.at(number - 1) : QString(); };
    auto number = [&line](int lineNumber) { return fields::leadingNumber(fields::inputField(line(lineNumber))); };
    read.calibration.Left = number(3);
    read.calibration.Top = number(5);
    read.calibration.Height = number(7);
    read.calibration.Width = number(9);
    read.calibration.Description = line(11);
    return read;
}

bool IsMapPictureName(const QString& fileName)
{
    // The chosen map's path is stored as one line of Varnhold.ini.
    if (fileName.contains(u'\r') || fileName.contains(u'\n'))
        return false;
    for (const char* extension : {".bmp", ".gif", ".jpg"}) {
        if (fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive) &&
            fileName.size() > qsizetype(std::strlen(extension)))
            return true;
    }
    return false;
}

QStringList MapPictureNames(const QString& mapsFolder)
{
    QStringList names;
    const QFileInfoList entries =
        QDir(mapsFolder)
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (IsMapPictureName(entry.fileName()))
            names << entry.fileName();
    }
    return names;
}

QString ScreenshotName(const QString& dateStamp, int number)
{
    return QStringLiteral("Varnhold") + dateStamp + u'_' + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) +
           QStringLiteral(".bmp");
}

int NextScreenshotNumber(const QString& folder, const QString& dateStamp)
{
    // One listing of the folder, compared without regard to case, instead of 80 look-ups.
    QSet<QString> present;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        present.insert(entry.toLower());
    int number = 0;
    while (number < ScreenshotLimit && present.contains(ScreenshotName(dateStamp, number).toLower()))
        ++number;
    return number;
}

} // namespace mapfiles
