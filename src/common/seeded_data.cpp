#include "common/seeded_data.h"

#include "common/file_lookup.h"
#include "common/text_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace seededdata {
namespace {

constexpr auto SeededKey = QLatin1String("seeded");
constexpr auto NoticedKey = QLatin1String("noticed");
// A record is a few hundred bytes; anything far larger is not one of ours and is not read.
constexpr qint64 MaxRecordBytes = qint64(16) * 1024 * 1024;

// Hex SHA-256 of a file's bytes; empty when it cannot be read or is not a regular file.
QString hashOf(const QString& path)
{
    QFile file;
    if (textfile::openRegularFile(file, path) != textfile::OpenStatus::Opened)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// The record: relative path → {"seeded": hash of the copy as written, "noticed": hash of the
// installed file the user was last told about}. A damaged record counts as empty, which keeps
// every file the user has.
class Record {
public:
    explicit Record(QString path) : m_path(std::move(path))
    {
        QFile file;
        if (textfile::openRegularFile(file, m_path) != textfile::OpenStatus::Opened || file.size() > MaxRecordBytes)
            return;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        m_files = document.object().value(QLatin1String("files")).toObject();
    }

    QString get(const QString& relative, QLatin1String key) const
    {
        return m_files.value(relative).toObject().value(key).toString();
    }

    void set(const QString& relative, QLatin1String key, const QString& value)
    {
        QJsonObject entry = m_files.value(relative).toObject();
        if (entry.value(key).toString() == value)
            return;
        entry.insert(key, value);
        m_files.insert(relative, entry);
        m_changed = true;
    }

    // A record that cannot be written costs nothing but a repeated notice: the next start
    // finds unchanged copies equal to the installed files and records them again.
    void save() const
    {
        if (!m_changed)
            return;
        QJsonObject root;
        root.insert(QLatin1String("files"), m_files);
        QSaveFile file(m_path);
        if (textfile::openForReplacing(file)) {
            file.write(QJsonDocument(root).toJson());
            file.commit();
        }
    }

private:
    QString m_path;
    QJsonObject m_files;
    bool m_changed = false;
};

void makeUserWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Writes the installed file over `target` (aside first, then moved over it), so a failed
// write leaves the user's copy whole. Only a regular file is read, and only a regular file
// (or nothing) replaced.
bool replaceWith(const QString& source, const QString& target)
{
    QFile in;
    if (textfile::openRegularFile(in, source) != textfile::OpenStatus::Opened)
        return false;
    QSaveFile out(target);
    if (!textfile::openForReplacing(out))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit())
        return false;
    makeUserWritable(target);
    return true;
}

} // namespace

Outcome synchronise(const QString& installed, const QString& userFolder)
{
    Outcome outcome;
    QDir().mkpath(userFolder);
    QStringList notCopied; // told about in one line: an unwritable folder fails every copy alike
    const QString recordName = QString::fromUtf16(SeededDataRecordName);
    Record record(findPathCaseInsensitive(userFolder, recordName));

    const QDir source(installed);
    QDirIterator it(installed, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString relative = source.relativeFilePath(entry);
        if (relative.compare(recordName, Qt::CaseInsensitive) == 0)
            continue;
        const QString target = findPathCaseInsensitive(userFolder, relative);
        const QFileInfo info(entry);
        if (info.isDir()) {
            QDir().mkpath(target);
            continue;
        }
        if (!info.isFile() || info.isExecutable())
            continue;

        const QString fresh = hashOf(entry);
        if (fresh.isEmpty())
            continue; // an installed file we cannot read: nothing to offer
        if (!QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (replaceWith(entry, target)) {
                record.set(relative, SeededKey, fresh);
                outcome.copied << relative;
            } else {
                outcome.failed << relative;
                notCopied << relative;
            }
            continue;
        }

        const QString current = hashOf(target);
        if (current == fresh) {
            record.set(relative, SeededKey, fresh); // the same bytes as installed: ours to update later
            continue;
        }
        const QString seeded = record.get(relative, SeededKey);
        if (!current.isEmpty() && current == seeded) {
            if (replaceWith(entry, target)) {
                record.set(relative, SeededKey, fresh);
                outcome.replaced << relative;
            } else {
                outcome.failed << relative;
                outcome.notices
                    << QStringLiteral("Could not update %1 from %2; the old copy is unchanged.").arg(target, entry);
            }
            continue;
        }
        // Changed by the user (or put there before copies were recorded): theirs to keep. Worth a
        // word only when the installed file is not the one their copy was made from (a newer version).
        outcome.kept << relative;
        if (fresh != seeded && record.get(relative, NoticedKey) != fresh) {
            record.set(relative, NoticedKey, fresh);
            outcome.notices << QStringLiteral("Kept your changed %1; the newer %2 installed with this "
                                              "version was not copied over it.")
                                   .arg(target, entry);
        }
    }
    if (notCopied.size() == 1)
        outcome.notices << QStringLiteral("Could not copy %1 to %2.")
                               .arg(QDir(installed).filePath(notCopied.first()),
                                    findPathCaseInsensitive(userFolder, notCopied.first()));
    else if (!notCopied.isEmpty())
        outcome.notices << QStringLiteral("Could not copy %1 data files from %2 to %3.")
                               .arg(QString::number(notCopied.size()), installed, userFolder);
    record.save();
    return outcome;
}

} // namespace seededdata
