#include "prefix/country_database.h"

#include "common/error_numbers.h"
#include "common/text_file.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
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

inline std::uint64_t word(const char* p)
{
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes of `w` that equal those of `pattern`, each marked by its high bit (every equal byte is
// marked; a byte next to an equal one may be marked too, so each mark is checked).
inline std::uint64_t equalBytes(std::uint64_t w, std::uint64_t pattern)
{
    const std::uint64_t x = w ^ pattern;
    return (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
}

// The same for bytes read as Latin-1 (ASCII included). No byte upper-cases to an ASCII character
// other than itself or, for a letter, its lower case, so a key starting with an ASCII character is
// looked for by its first byte, eight bytes at a time (a letter with the case bit set in both);
// any other key is compared character by character.
Q_ALWAYS_INLINE bool containsUpper(QByteArrayView v, QStringView k)
{
    const qsizetype n = k.size();
    if (n == 0)
        return true;
    if (n > v.size())
        return false;
    const char16_t first = k[0].unicode();
    if (first >= 0x80 || std::endian::native != std::endian::little)
        return containsUpper<QByteArrayView>(v, k);
    if (first >= u'a' && first <= u'z')
        return false;
    const bool letter = first >= u'A' && first <= u'Z';
    const std::uint64_t caseBit = letter ? 0x2020202020202020ULL : 0;
    const std::uint64_t pattern = 0x0101010101010101ULL * (letter ? first + 32U : first);
    const char* p = v.data();
    const qsizetype last = v.size() - n; // the last place the key can start
    const QStringView rest = k.sliced(1);
    // Whether the key starts at a place marked in the eight bytes from `from`.
    const auto found = [&](qsizetype from, std::uint64_t marks) {
        for (; marks != 0; marks &= marks - 1) {
            const qsizetype at = from + qsizetype(std::countr_zero(marks) / 8);
            if (at > last)
                return false;
            if ((static_cast<unsigned char>(p[at]) | (letter ? 0x20U : 0U)) == (pattern & 0xFF) &&
                equalsUpper(v.sliced(at + 1, n - 1), rest))
                return true;
        }
        return false;
    };
    qsizetype i = 0;
    for (; i <= last && i + 8 <= v.size(); i += 8) {
        if (found(i, equalBytes(word(p + i) | caseBit, pattern)))
            return true;
    }
    // The last places in the eight bytes at the end of the view, the ones already looked at left out.
    if (i <= last && v.size() >= 8) {
        const qsizetype from = v.size() - 8;
        const std::uint64_t marks = equalBytes(word(p + from) | caseBit, pattern);
        return found(from, marks & (~std::uint64_t(0) << (8 * (i - from))));
    }
    const char asIs = static_cast<char>(first);
    const char lower = letter ? static_cast<char>(first + 32) : asIs;
    for (; i <= last; ++i) {
        if ((p[i] == asIs || p[i] == lower) && equalsUpper(v.sliced(i + 1, n - 1), rest))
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

// Exact in the prefix field: the first `width` characters of V are K followed by blanks up to `width`.
template <typename View> inline bool exactPrefix(View v, QStringView k, qsizetype width)
{
    if (v.size() < width)
        return false;
    const View first = v.first(width);
    if (!equalsUpper(first.first(k.size()), k))
        return false;
    for (qsizetype i = k.size(); i < width; ++i) {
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
Q_ALWAYS_INLINE bool applyRule(View line, View v, Field field, Method method, QStringView key, qsizetype exactWidth,
                               int& error)
{
    if (field == Field::Prefix) {
        switch (method) {
        case Method::Exact:
            if (key.size() > exactWidth) {
                error = errors::InvalidProcedureCall;
                return false;
            }
            return exactPrefix(v, key, exactWidth);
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
inline bool foundInWide(Field field, Method method, QStringView key, qsizetype exactWidth)
{
    if (method == Method::Call)
        return false;
    return !(field == Field::Prefix && method == Method::Exact && key.size() > exactWidth);
}

// Whether the rule is the wide view holding the key.
inline bool isWideRule(Field field, Method method)
{
    return field == Field::Prefix ? method == Method::Any : (method == Method::Partial || method == Method::Any);
}

inline void appendView(QString& out, QStringView v) { out += v; }
inline void appendView(QString& out, QByteArrayView v) { out += QLatin1StringView(v.data(), v.size()); }

inline QString textOf(QStringView v) { return v.toString(); }
inline QString textOf(QByteArrayView v) { return QString::fromLatin1(v.data(), v.size()); }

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

// The prefix and the DXCC designation of an output view (the record from its prefix column on).
template <typename View> HitRecord hitRecord(View out)
{
    using namespace record;
    return {textOf(trimBlanks(column(out, OutputPrefixStart + 1, PrefixWidth))),
            textOf(trimBlanks(column(out, OutputDxccStart + 1, DxccWidth)))};
}

// Appends a hit's output view, keeping exactly the first `limit` characters of all output
// (the cut may fall inside a line); hits past the limit are only counted.
template <typename View> inline void appendHit(ScanResult& result, View out, qsizetype limit)
{
    if (result.overLimit)
        return;
    const qsizetype room = limit - result.output.size();
    if (room > 0)
        result.shown.push_back(hitRecord(out));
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

// The lines of `text`: each is handed to onLine(line) until that returns false. Lines end at
// CR LF, a lone CR or a lone LF.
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
        if (!onLine(text.sliced(at, end - at)))
            return;
    }
}

// Whether a CR in `text` stands anywhere but right before an LF. Written as one pass the compiler
// can do many bytes at a time.
bool hasLoneCr(QByteArrayView text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    if (n == 0)
        return false;
    std::uint8_t lone = p[n - 1] == '\r' ? 1 : 0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        lone |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(p[i] == '\r') &
                                          static_cast<std::uint8_t>(p[i + 1] != '\n'));
    return lone != 0;
}

// forEachLine() on bytes: where every CR is part of a CR LF, a line is found by its LF alone.
template <typename OnLine> void forEachByteLine(QByteArrayView text, OnLine&& onLine)
{
    if (hasLoneCr(text)) {
        forEachLine(text, onLine);
        return;
    }
    const char* p = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        const void* lf = std::memchr(p + start, '\n', size_t(n - start));
        const qsizetype end = lf ? static_cast<const char*>(lf) - p : n;
        const qsizetype lineEnd = (end > start && p[end - 1] == '\r') ? end - 1 : end;
        if (!onLine(QByteArrayView(p + start, lineEnd - start)))
            return;
        start = end + 1;
    }
}

inline bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Whether the bytes from `from` to `to` hold a CR or an LF, eight at a time.
bool holdsLineEnd(const char* p, qsizetype from, qsizetype to)
{
    const auto inWord = [p](qsizetype at) {
        const std::uint64_t w = word(p + at);
        return (equalBytes(w, 0x0A0A0A0A0A0A0A0AULL) | equalBytes(w, 0x0D0D0D0D0D0D0D0DULL)) != 0;
    };
    if (to - from < 8)
        return std::any_of(p + from, p + to, isLineEnd);
    for (; from + 8 <= to; from += 8) {
        if (inWord(from))
            return true;
    }
    return from < to && inWord(to - 8);
}

// Calls onPlace(at) for every place in `bytes` (ASCII or Latin-1) whose byte upper-cases to the
// ASCII character c, in order: the places of c and, for a letter, of its lower case, each found by
// memchr and looked up again only once passed (no other byte upper-cases to c).
template <typename OnPlace> void forEachUpperByte(QByteArrayView bytes, char16_t c, OnPlace&& onPlace)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    const auto next = [p, n](char b, qsizetype from) {
        const void* at = std::memchr(p + from, b, size_t(n - from));
        return at ? static_cast<const char*>(at) - p : n;
    };
    const char asIs = static_cast<char>(c);
    const bool letter = c >= u'A' && c <= u'Z';
    const char lower = static_cast<char>(c + 32);
    qsizetype atAsIs = next(asIs, 0);
    qsizetype atLower = letter ? next(lower, 0) : n;
    while (atAsIs < n || atLower < n) {
        if (atAsIs < atLower) {
            onPlace(atAsIs);
            atAsIs = next(asIs, atAsIs + 1);
        } else {
            onPlace(atLower);
            atLower = next(lower, atLower + 1);
        }
    }
}

// The start of the last line of `text` with at least `size` characters (size > 0). Lines end as
// forEachLine() ends them: every run of characters without CR and LF is a line.
qsizetype lastLineOfSize(QByteArrayView text, qsizetype size)
{
    const char* p = text.data();
    qsizetype end = text.size();
    while (end > 0) {
        while (end > 0 && isLineEnd(p[end - 1]))
            --end;
        qsizetype start = end;
        while (start > 0 && !isLineEnd(p[start - 1]))
            --start;
        if (end - start >= size)
            return start;
        end = start;
    }
    return -1;
}

// The last place in a line (counted from 0) where a hit of the rule can have the key's first
// character; every hit has it at or after the start of the field's view. nullopt where the rule can
// hit without it (an empty key), where it is not looked for byte by byte (a key starting beyond
// ASCII) and for Exact with a prefix key too long, which fails.
std::optional<qsizetype> lastKeyStart(Field field, Method method, QStringView key, qsizetype exactWidth)
{
    if (key.isEmpty() || key[0].unicode() >= 0x80)
        return std::nullopt;
    const bool prefix = field == Field::Prefix;
    const qsizetype first = (prefix ? record::PrefixColumn : record::CountryColumn) - 1;
    const auto within = [&](qsizetype width) { return first + std::max<qsizetype>(0, width - key.size()); };
    switch (method) {
    case Method::Exact:
        if (prefix && key.size() > exactWidth)
            return std::nullopt;
        return first;
    case Method::Compare: return first;
    case Method::Call: return first + 1; // the first or the second character of the prefix
    case Method::Partial: return within(prefix ? record::PrefixWidth : record::CountryWidth);
    case Method::Any: return within(prefix ? record::WidePrefixWidth : record::CountryWidth);
    }
    return std::nullopt;
}

// The rules of the entries of `scans` that are still applied, each with its own method, key, result
// and RememberedMethod (hits add up over several runs of lines). An entry whose rule fails gets
// result.error and is dropped.
class Rules {
    // An entry whose rule is applied, with what the wide view tells about it.
    struct Applied {
        MethodScan* scan;
        std::size_t key; // its key in m_keys
        bool wideRule;   // the rule is the wide view holding the key
        bool needsWide;  // the rule finds a line only when the wide view holds the key
        // For applyAtKeys(): RememberedMethod and the hits before the run, and whether the last line
        // of the run examined was a hit.
        std::int16_t rememberedBefore = 0;
        std::int32_t hitsBefore = 0;
        bool hitAtLast = false;
    };

public:
    Rules(Field field, std::span<MethodScan> scans, ScanLimits limits) : m_field(field), m_limits(limits)
    {
        for (MethodScan& s : scans) {
            if (s.result.error != 0)
                continue;
            if (!hasRule(field, s.method)) {
                m_ruleless = true;
                continue;
            }
            const auto known = std::find(m_keys.begin(), m_keys.end(), QStringView(s.key));
            const std::size_t keyIndex = std::size_t(known - m_keys.begin());
            if (known == m_keys.end())
                m_keys.push_back(s.key);
            m_rules.push_back(
                {&s, keyIndex, isWideRule(field, s.method), foundInWide(field, s.method, s.key, limits.exactWidth)});
        }
        m_inWide.resize(m_keys.size());
        m_left = m_rules.size();
        m_several = m_rules.size() > 1;
        for (Applied& rule : m_rules)
            if (!rule.needsWide)
                m_notWide.push_back(&rule);
        // Where each key's first character can stand in a hit of its rules; any rule without such a
        // place makes the runs go line by line.
        m_keyStarts.assign(m_keys.size(), 0);
        m_byKey = !m_rules.empty();
        for (const Applied& rule : m_rules) {
            const std::optional<qsizetype> last =
                lastKeyStart(field, rule.scan->method, m_keys[rule.key], limits.exactWidth);
            m_byKey = m_byKey && last.has_value();
            m_keyStarts[rule.key] = std::max(m_keyStarts[rule.key], last.value_or(0));
        }
    }

    // Applies the rules to every line of an ASCII run. Returns whether any rule is left.
    bool applyAll(QByteArrayView text)
    {
        if (m_byKey)
            applyAtKeys(text);
        else
            forEachByteLine(text, [this](QByteArrayView line) { return apply(line); });
        return m_left > 0;
    }

    // Whether the file is still read: a rule is left, or an entry without a rule, which a read
    // error concerns too.
    bool reading() const { return m_left > 0 || m_ruleless; }

    // Applies every rule left to one line. Returns whether any rule is left.
    template <typename View> Q_ALWAYS_INLINE bool apply(View line)
    {
        return apply(line, [line] { return RecordViews::output(line); });
    }

    // The same, with the output view of a hit given by output().
    template <typename View, typename Output> Q_ALWAYS_INLINE bool apply(View line, const Output& output)
    {
        if (m_left == 0)
            return false;
        const View v = fieldView(line, m_field);
        if (v.size() < 2)
            return true;
        // With several methods, the key's place in the wide view is looked up once a line for each key.
        if (m_several) {
            const View wide = wideView(line, m_field);
            bool anywhere = false;
            for (std::size_t k = 0; k < m_keys.size(); ++k)
                anywhere |= (m_inWide[k] = containsUpper(wide, m_keys[k])) != 0;
            // A line that holds no key is a hit only for the rules that do not need it there; while
            // every entry remembers a method, such a line changes nothing for the others.
            if (!anywhere && m_allRemembered) {
                for (Applied* rule : m_notWide)
                    applyTo(*rule, line, v, output);
                return m_left > 0;
            }
        }
        for (Applied& rule : m_rules) {
            MethodScan& s = *rule.scan;
            if (s.result.error != 0)
                continue;
            if (s.rememberedMethod == 0)
                s.rememberedMethod = static_cast<std::int16_t>(s.method);
            int error = 0;
            bool hit = false;
            if (m_several && !m_inWide[rule.key] && rule.needsWide)
                hit = false;
            else if (m_several && m_inWide[rule.key] && rule.wideRule)
                hit = true;
            else
                hit = applyRule(line, v, m_field, s.method, m_keys[rule.key], m_limits.exactWidth, error);
            if (error != 0) {
                s.result.error = error;
                --m_left;
                continue;
            }
            if (!hit)
                continue;
            hitFor(s, output);
        }
        m_allRemembered = std::all_of(m_rules.begin(), m_rules.end(), [](const Applied& rule) {
            return rule.scan->result.error != 0 || rule.scan->rememberedMethod != 0;
        });
        return m_left > 0;
    }

private:
    // One rule on a line that holds none of the keys.
    template <typename View, typename Output>
    Q_ALWAYS_INLINE void applyTo(Applied& rule, View line, View v, const Output& output)
    {
        MethodScan& s = *rule.scan;
        if (s.result.error != 0)
            return;
        int error = 0;
        const bool hit = applyRule(line, v, m_field, s.method, m_keys[rule.key], m_limits.exactWidth, error);
        if (error != 0) {
            s.result.error = error;
            --m_left;
        } else if (hit) {
            hitFor(s, output);
            m_allRemembered = false;
        }
    }

    // applyAll() where every rule hits a line only where its key's first character stands at a known
    // place: the run is searched for the first character of each key as a whole, and only a line
    // holding it there is cut out and given to the rules of that key, each line once. Line by line
    // as apply() goes, a rule's RememberedMethod ends at 0 when the last line examined (a view of at
    // least two characters) is a hit, and at its method otherwise.
    void applyAtKeys(QByteArrayView text)
    {
        const qsizetype first = (m_field == Field::Prefix ? record::PrefixColumn : record::CountryColumn) - 1;
        const qsizetype last = lastLineOfSize(text, first + 2); // the last line examined
        for (Applied& rule : m_rules) {
            rule.rememberedBefore = rule.scan->rememberedMethod;
            rule.hitsBefore = rule.scan->result.hitCount;
            rule.hitAtLast = false;
        }
        const char* p = text.data();
        for (std::size_t key = 0; key < m_keys.size(); ++key) {
            const qsizetype lastStart = m_keyStarts[key];
            qsizetype done = -1; // the start of the last line given to the rules
            forEachUpperByte(text, m_keys[key][0].unicode(), [&](qsizetype at) {
                // The line around `at`, found eight bytes at a time (at most as far back as a hit
                // can have the character).
                const qsizetype bound = std::max<qsizetype>(0, at - lastStart);
                if (bound > 0 && !holdsLineEnd(p, bound - 1, at))
                    return; // the line starts before the place of any hit
                qsizetype start = at;
                while (start - 8 >= bound && !holdsLineEnd(p, start - 8, start))
                    start -= 8;
                while (start > bound && !isLineEnd(p[start - 1]))
                    --start;
                if ((start > 0 && !isLineEnd(p[start - 1])) || at - start < first || start == done)
                    return;
                done = start;
                qsizetype end = at;
                while (end + 8 <= text.size() && !holdsLineEnd(p, end, end + 8))
                    end += 8;
                while (end < text.size() && !isLineEnd(p[end]))
                    ++end;
                const QByteArrayView line = text.sliced(start, end - start);
                if (line.size() < first + 2)
                    return;
                const QByteArrayView v = fieldView(line, m_field);
                for (Applied& rule : m_rules) {
                    int error = 0;
                    if (rule.key == key &&
                        applyRule(line, v, m_field, rule.scan->method, m_keys[key], m_limits.exactWidth, error)) {
                        hitFor(*rule.scan, [line] { return RecordViews::output(line); });
                        rule.hitAtLast = start == last;
                    }
                }
            });
        }
        if (last < 0)
            return; // no line examined, nothing changed
        for (Applied& rule : m_rules) {
            MethodScan& s = *rule.scan;
            if (rule.hitAtLast)
                s.rememberedMethod = 0;
            else if (s.result.hitCount > rule.hitsBefore || rule.rememberedBefore == 0)
                s.rememberedMethod = static_cast<std::int16_t>(s.method);
            else
                s.rememberedMethod = rule.rememberedBefore;
        }
        m_allRemembered = std::all_of(m_rules.begin(), m_rules.end(),
                                      [](const Applied& rule) { return rule.scan->rememberedMethod != 0; });
    }

    // A hit is rare beside the lines examined: its work stays out of the loop over the lines.
    template <typename Output> Q_NEVER_INLINE void hitFor(MethodScan& s, const Output& output)
    {
        ++s.result.hitCount;
        s.rememberedMethod = 0;
        appendHit(s.result, output(), m_limits.output);
    }

    Field m_field;
    ScanLimits m_limits;
    std::vector<QStringView> m_keys; // the different keys of the entries
    std::vector<char> m_inWide;      // for each key: whether the wide view of the line at hand holds it
    std::vector<Applied> m_rules;
    std::vector<Applied*> m_notWide;    // the rules that can find a line whose wide view holds no key
    std::vector<qsizetype> m_keyStarts; // for each key: the last place its first character can have in a hit
    bool m_byKey = false;               // every rule has such a place: runs are searched by key
    bool m_allRemembered = false;       // every entry left remembers a method
    std::size_t m_left = 0;
    bool m_several = false;
    bool m_ruleless = false;
};

// Scans runs of whole lines of a database's bytes into the entries, reading them as textfile::decode
// reads the file: each run is either ASCII, or the rest of the file from its first byte beyond ASCII
// on, in the encoding textfile gives that rest (the ASCII before it reads the same in either). Bytes
// are compared in place: ASCII and Latin-1 bytes are their own characters. A line of a UTF-8 file
// that goes beyond ASCII within the columns the field's rules compare is decoded alone; beyond them,
// only the output of a hit is decoded.
class LineScan {
public:
    LineScan(Field field, std::span<MethodScan> scans, ScanLimits limits)
        : m_rules(field, scans, limits),
          m_compared(field == Field::Prefix ? record::PrefixComparedEnd : record::CountryComparedEnd),
          m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
    {}

    bool reading() const { return m_rules.reading(); }

    // A run of ASCII lines. Returns whether anything is left to find.
    bool ascii(QByteArrayView lines)
    {
        m_rules.applyAll(lines);
        return m_rules.reading();
    }

    // The rest of the file from `offset` on (its start when 0).
    void rest(QByteArrayView bytes, qint64 offset)
    {
        if (textfile::encodingOf(bytes) == textfile::Encoding::Latin1)
            ascii(bytes);
        else
            utf8(bytes, offset);
    }

    // A run of lines of a file that is UTF-8 beyond ASCII, starting `offset` bytes into it.
    void utf8(QByteArrayView bytes, qint64 offset)
    {
        if (textfile::isAscii(bytes)) {
            ascii(bytes);
            return;
        }
        if (offset == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3); // the byte order mark is not part of the text
        forEachByteLine(bytes, [this](QByteArrayView line) {
            const qsizetype beyond = textfile::firstBeyondAscii(line);
            if (beyond < 0)
                return m_rules.apply(line);
            if (beyond >= m_compared)
                return m_rules.apply(line, [this, line] { return RecordViews::output(decode(line)); });
            return m_rules.apply(decode(line));
        });
    }

private:
    // The line decoded as UTF-8, valid until the next call.
    QStringView decode(QByteArrayView line)
    {
        m_text.resize(std::size_t(m_decoder.requiredSpace(line.size())));
        m_decoder.resetState();
        const QChar* end = m_decoder.appendToBuffer(m_text.data(), line);
        return {m_text.data(), end};
    }

    Rules m_rules;
    qsizetype m_compared;
    QStringDecoder m_decoder;
    std::vector<QChar> m_text; // the decoded line, reused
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

// The encoding textfile gives the content from the bytes `start` on to the end of the device, read
// ahead in chunks: a UTF-8 sequence never spans a line end, so each run of whole lines is judged
// alone. Reads until the end or the first run that is not UTF-8; nullopt when a read fails.
std::optional<textfile::Encoding> encodingAhead(QIODevice& device, QByteArrayView start, qsizetype chunkSize)
{
    QByteArray ahead(start.data(), start.size());
    for (;;) {
        const qsizetype complete = completeLines(ahead);
        if (textfile::encodingOf(QByteArrayView(ahead).first(complete)) == textfile::Encoding::Latin1)
            return textfile::Encoding::Latin1;
        ahead.remove(0, complete);
        const qsizetype kept = ahead.size();
        ahead.resize(kept + std::max<qsizetype>(chunkSize, 1));
        const qint64 got = device.read(ahead.data() + kept, ahead.size() - kept);
        if (got < 0)
            return std::nullopt;
        ahead.truncate(kept + qsizetype(got));
        if (got == 0)
            return textfile::encodingOf(ahead);
    }
}

void setError(std::span<MethodScan> scans, int error)
{
    for (MethodScan& s : scans)
        if (s.result.error == 0)
            s.result.error = error;
}

void giveKey(std::span<MethodScan> scans, QStringView key)
{
    for (MethodScan& s : scans)
        s.key = key.toString();
}

ScanResult scanOne(Method method, QStringView key, std::int16_t& rememberedMethod,
                   const std::function<void(std::span<MethodScan>)>& run)
{
    MethodScan one{method, {}, rememberedMethod, key.toString()};
    run(std::span<MethodScan>(&one, 1));
    rememberedMethod = one.rememberedMethod;
    return std::move(one.result);
}

} // namespace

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
    const bool hit = applyRule(line, v, field, method, key, record::ExactWidth, e);
    if (error)
        *error = e;
    return hit && e == 0;
}

ScanResult scan(QStringView text, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                qsizetype limit)
{
    return scanOne(method, key, rememberedMethod, [&](std::span<MethodScan> scans) {
        Rules rules(field, scans, {limit, record::ExactWidth});
        forEachLine(text, [&rules](QStringView line) { return rules.apply(line); });
    });
}

ScanResult scanBytes(QByteArrayView bytes, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                     qsizetype limit)
{
    return scanOne(method, key, rememberedMethod, [&](std::span<MethodScan> scans) {
        LineScan lines(field, scans, {limit, record::ExactWidth});
        lines.rest(bytes, 0);
    });
}

ScanResult scanFile(const QString& path, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                    qsizetype limit)
{
    return scanOne(method, key, rememberedMethod, [&](std::span<MethodScan> scans) {
        scanFileMethods(path, field, scans, {limit, record::ExactWidth});
    });
}

ScanResult scanDevice(QIODevice& device, Field field, Method method, QStringView key, std::int16_t& rememberedMethod,
                      qsizetype limit, qsizetype chunkSize)
{
    return scanOne(method, key, rememberedMethod, [&](std::span<MethodScan> scans) {
        scanDeviceMethods(device, field, scans, {limit, record::ExactWidth}, chunkSize);
    });
}

void scanFileMethods(const QString& path, Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit)
{
    giveKey(scans, key);
    scanFileMethods(path, field, scans, {limit, record::ExactWidth});
}

void scanDeviceMethods(QIODevice& device, Field field, std::span<MethodScan> scans, QStringView key, qsizetype limit,
                       qsizetype chunkSize)
{
    giveKey(scans, key);
    scanDeviceMethods(device, field, scans, {limit, record::ExactWidth}, chunkSize);
}

void scanFileMethods(const QString& path, Field field, std::span<MethodScan> scans, ScanLimits limits)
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
        setError(scans, error);
        return;
    }
    scanDeviceMethods(file, field, scans, limits);
}

void scanDeviceMethods(QIODevice& device, Field field, std::span<MethodScan> scans, ScanLimits limits,
                       qsizetype chunkSize)
{
    // Read in chunks into one reused buffer and scanned there, whole lines at a time. At the first
    // chunk beyond ASCII the encoding of the rest is told (read ahead, then back to where the
    // scan stands), and the rest is scanned in it.
    LineScan lines(field, scans, limits);
    QByteArray buffer(std::max<qsizetype>(chunkSize, 1), Qt::Uninitialized);
    qsizetype kept = 0;                         // bytes of an unfinished line at the start of the buffer
    qint64 base = 0;                            // where the buffer starts in the file
    std::optional<textfile::Encoding> encoding; // known once the file has gone beyond ASCII
    for (;;) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        const qint64 got = device.read(buffer.data() + kept, buffer.size() - kept);
        if (got < 0) {
            // What the failed rules found stays; every other entry gets the read error.
            setError(scans, errors::PathFileAccessError);
            return;
        }
        const qsizetype filled = kept + qsizetype(got);
        const bool atEnd = got == 0;
        if (!encoding && !textfile::isAscii(QByteArrayView(buffer.constData() + kept, qsizetype(got)))) {
            if (device.isSequential()) {
                // No going back: the rest is read whole.
                buffer.truncate(filled);
                buffer += device.readAll();
                lines.rest(buffer, base);
                return;
            }
            encoding = encodingAhead(device, QByteArrayView(buffer.constData(), filled), chunkSize);
            if (!encoding || !device.seek(base + filled)) {
                setError(scans, errors::PathFileAccessError);
                return;
            }
        }
        const QByteArrayView chunk(buffer.constData(), filled);
        const qsizetype complete = atEnd ? filled : completeLines(chunk);
        if (encoding == textfile::Encoding::Utf8)
            lines.utf8(chunk.first(complete), base);
        else if (!lines.ascii(chunk.first(complete)))
            return;
        if (atEnd || !lines.reading())
            return;
        kept = filled - complete;
        std::memmove(buffer.data(), buffer.constData() + complete, size_t(kept));
        base += complete;
    }
}

} // namespace quorvel
