/*
 * Resolves names by trying the exact spelling first, so a folder is listed only when that fails
 * and an exact match wins over one differing in case.
 */
#include "common/file_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return exact;
}

QString findPathCaseInsensitive(const QString& folder, const QString& relative)
{
    QString path = folder;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    // Each part is searched in the folder found so far, so "Maps/a.bmp" can resolve to
    // "maps/A.BMP".
    for (const QString& part : parts)
        path = findCaseInsensitive(path, part);
    return path;
}
