#include "common/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

ProgramFolder::ProgramFolder(QString path) : m_path(QDir::cleanPath(std::move(path))) {}

namespace {
bool isWritableFolder(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.kestrava-write-probe-XXXXXX"));
    return probe.open();
}

} // namespace

void ProgramFolder::seed(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString relative = source.relativeFilePath(entry);
        const QString target = to + u'/' + relative;
        const QFileInfo info(entry);
        if (info.isDir()) {
            QDir().mkpath(target);
        } else if (info.isFile() && !info.isExecutable() && !QFileInfo::exists(target)) {
            QFile::copy(entry, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
}

ProgramFolder ProgramFolder::forExecutable(const QString& executableFolder)
{
    if (isWritableFolder(executableFolder))
        return ProgramFolder(executableFolder);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (user.isEmpty())
        return ProgramFolder(executableFolder);
    // Installed data lies beside the executable or, in a system-wide install, in share/kestrava.
    QString installed = executableFolder;
    const QString shared = QDir::cleanPath(executableFolder + QStringLiteral("/../share/kestrava"));
    if (!QFileInfo::exists(findCaseInsensitive(executableFolder, QStringLiteral("country.txt"))) &&
        QFileInfo(shared).isDir())
        installed = shared;
    else if (!QFileInfo::exists(findCaseInsensitive(executableFolder, QStringLiteral("country.txt"))))
        installed.clear(); // nothing of ours to copy
    if (!installed.isEmpty())
        seed(installed, user);
    else
        QDir().mkpath(user);
    return ProgramFolder(user);
}

QString ProgramFolder::file(const QString& name) const
{
    QString folder = m_path;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        folder = findCaseInsensitive(folder, part);
    return folder;
}

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return exact;
}
