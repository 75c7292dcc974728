// The program's text files on any bytes: read, written back and appended to, a file keeps its
// lines and its encoding.
#include "common/text_file.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString& folder()
{
    // In memory where the system has such a folder: every write is synced to disk.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/kestrava-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kestrava-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace

// Input: the file's bytes, then after the last 0xFF byte a line to append (UTF-8).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.lastIndexOf('\xFF');
    const QByteArray bytes = split < 0 ? input : input.left(split);
    QString line = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));
    line.remove(u'\r').remove(u'\n');

    // Decoding and encoding again gives the same bytes (less a UTF-8 byte order mark, which the
    // decoder drops).
    const textfile::Decoded decoded = textfile::decode(bytes);
    // The encoding told without decoding is the one Qt's decoder judges.
    QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString byQt = qt.decode(bytes);
    CHECK(byQt.size() <= bytes.size());
    CHECK((textfile::encodingOf(bytes) == textfile::Encoding::Utf8) == !qt.hasError());
    CHECK(decoded.encoding == textfile::encodingOf(bytes));
    const bool bom = decoded.encoding == textfile::Encoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    CHECK(textfile::encode(decoded.text, decoded.encoding) == (bom ? bytes.mid(3) : bytes));

    const QString path = folder() + QStringLiteral("/file.txt");
    CHECK(textfile::writeBytes(path, bytes));
    const auto read = textfile::readLines(path);
    CHECK(read.has_value());
    CHECK(read->encoding == decoded.encoding);
    CHECK(read->lines == textfile::splitLines(decoded.text));

    // Written back in its own encoding, it reads the same.
    CHECK(textfile::writeLines(path, read->lines, read->encoding));
    const auto again = textfile::readLines(path);
    CHECK(again.has_value());
    CHECK(again->lines == read->lines);
    CHECK(again->encoding == read->encoding);

    // An appended line becomes the last line, after everything that was there.
    // (A line that cannot be stored in the file's encoding, or one that would open the file with
    // U+FEFF, which reads as a byte order mark, does not come back as it was.)
    // A line that a Latin-1 file cannot hold is refused and leaves the file as it was.
    const bool fits = read->encoding == textfile::Encoding::Utf8 || textfile::fitsLatin1(line);
    const bool representable = fits && !(decoded.text.isEmpty() && line.startsWith(QChar(0xFEFF)));
    CHECK(textfile::appendLine(path, line) == fits);
    if (!fits) {
        const auto unchanged = textfile::readLines(path);
        CHECK(unchanged.has_value() && unchanged->lines == read->lines);
        return 0;
    }
    const auto appended = textfile::readLines(path);
    CHECK(appended.has_value());
    CHECK(appended->lines.size() == read->lines.size() + 1);
    CHECK(appended->lines.first(read->lines.size()) == read->lines);
    if (representable && appended->encoding == read->encoding)
        CHECK(appended->lines.last() == line);
    return 0;
}
