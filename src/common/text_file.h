#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QFile;
class QSaveFile;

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
// The encoding decode() reads `bytes` in: UTF-8 when they are well-formed UTF-8 (no overlong form,
// no surrogate, nothing past U+10FFFF, no sequence cut short), Latin-1 otherwise. Nothing is decoded.
Encoding encodingOf(QByteArrayView bytes);
// Whether every byte is below 0x80 (then the bytes are the characters in either encoding).
bool isAscii(QByteArrayView bytes);
// Where the first byte beyond ASCII is; -1 when there is none.
qsizetype firstBeyondAscii(QByteArrayView bytes);
QByteArray encode(const QString& text, Encoding encoding);
// Whether every character of `text` can be stored in Latin-1.
bool fitsLatin1(QStringView text);

// The encoding to write `lines` in so that the reader, which takes any file that is valid UTF-8 as
// UTF-8, reads them back as the same characters: `encoding`, unless that is Latin-1 and the text's
// Latin-1 bytes happen to form UTF-8 (a text such as "Æµ"), which is then written as UTF-8. A file
// that marks its encoding itself does not need this.
Encoding encodingThatReadsBack(const QStringList& lines, Encoding encoding);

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

// The start of a file that may be larger than a window can sensibly show: at most `maxBytes`
// bytes, cut after the last line end within them (a single longer line is cut at a character
// boundary), and whether anything was left out. nullopt as for readLines().
struct Start {
    Lines lines;
    bool cut = false;
};
std::optional<Start> readStart(const QString& path, qint64 maxBytes);

// Whether a whole-file write may go to `path`: nothing of that name exists yet (a link that
// leads nowhere included: the write creates its target), or it is a regular file, also at the
// end of a link (the link is kept and its target written). A folder, a pipe, a socket or a
// device of that name, or a link to one, is never replaced.
bool canReplace(const QString& path);

// Opens `file` for a whole-file write when canReplace() allows it; false otherwise, with
// nothing written or replaced.
bool openForReplacing(QSaveFile& file);

// Replaces the whole file: written aside first and then moved over the old one,
// so a failed write leaves the old file as it was. Each line gets CR LF. Only what
// canReplace() allows is replaced; anything else is a failed write.
bool writeLines(const QString& path, const QStringList& lines, Encoding encoding = Encoding::Utf8);
bool writeBytes(const QString& path, const QByteArray& bytes);
// The same, with the system's error number of a failed write in `error` (EISDIR or EEXIST when
// something that is not a file stands at `path`).
bool writeBytes(const QString& path, const QByteArray& bytes, int* error);
// The system's text for an error number ("No space left on device").
QString errorText(int error);

// Appends one line with CR LF, creating the file when missing. When the file does not
// end with a line end, one is written first so the new line never joins the last one.
// The line is encoded as the file's existing content is (UTF-8 for a new file); a line that a
// Latin-1 file cannot hold is refused (false, nothing written). Only a regular file (or a link to
// one) is appended to.
bool appendLine(const QString& path, const QString& line);

} // namespace textfile
