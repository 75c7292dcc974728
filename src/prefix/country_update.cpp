#include "prefix/country_update.h"

#include "common/text_file.h"
#include "prefix/cty_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace countryupdate {

namespace {

Result unchanged(const QString& why)
{
    Result result;
    result.message = QStringLiteral("Nothing was changed: %1").arg(why);
    return result;
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray nameOf(const QString& path) { return QFile::encodeName(path); }

// The journal that says both new files are whole: from here on the update is finished, not undone.
QString journalPath(const QString& countryTxt)
{
    return QFileInfo(countryTxt).dir().filePath(QStringLiteral("country-update.journal"));
}
QString asidePath(const QString& path) { return path + QStringLiteral(".update-new"); }

// What the journal holds: the two moves still to make, the new file's name and the old one's.
QByteArray journalText(const QString& countryTxt, const QString& ctyDat)
{
    return "KESTRAVA-COUNTRY-UPDATE/1\n" + nameOf(asidePath(countryTxt)) + '\t' + nameOf(countryTxt) + '\n' +
           nameOf(asidePath(ctyDat)) + '\t' + nameOf(ctyDat) + "\nend\n";
}

// A file written whole and to the disk; 0, or the error number of the step that failed.
int writeSynced(const QString& path, const QByteArray& bytes, mode_t mode)
{
    const int fd = ::open(nameOf(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return errno;
    int error = 0;
    qsizetype written = 0;
    while (error == 0 && written < bytes.size()) {
        const ssize_t done = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (done > 0)
            written += qsizetype(done);
        else if (done < 0 && errno != EINTR)
            error = errno;
        else if (done == 0)
            error = EIO;
    }
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

void syncFolder(const QString& path)
{
    const int fd = ::open(nameOf(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// The folder of the country data, locked for one update at a time while it lives.
class UpdateLock {
public:
    UpdateLock(const QString& countryTxt, bool wait)
        : m_fd(::open(nameOf(QFileInfo(countryTxt).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) == 0;
    }
    ~UpdateLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    UpdateLock(UpdateLock&&) = delete;
    UpdateLock& operator=(UpdateLock&&) = delete;

    [[nodiscard]] bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return ::lstat(nameOf(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The mode a new file takes: the old file's, or what a new file gets.
mode_t modeFor(const QString& path)
{
    struct stat info {};
    if (::stat(nameOf(path).constData(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A link is kept: its target is what is replaced.
QString targetOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? path : target;
}

// Finishes or undoes an interrupted update; the caller holds the update lock.
QString finishLocked(const QString& countryTxt, const QString& ctyDat)
{
    const QString journal = journalPath(countryTxt);
    (void)::unlink(nameOf(journal + QStringLiteral(".part")).constData());
    const std::optional<QByteArray> said = isRegularFile(journal) ? textfile::readBytes(journal) : std::nullopt;
    if (!said) {
        // Never named in a journal: the new pair was not whole yet, and the old pair stands.
        for (const QString& path : {asidePath(countryTxt), asidePath(ctyDat)})
            if (isRegularFile(path))
                (void)::unlink(nameOf(path).constData());
        return {};
    }
    if (*said != journalText(countryTxt, ctyDat))
        return QStringLiteral("%1 does not describe an update of %2 and %3; it was left as it is")
            .arg(journal, countryTxt, ctyDat);
    for (const QString& path : {countryTxt, ctyDat}) {
        const QString aside = asidePath(path);
        if (isRegularFile(aside) && ::rename(nameOf(aside).constData(), nameOf(path).constData()) != 0)
            return QStringLiteral("%1 cannot be moved to %2 (%3)").arg(aside, path, reason(errno));
    }
    syncFolder(countryTxt);
    (void)::unlink(nameOf(journal).constData());
    syncFolder(countryTxt);
    return {};
}

} // namespace

QString finishInterruptedUpdate(const QString& countryTxt, const QString& ctyDat)
{
    const UpdateLock lock(countryTxt, false);
    if (!lock.held())
        return {}; // an update runs, or the folder cannot be opened: nothing of ours is there to finish
    return finishLocked(targetOf(countryTxt), targetOf(ctyDat));
}

Result updateFromCty(const QString& countryTxt, const QString& ctyDat, const QString& newCty)
{
    const UpdateLock lock(countryTxt, true);
    if (!lock.held())
        return unchanged(
            QStringLiteral("the folder of %1 cannot be locked for the update (%2)").arg(countryTxt, reason(errno)));
    if (const QString left = finishLocked(targetOf(countryTxt), targetOf(ctyDat)); !left.isEmpty())
        return unchanged(left);
    QByteArray newBytes;
    const cty::ParseResult parsed = cty::readFile(newCty, &newBytes);
    if (!parsed.data)
        return unchanged(parsed.error);
    QString error;
    const std::optional<QStringList> records = cty::countryRecords(*parsed.data, &error);
    if (!records)
        return unchanged(newCty + QStringLiteral(": ") + error);

    // What the program wrote before: the records of the cty.dat being replaced.
    QSet<QString> programLines(records->cbegin(), records->cend());
    const std::optional<QByteArray> oldCty =
        QFileInfo(ctyDat).isFile() ? textfile::readBytes(ctyDat) : std::optional<QByteArray>();
    if (oldCty) {
        const cty::ParseResult old = cty::parseBytes(*oldCty);
        if (old.data) {
            if (const auto oldRecords = cty::countryRecords(*old.data))
                programLines.unite(QSet<QString>(oldRecords->cbegin(), oldRecords->cend()));
        }
    }

    std::optional<QByteArray> oldCountry;
    QStringList userLines;
    textfile::Encoding encoding = textfile::Encoding::Utf8;
    if (QFileInfo::exists(countryTxt)) {
        oldCountry = textfile::readBytes(countryTxt);
        if (!oldCountry)
            return unchanged(
                QStringLiteral("%1 cannot be read, so the lines you added could not be kept").arg(countryTxt));
        const textfile::Decoded decoded = textfile::decode(*oldCountry);
        encoding = decoded.encoding;
        for (const QString& line : textfile::splitLines(decoded.text)) {
            if (!line.trimmed().isEmpty() && !programLines.contains(line))
                userLines << line;
        }
    }

    QString text;
    for (const QString& line : *records + userLines)
        text += line + QLatin1String("\r\n");
    const QByteArray countryBytes = textfile::encode(text, encoding);

    // Both files are written aside in full, then the journal names them: from then on the update
    // is finished even if this program is stopped on the way (at the next start or update).
    const QString countryTarget = targetOf(countryTxt);
    const QString ctyTarget = targetOf(ctyDat);
    for (const QString& path : {countryTarget, ctyTarget})
        if (!textfile::canReplace(path))
            return unchanged(QStringLiteral("%1 cannot be written (%2)")
                                 .arg(path, reason(QFileInfo(path).isDir() ? EISDIR : EEXIST)));
    auto dropAside = [&] {
        for (const QString& path : {asidePath(countryTarget), asidePath(ctyTarget)})
            (void)::unlink(nameOf(path).constData());
    };
    const std::array<std::pair<QString, const QByteArray*>, 2> files{
        {{countryTarget, &countryBytes}, {ctyTarget, &newBytes}}};
    for (const auto& [path, bytes] : files) {
        if (const int failure = writeSynced(asidePath(path), *bytes, modeFor(path))) {
            dropAside();
            return unchanged(QStringLiteral("%1 cannot be written (%2)").arg(path, reason(failure)));
        }
    }
    const QString journal = journalPath(countryTarget);
    const QString journalPart = journal + QStringLiteral(".part");
    int failure = writeSynced(journalPart, journalText(countryTarget, ctyTarget), 0600);
    if (failure == 0 && ::rename(nameOf(journalPart).constData(), nameOf(journal).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        (void)::unlink(nameOf(journalPart).constData());
        dropAside();
        return unchanged(QStringLiteral("%1 cannot be written (%2)").arg(journal, reason(failure)));
    }
    syncFolder(journal);
    if (const QString left = finishLocked(countryTarget, ctyTarget); !left.isEmpty()) {
        Result failed;
        failed.message = QStringLiteral("%1; the update is finished at the next start").arg(left);
        return failed;
    }

    Result result;
    result.updated = true;
    result.version = parsed.data->version;
    result.entities = parsed.data->entities.size();
    result.records = records->size();
    result.userLines = userLines.size();
    result.message = QStringLiteral("The country data now comes from cty.dat version %1: %2 entities, %3 records in "
                                    "country.txt, and %4 line(s) of your own kept at its end.")
                         .arg(result.version.isEmpty() ? QStringLiteral("(unknown)") : result.version)
                         .arg(result.entities)
                         .arg(result.records)
                         .arg(result.userLines);
    return result;
}

} // namespace countryupdate
