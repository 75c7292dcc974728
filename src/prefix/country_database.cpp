#include "prefix/country_database.h"

#include "common/error_numbers.h"
#include "common/text_file.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace quorvel {

namespace {

// One character of a view: a UTF-16 unit, or a byte of a pure-ASCII file.
inline char16_t unit(QChar c) { return c.unicode(); }
inline char16_t unit(char c) { return char16_t(static_cast<unsigned char>(c)); }

// Upper case of one UTF-16 unit without allocating: ASCII directly, anything else by
// Qt's simple case mapping (one unit in, one unit out).
inline char16_t upper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    return QChar(c).toUpper().unicode();
}

// Whether upper(v) equals k, k being compared as given (an upper-case key).
template <typename View> inline bool equalsUpper(View v, QStringView k)
{
    if (v.size() != k.size())
        return false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (upper(unit(v[i])) != k[i].unicode())
            return false;
    }
    return true;
}

template <typename View> inline bool startsWithUpper(View v, QStringView k)
{
    return v.size() >= k.size() && equalsUpper(v.first(k.size()), k);
}

template <typename View> inline bool containsUpper(View v, QStringView k)
{
    const qsizetype n = k.size();
    if (n == 0)
        return true;
    if (n > v.size())
        return false;
    const char16_t first = k[0].unicode();
    for (qsizetype i = 0; i + n <= v.size(); ++i) {
        if (upper(unit(v[i])) == first && equalsUpper(v.sliced(i, n), k))
            return true;
    }
    return false;
}

// The same for bytes read as Latin-1 (ASCII included). No byte upper-cases to an ASCII character
// other than itself or, for a letter, its lower case, so a key starting with an ASCII character is
// looked for by its first byte; any other key is compared character by character.
inline bool containsUpper(QByteArrayView v, QStringView k)
{
    const qsizetype n = k.size();
    if (n == 0)
        return true;
    if (n > v.size())
        return false;
    const char16_t first = k[0].unicode();
    if (first >= 0x80)
        return containsUpper<QByteArrayView>(v, k);
    if (first >= u'a' && first <= u'z')
        return false;
    const char asIs = static_cast<char>(first);
    const char lower = (first >= u'A' && first <= u'Z') ? static_cast<char>(first + 32) : asIs;
    const char* p = v.data();
    for (qsizetype i = 0, last = v.size() - n; i <= last; ++i) {
        if ((p[i] == asIs || p[i] == lower) && equalsUpper(v.sliced(i + 1, n - 1), k.sliced(1)))
            return true;
    }
    return false;
}

template <typename View> inline View trimBlanks(View v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && unit(v[b]) == u' ')
        ++b;
    while (e > b && unit(v[e - 1]) == u' ')
        --e;
    return v.sliced(b, e - b);
}

inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Exact in the prefix field: the first 10 characters of V are K followed by blanks up to 10.
template <typename View> inline bool exactPrefix(View v, QStringView k)
{
    if (v.size() < 10)
        return false;
    const View first = v.first(10);
    if (!equalsUpper(first.first(k.size()), k))
        return false;
    for (qsizetype i = k.size(); i < 10; ++i) {
        if (unit(first[i]) != u' ')
            return false;
    }
    return true;
}

// Call: K is a call sign; compare V's first one or two characters with its prefix part.
template <typename View> inline bool callPrefix(View v, QStringView k)
{
    if (k.size() == 1)
        return upper(unit(v[0])) == k[0].unicode();
    const View head = trimBlanks(v.first(std::min<qsizetype>(2, v.size())));
    if (k.size() >= 2 && isDigit(k[1]))
        return equalsUpper(head, k.first(1));
    return equalsUpper(head, k.first(std::min<qsizetype>(2, k.size())));
}

// Applies the rule to the view V (at least 2 characters). Returns whether the line matches.
template <typename View>
inline bool applyRule(View line, View v, Field field, Method method, QStringView key, int& error)
{
    if (field == Field::Prefix) {
        switch (method) {
        case Method::Exact:
            if (key.size() > 10) {
                error = errors::InvalidProcedureCall;
                return false;
            }
            return exactPrefix(v, key);
        case Method::Partial: return containsUpper(v, key);
        case Method::Any: return containsUpper(RecordViews::widePrefix(line), key);
        case Method::Compare: return startsWithUpper(v, key);
        case Method::Call: return callPrefix(v, key);
        }
        return false;
    }
    switch (method) {
    case Method::Exact: return equalsUpper(v, key);
    case Method::Partial:
    case Method::Any: return containsUpper(v, key);
    case Method::Compare: return startsWithUpper(v, key);
    case Method::Call: return false;
    }
    return false;
}

