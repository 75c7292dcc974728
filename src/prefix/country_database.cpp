#include "prefix/country_database.h"

#include "common/text_file.h"

namespace quorvel {

namespace {

// Upper case of one UTF-16 unit without allocating: ASCII directly, anything else by
// Qt's simple case mapping (one unit in, one unit out).
inline char16_t upper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    return QChar(c).toUpper().unicode();
}

// Whether upper(v) equals k, k being compared as given (an upper-case key).
inline bool equalsUpper(QStringView v, QStringView k)
{
    if (v.size() != k.size())
        return false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (upper(v[i].unicode()) != k[i].unicode())
            return false;
    }
    return true;
}

inline bool startsWithUpper(QStringView v, QStringView k)
{
    return v.size() >= k.size() && equalsUpper(v.first(k.size()), k);
}

inline bool containsUpper(QStringView v, QStringView k)
{
    const qsizetype n = k.size();
    if (n == 0)
        return true;
    if (n > v.size())
        return false;
    const char16_t first = k[0].unicode();
    for (qsizetype i = 0; i + n <= v.size(); ++i) {
        if (upper(v[i].unicode()) == first && equalsUpper(v.sliced(i, n), k))
            return true;
    }
    return false;
}

inline QStringView trimBlanks(QStringView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && v[b] == u' ')
        ++b;
    while (e > b && v[e - 1] == u' ')
        --e;
    return v.sliced(b, e - b);
}

inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Exact in the prefix field: the first 10 characters of V are K followed by blanks up to 10.
inline bool exactPrefix(QStringView v, QStringView k)
{
    if (v.size() < 10)
        return false;
    const QStringView first = v.first(10);
    if (!equalsUpper(first.first(k.size()), k))
        return false;
    for (qsizetype i = k.size(); i < 10; ++i) {
        if (first[i] != u' ')
            return false;
    }
    return true;
}

// Call: K is a call sign; compare V's first one or two characters with its prefix part.
inline bool callPrefix(QStringView v, QStringView k)
{
    if (k.size() == 1)
        return upper(v[0].unicode()) == k[0].unicode();
    const QStringView head = trimBlanks(v.first(std::min<qsizetype>(2, v.size())));
    if (k.size() >= 2 && isDigit(k[1]))
        return equalsUpper(head, k.first(1));
    return equalsUpper(head, k.first(std::min<qsizetype>(2, k.size())));
}

// Applies the rule to the view V (at least 2 characters). Returns whether the line matches.
inline bool applyRule(QStringView line, QStringView v, Field field, Method method, QStringView key, int& error)
{
    if (field == Field::Prefix) {
        switch (method) {
        case Method::Exact:
            if (key.size() > 10) {
                error = 5;
                return false;
            }
            return exactPrefix(v, key);
        case Method::Partial:
            return containsUpper(v, key);
        case Method::Any:
            return containsUpper(RecordViews::widePrefix(line), key);
        case Method::Compare:
            return startsWithUpper(v, key);
        case Method::Call:
            return callPrefix(v, key);
        }
        return false;
    }
    switch (method) {
    case Method::Exact:
        return equalsUpper(v, key);
    case Method::Partial:
    case Method::Any:
        return containsUpper(v, key);
    case Method::Compare:
        return startsWithUpper(v, key);
    case Method::Call:
        return false;
    }
    return false;
}

inline QStringView fieldView(QStringView line, Field field)
{
    return field == Field::Prefix ? RecordViews::prefix(line) : RecordViews::country(line);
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
    ScanResult result;
    const bool rule = hasRule(field, method);
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        // The line runs to the next LF, or to a lone CR before it; CR LF counts as one end.
        qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0)
            lf = n;
        qsizetype end = lf;
        qsizetype next = lf + 1;
        const qsizetype cr = text.sliced(start, lf - start).indexOf(u'\r');
        if (cr >= 0) {
            end = start + cr;
            next = (end + 1 == lf) ? lf + 1 : end + 1;
        }
        const QStringView line = text.sliced(start, end - start);
        start = next;

        if (!rule)
            continue;
        const QStringView v = fieldView(line, field);
        if (v.size() < 2)
            continue;
        if (rememberedMethod == 0)
            rememberedMethod = static_cast<std::int16_t>(method);
        int error = 0;
        const bool hit = applyRule(line, v, field, method, key, error);
        if (error != 0) {
            result.error = error;
            return result;
        }
        if (!hit)
            continue;
        ++result.hitCount;
        rememberedMethod = 0;
        if (result.overLimit)
            continue;
        const QStringView out = RecordViews::output(line);
        const qsizetype room = limit - result.output.size();
        if (out.size() + 2 <= room) {
            result.output += out;
            result.output += QLatin1String("\r\n");
        } else {
            // Keep exactly the first `limit` characters; the cut may fall inside a line.
            QString tail = out.toString() + QLatin1String("\r\n");
            result.output += QStringView(tail).first(std::max<qsizetype>(0, room));
            result.overLimit = out.size() + 2 > room;
        }
    }
    return result;
}

} // namespace quorvel
