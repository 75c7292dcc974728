#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QFile;

// Plain text files of the program: read as bytes, decoded as UTF-8 when the bytes
// are valid UTF-8 and as Latin-1 otherwise, written back in the encoding they were
// read in. Lines end at CR LF, a lone CR or a lone LF; lines are written with CR LF.
namespace textfile {

enum class Encoding { Utf8, Latin1 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

Decoded decode(const QByteArray& bytes);
QByteArray encode(const QString& text, Encoding encoding);
// Whether every character of `text` can be stored in Latin-1.
bool fitsLatin1(QStringView text);

// Splits text into lines. A last line without a line end counts as a line; a text
// ending in a line end gives no empty last line.
QStringList splitLines(const QString& text);

struct Lines {
    QStringList lines;
    Encoding encoding = Encoding::Utf8;
    bool endsWithLineEnd = true; // false when the last line has no line end
};

// Why a file could or could not be opened for reading.
enum class OpenStatus {
    Opened,
    Missing,  // no such file (also a dangling link or a loop of links)
    NotAFile, // a folder, a pipe, a socket or a device of that name
    Failed,   // the file exists but cannot be opened (no permission, ...)
};

// Opens `path` read-only when it is a regular file (after following links). Anything else
// is refused without being opened: open() on a named pipe would wait for a writer forever.
OpenStatus openRegularFile(QFile& file, const QString& path);

// Reads a whole file; nullopt when it cannot be opened or read, or is not a regular file.
std::optional<Lines> readLines(const QString& path);
std::optional<QByteArray> readBytes(const QString& path);

// Replaces the whole file: written aside first and then moved over the old one,
// so a failed write leaves the old file as it was. Each line gets CR LF.
bool writeLines(const QString& path, const QStringList& lines, Encoding encoding = Encoding::Utf8);
bool writeBytes(const QString& path, const QByteArray& bytes);

// Appends one line with CR LF, creating the file when missing. When the file does not
// end with a line end, one is written first so the new line never joins the last one.
// The line is encoded as the file's existing content is (UTF-8 for a new file); a line that a
// Latin-1 file cannot hold is refused (false, nothing written).
bool appendLine(const QString& path, const QString& line);

} // namespace textfile
