#pragma once

#include "common/damaged_copy.h"
#include "common/text_file.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What the map settings file holds: the default locators, the map choice and the two locator histories.
struct MapSettings {
    QString defaultHome;
    QString defaultTarget;
    std::int16_t mapType = 0; // 0 world map, 1 user map
    QString currentMap;       // full path of the user map picture, or empty
    QStringList homeHistory;  // oldest first
    QStringList targetHistory;
};

// The map settings file Varnhold.ini: positional lines, each history closed by an end marker, six
// reserved lines at the end. Reads and writes whole files; no widgets.
class MapSettingsFile {
public:
    static constexpr int BufferSize = 52; // history entries a file may bring in per section
    // Larger files are taken as damaged without being read (a written file holds a few kilobytes).
    static constexpr qint64 MaxFileBytes = qint64{16} * 1024 * 1024;
    static inline const QString EndMarker = QStringLiteral("[**end**]");
    // The file's name in the program folder.
    static inline const QString FileName = QStringLiteral("Varnhold.ini");

    explicit MapSettingsFile(QString path, textfile::Encoding encoding = textfile::Encoding::Utf8)
        : m_path(std::move(path)), m_encoding(encoding)
    {}
    const QString& path() const { return m_path; }

    // The lines written for `settings`: each history cut to its first `historyLimit` entries, entries that
    // are empty after trimming blanks left out; the default locators upper-cased. The comment line of a
    // Latin-1 file says so, so that the file is read as Latin-1 the next time whatever its bytes.
    static QStringList linesFor(const MapSettings& settings, int historyLimit, const QString& version,
                                textfile::Encoding encoding = textfile::Encoding::Utf8);

    // Replaces the file with lines(), in the file's encoding; a Latin-1 file that would have to hold a
    // character beyond Latin-1 is written as UTF-8 from then on. The old file stays whole when writing
    // fails. false on failure, and when a value holds a line break (it cannot be stored in a line of its
    // own): nothing is written then.
    bool save(const MapSettings& settings, int historyLimit, const QString& version);

    // The encoding of `bytes` as a map settings file: Latin-1 when its comment line says so, else UTF-8
    // when the bytes are valid UTF-8, else Latin-1.
    static textfile::Encoding encodingOf(QByteArrayView bytes);

    enum class LoadResult {
        Missing, // the file could not be read: nothing changed
        Damaged, // the values read before the damage were taken, the histories were not
        Loaded,  // everything read, histories included
    };
    // Reads the file into `settings`. The histories are replaced only when the whole file reads cleanly.
    // Anything but a plain file counts as missing; a file over MaxFileBytes as damaged, nothing read.
    LoadResult load(MapSettings& settings);

    // The encoding of the file as last read or written; a file is written back in it (UTF-8 for a new file).
    textfile::Encoding encoding() const { return m_encoding; }

    // Where a damaged file is kept before the program replaces it (damagedcopy::copyPath): the file's own
    // name with ".damaged" appended, and from the second copy on also a number (".damaged.2", ...).
    // Histories that could not be read are then still there for the user.
    QString damagedCopyPath(int number = 1) const;
    // Copies the file (damagedcopy::keep). Returns the copy's path, or an empty text when no copy could be
    // written (then the file must not be replaced either).
    QString keepDamagedCopy() const;
    static constexpr int MaxDamagedCopies = damagedcopy::MaxCopies;

private:
    QString m_path;
    textfile::Encoding m_encoding = textfile::Encoding::Utf8;
};

// Adds a locator to a history: `text` exactly as typed is compared with every entry (case-sensitive, not
// trimmed); when absent it is appended upper-cased, and the oldest entry is dropped when the history held
// `limit` or more entries before. Returns true when the history changed.
bool addToHistory(QStringList& history, const QString& text, int limit);

// The default home locator stored in the map settings file at `path`, blanks trimmed; empty when
// the file cannot be read or holds none. The prefix finder measures headings from it.
QString defaultHomeFrom(const QString& path);