template <typename View> inline View fieldView(View line, Field field)
{
    return field == Field::Prefix ? RecordViews::prefix(line) : RecordViews::country(line);
}

// The widest view a rule of the field looks at: every rule but Call finds a line only when this
// view holds the key (the prefix view and the start of the prefix view are part of it).
template <typename View> inline View wideView(View line, Field field)
{
    return field == Field::Prefix ? RecordViews::widePrefix(line) : RecordViews::country(line);
}

// Whether a hit of the rule means the wide view holds the key. Exact fails on a long prefix key
// whatever the line, so that rule is always applied.
inline bool foundInWide(Field field, Method method, QStringView key)
{
    if (method == Method::Call)
        return false;
    return !(field == Field::Prefix && method == Method::Exact && key.size() > 10);
}

// Whether the rule is the wide view holding the key.
inline bool isWideRule(Field field, Method method)
{
    return field == Field::Prefix ? method == Method::Any : (method == Method::Partial || method == Method::Any);
}

inline void appendView(QString& out, QStringView v) { out += v; }
inline void appendView(QString& out, QByteArrayView v) { out += QLatin1StringView(v.data(), v.size()); }

// Whether every byte is below 0x80 (then bytes and characters are the same columns).
bool isAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ULL) == 0;
}

// The first byte beyond ASCII, or -1 when there is none.
qsizetype firstBeyondAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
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

