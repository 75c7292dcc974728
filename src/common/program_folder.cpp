#include "common/program_folder.h"

#include "common/file_lookup.h"

#include "common/seeded_data.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

ProgramFolder::ProgramFolder(const QString& path) : m_path(QDir::cleanPath(path)) {}

namespace {
bool isWritableFolder(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.kestrava-write-probe-XXXXXX"));
    return probe.open();
}

} // namespace

void ProgramFolder::seed(const QString& from, const QString& to)
{
    const seededdata::Outcome outcome = seededdata::synchronise(from, to);
    for (const QString& notice : outcome.notices)
        std::fprintf(stderr, "kestrava: %s\n", qUtf8Printable(notice));
}

namespace {
// Where an installed copy's data lies: share/kestrava beside bin/.
QString sharedDataFolder(const QString& executableFolder)
{
    return QDir::cleanPath(executableFolder + u'/' + QLatin1String(KESTRAVA_INSTALLED_DATA_FROM_BIN));
}

bool holdsDatabase(const QString& folder)
{
    return QFileInfo::exists(findCaseInsensitive(folder, QStringLiteral("country.txt")));
}
} // namespace

ProgramFolder ProgramFolder::forExecutable(const QString& executableFolder)
{
    // A folder that holds the database is a copy that runs in place (the build folder, a
    // portable copy); an executable without it beside an installed data folder is an installed
    // copy, which works in the per-user folder even where it could write to bin/ (root, or an
    // installation into the user's own home).
    const bool installedCopy =
        !holdsDatabase(executableFolder) && QFileInfo(sharedDataFolder(executableFolder)).isDir();
    const bool runsInPlace = !installedCopy && isWritableFolder(executableFolder);
    return forInstallation(executableFolder, runsInPlace,
                           runsInPlace ? QString() : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

ProgramFolder ProgramFolder::forInstallation(const QString& executableFolder, bool runsInPlace, const QString& user)
{
    if (runsInPlace || user.isEmpty())
        return ProgramFolder(executableFolder);
    // Installed data lies beside the executable or, in a system-wide install, in share/kestrava.
    QString installed;
    if (holdsDatabase(executableFolder))
        installed = executableFolder;
    else if (QFileInfo(sharedDataFolder(executableFolder)).isDir())
        installed = sharedDataFolder(executableFolder);
    if (!installed.isEmpty())
        seed(installed, user);
    else
        QDir().mkpath(user); // nothing of ours to copy
    // A per-user folder that cannot be made, or that took no copy of the database (a full disk, a
    // folder that cannot be written): read the installed files where they lie.
    if (!QFileInfo(user).isDir())
        return ProgramFolder(installed.isEmpty() ? executableFolder : installed);
    if (!installed.isEmpty() && !holdsDatabase(user))
        return ProgramFolder(installed);
    return ProgramFolder(user);
}

QString ProgramFolder::file(const QString& name) const { return findPathCaseInsensitive(m_path, name); }
