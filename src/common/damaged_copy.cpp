#include "common/damaged_copy.h"

#include "common/text_file.h"

#include <QFile>
#include <QFileInfo>

namespace damagedcopy {

QString copyPath(const QString& path, int number)
{
    const QString first = path + QStringLiteral(".damaged");
    return number <= 1 ? first : first + u'.' + QString::number(number);
}

namespace {

bool isFree(const QString& path)
{
    const QFileInfo taken(path);
    return !taken.exists() && !taken.isSymLink();
}

// A name that holds one of our earlier copies: a plain file, not a link.
bool isEarlierCopy(const QString& path)
{
    const QFileInfo taken(path);
    return taken.isFile() && !taken.isSymLink();
}

// The first free copy name; when there is none, the oldest copy makes room.
QString freeName(const QString& path)
{
    for (int number = 1; number <= MaxCopies; ++number) {
        if (isFree(copyPath(path, number)))
            return copyPath(path, number);
    }
    for (int number = 1; number <= MaxCopies; ++number) {
        if (!isEarlierCopy(copyPath(path, number)))
            return {}; // something else of that name: left alone, and no room is made
    }
    if (!QFile::remove(copyPath(path, 1)))
        return {};
    for (int number = 2; number <= MaxCopies; ++number) {
        if (!QFile::rename(copyPath(path, number), copyPath(path, number - 1)))
            return {};
    }
    return copyPath(path, MaxCopies);
}

} // namespace

QString keep(const QString& path)
{
    QFile source;
    if (textfile::openRegularFile(source, path) != textfile::OpenStatus::Opened)
        return {};
    const QByteArray bytes = source.read(MaxCopyBytes);
    if (source.error() != QFileDevice::NoError)
        return {};
    QString copy = freeName(path);
    if (copy.isEmpty())
        return {};
    // Opened as a new file only: a copy made meanwhile by another start is never replaced.
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        out.remove();
        return {};
    }
    return copy;
}

} // namespace damagedcopy