// Whether the bytes are well-formed UTF-8 as the Unicode standard defines it (and Qt's decoder
// accepts it): no overlong form, no surrogate, nothing past U+10FFFF, no sequence cut short.
bool isUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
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
            return false;
        }
        if (n - i - 1 < follow || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (qsizetype k = 2; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

inline qsizetype findUnit(QStringView text, char c, qsizetype from, qsizetype to)
{
    const qsizetype at = text.sliced(from, to - from).indexOf(QLatin1Char(c));
    return at < 0 ? -1 : from + at;
}
inline qsizetype findUnit(QByteArrayView text, char c, qsizetype from, qsizetype to)
{
    const void* at = std::memchr(text.data() + from, c, size_t(to - from));
    return at ? static_cast<const char*>(at) - text.data() : -1;
}

// Appends a hit's output view, keeping exactly the first `limit` characters of all output
// (the cut may fall inside a line); hits past the limit are only counted.
template <typename View> inline void appendHit(ScanResult& result, View out, qsizetype limit)
{
    if (result.overLimit)
        return;
    const qsizetype room = limit - result.output.size();
    if (out.size() + 2 <= room) {
        appendView(result.output, out);
        result.output += QLatin1String("\r\n");
        return;
    }
    QString tail;
    appendView(tail, out);
    tail += QLatin1String("\r\n");
    result.output += QStringView(tail).first(std::max<qsizetype>(0, room));
    result.overLimit = true;
}

// The lines of `text`: each is handed to onLine(line, offset of its first character) until
// that returns false. Lines end at CR LF, a lone CR or a lone LF.
template <typename View, typename OnLine> void forEachLine(View text, OnLine&& onLine)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    // The next LF and the next CR at or after `start` (n when there is none). Each is looked
    // up again only once the scan has passed it, so every character is searched once even
    // when the file uses only one kind of line end.
    qsizetype lf = -1;
    qsizetype cr = -1;
    while (start < n) {
        if (lf < start) {
            lf = findUnit(text, '\n', start, n);
            if (lf < 0)
                lf = n;
        }
        if (cr < start) {
            cr = findUnit(text, '\r', start, n);
            if (cr < 0)
                cr = n;
        }
        // The line runs to the next LF, or to a lone CR before it; CR LF counts as one end.
        qsizetype end = lf;
        qsizetype next = lf + 1;
        if (cr < lf) {
            end = cr;
            next = (cr + 1 == lf) ? lf + 1 : cr + 1;
        }
        const qsizetype at = start;
        start = next;
        if (!onLine(text.sliced(at, end - at), at))
            return;
    }
}

// The rules of the entries of `scans` that are still applied, each with its own method, result
// and RememberedMethod (hits add up over several passes). An entry whose rule fails gets
// result.error and is dropped.
class Rules {
public:
    Rules(Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit)
        : m_field(field), m_key(key), m_limit(limit)
    {
        for (MethodScan& s : scans) {
            if (s.result.error != 0)
                continue;
            if (hasRule(field, s.method))
                m_rules.push_back({&s, isWideRule(field, s.method), foundInWide(field, s.method, key)});
            else
                m_ruleless = true;
        }
        m_left = m_rules.size();
        m_several = m_rules.size() > 1;
    }

    // Whether the file is still read: a rule is left, or an entry without a rule, which a read
    // error concerns too.
    bool reading() const { return m_left > 0 || m_ruleless; }

    // Applies every rule left to one line. Returns whether any rule is left.
    template <typename View> bool apply(View line)
    {
        return apply(line, [line] { return RecordViews::output(line); });
    }

    // The same, with the output view of a hit given by output().
    template <typename View, typename Output> bool apply(View line, const Output& output)
    {
        if (m_left == 0)
            return false;
        const View v = fieldView(line, m_field);
        if (v.size() < 2)
            return true;
        // With several methods, the key's place in the wide view is looked up once a line.
        const bool inWide = m_several && containsUpper(wideView(line, m_field), m_key);
        for (Applied& rule : m_rules) {
            MethodScan& s = *rule.scan;
            if (s.result.error != 0)
                continue;
            if (s.rememberedMethod == 0)
                s.rememberedMethod = static_cast<std::int16_t>(s.method);
            int error = 0;
            bool hit = false;
            if (m_several && !inWide && rule.needsWide)
                hit = false;
            else if (m_several && inWide && rule.wideRule)
                hit = true;
            else
                hit = applyRule(line, v, m_field, s.method, m_key, error);
            if (error != 0) {
                s.result.error = error;
                --m_left;
                continue;
            }
            if (!hit)
                continue;
            ++s.result.hitCount;
            s.rememberedMethod = 0;
            appendHit(s.result, output(), m_limit);
        }
        return m_left > 0;
    }

private:
    // An entry whose rule is applied, with what the wide view tells about it.
    struct Applied {
        MethodScan* scan;
        bool wideRule;  // the rule is the wide view holding the key
        bool needsWide; // the rule finds a line only when the wide view holds the key
    };
    Field m_field;
    QStringView m_key;
    qsizetype m_limit;
    std::vector<Applied> m_rules;
    std::size_t m_left = 0;
    bool m_several = false;
    bool m_ruleless = false;
};

// Scans the lines of `text` into every entry of `scans`. Returns false when no entry is left.
template <typename View>
bool scanInto(View text, Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit)
{
    Rules rules(field, scans, key, limit);
    forEachLine(text, [&rules](View line, qsizetype) { return rules.apply(line); });
    return rules.reading();
}

template <typename View>
ScanResult scanLines(View text, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                     qsizetype limit)
{
    MethodScan one{method, {}, rememberedMethod};
    scanInto(text, field, std::span<MethodScan>(&one, 1), key, limit);
    rememberedMethod = one.rememberedMethod;
    return std::move(one.result);
}

// The scan of a database's bytes, handed over in runs of whole lines, read as the program's text
// files are read (textfile::decode: UTF-8 when the whole file is valid UTF-8, a byte order mark at
// its start dropped; else Latin-1) without decoding the file. Bytes are compared in place: ASCII
// and Latin-1 bytes are their own characters. Until the file has shown itself not to be UTF-8,
// each line beyond ASCII is checked to be UTF-8 and, unless it is ASCII up to the end of the
// columns the rules compare, decoded alone. A line that is not valid UTF-8 makes the whole file
// Latin-1: the entries go back to where they stood before the first line beyond ASCII, and the
// bytes from there are to be handed over again.
class ByteScan {
public:
    enum class Next { More, Done, Again };

    ByteScan(Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit)
        : m_field(field), m_scans(scans), m_key(key), m_limit(limit),
          m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
    {}

    // Scans `lines`, which start `offset` bytes into the file. More: go on with the next lines;
    // Done: nothing is left to find; Again: hand over the bytes from againFrom() once more.
    Next scan(QByteArrayView lines, qint64 offset)
    {
        Rules rules(m_field, m_scans, m_key, m_limit);
        if (!m_latin1 && offset == 0 && lines.startsWith("\xEF\xBB\xBF")) {
            keepStart(0);
            lines = lines.sliced(3);
            offset = 3;
        }
        if (m_latin1 || isAscii(lines)) {
            forEachLine(lines, [&rules](QByteArrayView line, qsizetype) { return rules.apply(line); });
            return rules.reading() ? Next::More : Next::Done;
        }
        // The columns the rules of the field compare: where a line is ASCII up to their end, its
        // bytes are compared, and only the output of a hit is decoded.
        const qsizetype compared = m_field == Field::Prefix ? 32 : 105;
        bool notUtf8 = false;
        forEachLine(lines, [&](QByteArrayView line, qsizetype at) {
            const qsizetype beyond = firstBeyondAscii(line);
            if (beyond < 0)
                return rules.apply(line);
            keepStart(offset + at);
            if (beyond >= compared) {
                if (!isUtf8(line.sliced(beyond))) {
                    notUtf8 = true;
                    return false;
                }
                return rules.apply(line, [this, line] { return RecordViews::output(decode(line)); });
            }
            const QStringView text = decode(line);
            if (m_decoder.hasError()) {
                notUtf8 = true;
                return false;
            }
            return rules.apply(text);
        });
        if (!notUtf8)
            return rules.reading() ? Next::More : Next::Done;
        std::copy(m_start.begin(), m_start.end(), m_scans.begin());
        m_latin1 = true;
        return Next::Again;
    }

    qint64 againFrom() const { return m_startOffset; }

private:
    // The line decoded as UTF-8 (m_decoder.hasError() tells whether it is not), valid until the next call.
    QStringView decode(QByteArrayView line)
    {
        m_text.resize(std::size_t(m_decoder.requiredSpace(line.size())));
        m_decoder.resetState();
        const QChar* end = m_decoder.appendToBuffer(m_text.data(), line);
        return {m_text.data(), end};
    }

    // Keeps the entries as they stand before the first line beyond ASCII.
    void keepStart(qint64 offset)
    {
        if (m_startOffset >= 0)
            return;
        m_startOffset = offset;
        m_start.assign(m_scans.begin(), m_scans.end());
    }

    Field m_field;
    std::span<MethodScan> m_scans;
    QStringView m_key;
    qsizetype m_limit;
    QStringDecoder m_decoder;
    std::vector<QChar> m_text; // the decoded line, reused
    bool m_latin1 = false;
    qint64 m_startOffset = -1;
    std::vector<MethodScan> m_start;
};

// End of the last complete line in `chunk` (0 when there is none). A CR as the very last
// byte does not count: an LF may follow in the next chunk.
qsizetype completeLines(QByteArrayView chunk)
{
    qsizetype i = chunk.size();
    if (i > 0 && chunk[i - 1] == '\r')
        --i;
    while (i > 0 && chunk[i - 1] != '\n' && chunk[i - 1] != '\r')
        --i;
    return i;
}

QString padded(QString text, qsizetype width)
{
    if (text.size() < width)
        text += QString(width - text.size(), u' ');
    return text;
}

} // namespace

