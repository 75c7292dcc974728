#include "common/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace textfile {

qsizetype firstBeyondAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        if ((word & 0x8080808080808080ULL) != 0)
            break;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return i;
    }
    return -1;
}

bool isAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ULL) == 0;
}

Encoding encodingOf(QByteArrayView bytes)
{
    const qsizetype start = firstBeyondAscii(bytes);
    if (start < 0)
        return Encoding::Utf8;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = start;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            // ASCII up to the next byte beyond it, a word at a time.
            const qsizetype next = firstBeyondAscii(bytes.sliced(i));
            if (next < 0)
                break;
            i += next;
            continue;
        }
        // How many continuation bytes follow, and the range of the first of them.
        qsizetype follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            follow = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            follow = 2;
            if (b == 0xE0)
                low = 0xA0; // shorter forms are overlong
            else if (b == 0xED)
                high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            follow = 3;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F; // past U+10FFFF
        } else {
            return Encoding::Latin1;
        }
        if (n - i - 1 < follow || p[i + 1] < low || p[i + 1] > high)
            return Encoding::Latin1;
        for (qsizetype k = 2; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return Encoding::Latin1;
        }
        i += follow + 1;
    }
    return Encoding::Utf8;
}

Decoded decode(const QByteArray& bytes)
{
    if (encodingOf(bytes) == Encoding::Latin1)
        return {QString::fromLatin1(bytes), Encoding::Latin1};
    // A byte order mark at the start is not part of the text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return {utf8.decode(bytes), Encoding::Utf8};
}

QByteArray encode(const QString& text, Encoding encoding)
{
    if (encoding == Encoding::Latin1) {
        // Characters outside Latin-1 cannot be stored in a Latin-1 file; they become '?'.
        return text.toLatin1();
    }
    return text.toUtf8();
}

Encoding encodingThatReadsBack(const QStringList& lines, Encoding encoding)
{
    if (encoding != Encoding::Latin1)
        return encoding;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return decode(bytes).encoding == Encoding::Utf8 && !isAscii(bytes) ? Encoding::Utf8 : Encoding::Latin1;
}

bool fitsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

OpenStatus openRegularFile(QFile& file, const QString& path)
{
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would block in open() until a writer comes), then
    // checked on the open descriptor, so the entry cannot be swapped between check and read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG) ? OpenStatus::Missing
                                                                                                : OpenStatus::Failed;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return OpenStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return OpenStatus::NotAFile;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return OpenStatus::Failed;
    }
    return OpenStatus::Opened;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return OpenStatus::Missing;
    if (!info.isFile())
        return OpenStatus::NotAFile;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? OpenStatus::Opened : OpenStatus::Failed;
#endif
}

bool canReplace(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT; // nothing there yet, or a link that leads nowhere
    return S_ISREG(info.st_mode);
#else
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
#endif
}

bool openForReplacing(QSaveFile& file) { return canReplace(file.fileName()) && file.open(QIODevice::WriteOnly); }

std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file;
    if (openRegularFile(file, path) != OpenStatus::Opened)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

namespace {
Lines linesOf(const QByteArray& bytes)
{
    Decoded decoded = decode(bytes);
    Lines result;
    result.encoding = decoded.encoding;
    result.endsWithLineEnd = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
    result.lines = splitLines(decoded.text);
    return result;
}
} // namespace

std::optional<Lines> readLines(const QString& path)
{
    const auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return linesOf(*bytes);
}

std::optional<Start> readStart(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (openRegularFile(file, path) != OpenStatus::Opened)
        return std::nullopt;
    // One byte more than is kept tells whether the file goes on.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    Start start;
    start.cut = bytes.size() > maxBytes;
    if (start.cut) {
        bytes.truncate(maxBytes);
        const qsizetype lineEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        if (lineEnd >= 0) {
            bytes.truncate(lineEnd + 1);
        } else {
            // No line end at all: leave out a UTF-8 sequence that the cut split.
            qsizetype end = bytes.size();
            while (end > 0 && (static_cast<unsigned char>(bytes.at(end - 1)) & 0xC0) == 0x80 && bytes.size() - end < 3)
                --end;
            if (end > 0 && static_cast<unsigned char>(bytes.at(end - 1)) >= 0xC0)
                bytes.truncate(end - 1);
        }
    }
    start.lines = linesOf(bytes);
    return start;
}

bool writeBytes(const QString& path, const QByteArray& bytes) { return writeBytes(path, bytes, nullptr); }

bool writeBytes(const QString& path, const QByteArray& bytes, int* error)
{
    auto failed = [error](int number) {
        if (error)
            *error = number != 0 ? number : EIO;
        return false;
    };
    if (!canReplace(path))
        return failed(QFileInfo(path).isDir() ? EISDIR : EEXIST);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(errno);
    // A short write (a full disk, a file size limit) is not always reported by write()
    // or commit(), so the size written aside is checked before it replaces the old file.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const int number = errno != 0 ? errno : ENOSPC;
        file.cancelWriting();
        return failed(number);
    }
    errno = 0;
    return file.commit() || failed(errno);
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool writeLines(const QString& path, const QStringList& lines, Encoding encoding)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QByteArray bytes = encode(text, encoding);
    // A text that itself begins with U+FEFF would lose it to the reader, which takes a leading
    // EF BB BF as the byte order mark: write the mark in front so the character survives.
    if (encoding == Encoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        bytes.prepend("\xEF\xBB\xBF");
    return writeBytes(path, bytes);
}

namespace {
// Opens a regular file (or a link to one) for reading and writing, creating it when missing;
// a pipe, a device or a folder of that name is neither opened nor waited on.
bool openRegularForUpdate(QFile& file, const QString& path)
{
    if (!canReplace(path))
        return false;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    file.setFileName(path);
    return file.open(QIODevice::ReadWrite);
#endif
}
} // namespace

bool appendLine(const QString& path, const QString& line)
{
    QFile file;
    if (!openRegularForUpdate(file, path))
        return false;
    Encoding encoding = Encoding::Utf8;
    QByteArray prefix;
    if (file.size() > 0) {
        const QByteArray existing = file.readAll();
        const Decoded decoded = decode(existing);
        encoding = decoded.encoding;
        // A file that holds only a byte order mark has no last line to end.
        if (!decoded.text.isEmpty() && !existing.endsWith('\n') && !existing.endsWith('\r'))
            prefix = "\r\n";
    }
    // A character the file's encoding cannot hold would be stored as "?": nothing is written.
    if (encoding == Encoding::Latin1 && !fitsLatin1(line))
        return false;
    if (!file.seek(file.size()))
        return false;
    const qint64 before = file.size();
    const QByteArray bytes = prefix + encode(line, encoding) + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != before + bytes.size()) {
        file.resize(before); // never leave half a line behind
        return false;
    }
    return true;
}

} // namespace textfile
