#pragma once

#include "prefix/country_record.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// The country database country.txt: the scan that applies the search rules to every line
// (the record layout is in country_record.h), and the append of a record. Pure QtCore logic.
namespace quorvel {

inline constexpr auto DatabaseFileName = "country.txt";
// SearchOutput is cut to this many characters after a scan.
inline constexpr qsizetype OutputLimit = 32000;

enum class Field { Prefix, Country, Locator };

// The search methods, numbered after the digit of their option button's name; this is
// the number RememberedMethod holds.
enum class Method : std::int16_t { Exact = 3, Partial = 4, Any = 5, Compare = 6, Call = 8 };

// Appends formatRecord(...) with CR LF to the database at `path` (created when missing);
// when the file does not end with a line end, one is written first. False on failure.
bool appendRecord(const QString& path, const QString& prefix, const QString& dxcc, const QString& zone,
                  const QString& country);

// Whether a rule exists for this field and method (Country+Call and Locator have none).
bool hasRule(Field field, Method method);

// The prefix and the DXCC designation of a hit, blanks removed at both ends.
struct HitRecord {
    QString prefix;
    QString dxcc;
    bool operator==(const HitRecord&) const = default;
};

// Outcome of one pass over the database text.
struct ScanResult {
    int error = 0; // 0; 5 an Exact prefix key longer than 10 characters; 53, 75 (scanFile)
    std::int32_t hitCount = 0;
    QString output;         // the output views of the hits, each + CR LF; at most `limit` characters
    bool overLimit = false; // the hits produced more than `limit` characters (the rest was dropped)
    // The hits whose output (whole or in part) is in `output`, one for each of its lines.
    std::vector<HitRecord> shown;
};

// Applies the rule of `field` and `method` with the key to every line of `text`. Lines end
// at CR LF, a lone CR or a lone LF. `rememberedMethod` is the engine's RememberedMethod:
// a rule that examines a line while it is 0 sets it to the method's number; a hit sets it
// back to 0. Comparisons are made on upper-cased views without changing `text`.
ScanResult scan(QStringView text, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                qsizetype limit = OutputLimit);

// scan() on the bytes of a database file, read as the program's text files are (textfile::decode):
// scanned in place, only the lines beyond ASCII of a UTF-8 file decoded.
ScanResult scanBytes(QByteArrayView bytes, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                     qsizetype limit = OutputLimit);

// The largest database scanFile() reads (the full database is a few hundred kilobytes).
inline constexpr qint64 MaxDatabaseBytes = qint64(64) * 1024 * 1024;

// Reads the database at `path` and scans it (scanBytes). A missing file gives error 53;
// one that cannot be opened or read, that is not a regular file (a folder, a pipe, a
// device) or that is larger than MaxDatabaseBytes, error 75; either with no hits.
ScanResult scanFile(const QString& path, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                    qsizetype limit = OutputLimit);

// How much of the database scanFile() reads at a time.
inline constexpr qsizetype ReadChunkSize = qsizetype(1) << 20;

// scanFile() on an open device, read `chunkSize` bytes at a time while it is ASCII, and from its
// first byte beyond ASCII on whole; the hits are those of scanBytes() on the device's whole
// content, wherever the reads cut the lines.
ScanResult scanDevice(QIODevice& device, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                      qsizetype limit = OutputLimit, qsizetype chunkSize = ReadChunkSize);

// One method's share of a scan that applies several methods in one pass over the database.
struct MethodScan {
    Method method = Method::Exact;
    ScanResult result;
    std::int16_t rememberedMethod = 0; // RememberedMethod: the value before the pass, then after it
    QString key;                       // the key of this method's search
};

// How the rules are applied: the most output characters kept, and how many characters of the
// prefix Exact compares (a longer prefix key fails with error 5).
struct ScanLimits {
    qsizetype output = OutputLimit;
    qsizetype exactWidth = record::ExactWidth;
};

// scanFile() and scanDevice() for several methods, each with its own key, in one read: each entry
// of `scans` gets what scanFile() with its method, key and rememberedMethod gives.
void scanFileMethods(const QString& path, Field field, std::span<MethodScan> scans, ScanLimits limits = {});
void scanDeviceMethods(QIODevice& device, Field field, std::span<MethodScan> scans, ScanLimits limits,
                       qsizetype chunkSize = ReadChunkSize);
// The same with one key for every entry.
void scanFileMethods(const QString& path, Field field, std::span<MethodScan> scans, QStringView key,
                     qsizetype limit = OutputLimit);
void scanDeviceMethods(QIODevice& device, Field field, std::span<MethodScan> scans, QStringView key,
                       qsizetype limit = OutputLimit, qsizetype chunkSize = ReadChunkSize);

// The search rule for one line (for tests); `error` is set to 5 for an Exact prefix key
// longer than 10 characters.
bool lineMatches(QStringView line, Field field, Method method, QStringView key, int* error = nullptr);

} // namespace quorvel