QString formatRecord(const QString& prefix, const QString& dxcc, const QString& zone, const QString& country)
{
    return QStringLiteral(" 0000 ") + padded(prefix.toUpper(), 17) + u' ' + padded(dxcc.toUpper(), 6) + u' ' +
           padded(zone.toUpper(), 2) + QStringLiteral("  ") + country + u' ';
}

bool appendRecord(const QString& path, const QString& prefix, const QString& dxcc, const QString& zone,
                  const QString& country)
{
    return textfile::appendLine(path, formatRecord(prefix, dxcc, zone, country));
}

bool hasRule(Field field, Method method)
{
    if (field == Field::Locator)
        return false;
    return !(field == Field::Country && method == Method::Call);
}

bool lineMatches(QStringView line, Field field, Method method, QStringView key, int* error)
{
    if (!hasRule(field, method))
        return false;
    const QStringView v = fieldView(line, field);
    if (v.size() < 2)
        return false;
    int e = 0;
    const bool hit = applyRule(line, v, field, method, key, e);
    if (error)
        *error = e;
    return hit && e == 0;
}

ScanResult scan(QStringView text, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                qsizetype limit)
{
    return scanLines(text, field, method, key, rememberedMethod, limit);
}

ScanResult scanBytes(QByteArrayView bytes, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                     qsizetype limit)
{
    MethodScan one{method, {}, rememberedMethod};
    ByteScan byteScan(field, std::span<MethodScan>(&one, 1), key, limit);
    qint64 from = 0;
    while (byteScan.scan(bytes.sliced(from), from) == ByteScan::Next::Again)
        from = byteScan.againFrom();
    rememberedMethod = one.rememberedMethod;
    return std::move(one.result);
}

ScanResult scanFile(const QString& path, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                    qsizetype limit)
{
    MethodScan one{method, {}, rememberedMethod};
    scanFileMethods(path, field, std::span<MethodScan>(&one, 1), key, limit);
    rememberedMethod = one.rememberedMethod;
    return std::move(one.result);
}

ScanResult scanDevice(QIODevice& device, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                      qsizetype limit, qsizetype chunkSize)
{
    MethodScan one{method, {}, rememberedMethod};
    scanDeviceMethods(device, field, std::span<MethodScan>(&one, 1), key, limit, chunkSize);
    rememberedMethod = one.rememberedMethod;
    return std::move(one.result);
}

void scanFileMethods(const QString& path, Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit)
{
    QFile file;
    int error = 0;
    switch (textfile::openRegularFile(file, path)) {
    case textfile::OpenStatus::Opened: break;
    case textfile::OpenStatus::Missing: error = errors::FileNotFound; break;
    case textfile::OpenStatus::NotAFile:
    case textfile::OpenStatus::Failed: error = errors::PathFileAccessError; break;
    }
    // A database larger than any real one is refused before it is read.
    if (error == 0 && file.size() > MaxDatabaseBytes)
        error = errors::PathFileAccessError;
    if (error != 0) {
        for (MethodScan& s : scans)
            s.result.error = error;
        return;
    }
    scanDeviceMethods(file, field, scans, key, limit);
}

void scanDeviceMethods(QIODevice& file, Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit,
                       qsizetype chunkSize)
{
    // Read in chunks into one reused buffer and scanned there, whole lines at a time; nothing is
    // decoded but the lines beyond ASCII of a file that is UTF-8 so far.
    ByteScan byteScan(field, scans, key, limit);
    QByteArray buffer(std::max<qsizetype>(chunkSize, 1), Qt::Uninitialized);
    qsizetype kept = 0; // bytes of an unfinished line at the start of the buffer
    qint64 base = 0;    // where the buffer starts in the file
    for (;;) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        const qint64 got = file.read(buffer.data() + kept, buffer.size() - kept);
        if (got < 0) {
            // What the failed rules found stays; every other entry gets the read error.
            for (MethodScan& s : scans)
                if (s.result.error == 0)
                    s.result.error = errors::PathFileAccessError;
            return;
        }
        const qsizetype filled = kept + qsizetype(got);
        const QByteArrayView chunk(buffer.constData(), filled);
        const bool atEnd = got == 0;
        const qsizetype complete = atEnd ? filled : completeLines(chunk);
        ByteScan::Next next = byteScan.scan(chunk.first(complete), base);
        // The file is Latin-1: the lines from the first one beyond ASCII again, from the buffer
        // when it still holds them.
        while (next == ByteScan::Next::Again && byteScan.againFrom() >= base) {
            const qint64 from = byteScan.againFrom();
            next = byteScan.scan(chunk.first(complete).sliced(qsizetype(from - base)), from);
        }
        if (next == ByteScan::Next::Again) {
            if (!file.seek(byteScan.againFrom())) {
                for (MethodScan& s : scans) {
                    s.result = ScanResult{};
                    s.result.error = errors::PathFileAccessError;
                }
                return;
            }
            base = byteScan.againFrom();
            kept = 0;
            continue;
        }
        if (next == ByteScan::Next::Done || atEnd)
            return;
        kept = filled - complete;
        std::memmove(buffer.data(), buffer.constData() + complete, size_t(kept));
        base += complete;
    }
}

} // namespace quorvel
