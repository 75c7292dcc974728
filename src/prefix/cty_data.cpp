#include "prefix/cty_data.h"

#include "common/text_file.h"
#include "prefix/country_record.h"

#include <QFile>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace cty {

namespace {

constexpr int MaxCqZone = 40;
constexpr int MaxItuZone = 90;
constexpr double MaxUtcOffset = 24.0;

const QStringList Continents = {QStringLiteral("AF"), QStringLiteral("AN"), QStringLiteral("AS"), QStringLiteral("EU"),
                                QStringLiteral("NA"), QStringLiteral("OC"), QStringLiteral("SA")};

// White space as QString::trimmed() knows it, told at once for the characters of a plain file.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r') || (u >= u'\x80' && c.isSpace());
}

QStringView trimmedView(QStringView text)
{
    // Nearly every piece of the file has no blank at either end.
    if (text.isEmpty() || (!isSpace(text.front()) && !isSpace(text.back())))
        return text;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Where `c` first stands in `text` from `from` on, or -1: for the few characters of a list's piece,
// a plain loop over the characters.
qsizetype firstOf(QStringView text, char16_t c, qsizetype from = 0)
{
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* const found = std::find(begin + from, end, c);
    return found == end ? -1 : found - begin;
}

bool isCallCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'/';
}

QString at(int line) { return QStringLiteral("line %1: ").arg(line); }

// A whole number of at most three digits within 1..max.
std::optional<int> zone(QStringView text, int max)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > max)
        return std::nullopt;
    return value;
}

// The value of [-]DIGITS[.DIGITS] with at most fifteen digits, as the number's reading gives it:
// the digits as one whole number and the power of ten below it are both exact in a double, so
// their one division rounds as a correct reading does. nullopt for any other text.
std::optional<double> plainDecimal(QStringView text)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    qint64 digits = 0;
    int count = 0;
    int fraction = -1; // digits after the point, -1 before it
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = digits * 10 + (c - u'0');
            ++count;
            if (fraction >= 0)
                ++fraction;
        } else if (c == u'.' && fraction < 0 && count > 0) {
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || count > 15 || fraction == 0)
        return std::nullopt;
    static constexpr std::array<double, 16> Powers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = double(digits) / Powers[std::size_t(std::max(fraction, 0))];
    return text.startsWith(u'-') ? -value : value;
}

// A decimal number ("-10.00", "5.0", "91.87") within -limit..limit.
std::optional<double> number(QStringView text, double limit)
{
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    if (const std::optional<double> plain = plainDecimal(text))
        return std::fabs(*plain) > limit ? std::nullopt : plain;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!((c == u'-' || c == u'+') && i == 0) && c != u'.')
            return std::nullopt;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!digit || !ok || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

struct Header {
    std::optional<Entity> entity;
    QString error;
};

// "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:"
Header readHeader(QStringView line, int lineNo)
{
    // The fields between the colons, and what follows the last one; more than nine is too many.
    QVarLengthArray<QStringView, 10> fields;
    for (qsizetype start = 0; fields.size() < 10;) {
        const qsizetype colon = firstOf(line, u':', start);
        fields.append(line.sliced(start, (colon < 0 ? line.size() : colon) - start));
        if (colon < 0)
            break;
        start = colon + 1;
    }
    if (fields.size() != 9 || !fields.at(8).trimmed().isEmpty())
        return {std::nullopt, at(lineNo) + QStringLiteral("not an entity line (name and seven fields, each ended "
                                                          "by ':'): \"%1\"")
                                               .arg(line.trimmed().left(80))};
    const auto field = [&](int i) { return fields.at(i).trimmed(); };
    const auto fault = [&](const QString& what, int i) {
        return Header{std::nullopt, at(lineNo) + what + QStringLiteral(" \"%1\"").arg(field(i).left(40))};
    };
    Entity entity;
    entity.line = lineNo;
    entity.name = field(0).toString();
    if (entity.name.isEmpty())
        return fault(QStringLiteral("entity without a name:"), 0);
    const auto cq = zone(field(1), MaxCqZone);
    if (!cq)
        return fault(QStringLiteral("CQ zone is not a number from 1 to 40:"), 1);
    const auto itu = zone(field(2), MaxItuZone);
    if (!itu)
        return fault(QStringLiteral("ITU zone is not a number from 1 to 90:"), 2);
    entity.cqZone = *cq;
    entity.ituZone = *itu;
    entity.continent = field(3).toString();
    if (!Continents.contains(entity.continent))
        return fault(QStringLiteral("continent is none of AF, AN, AS, EU, NA, OC, SA:"), 3);
    const auto latitude = number(field(4), 90.0);
    if (!latitude)
        return fault(QStringLiteral("latitude is not a number from -90 to 90:"), 4);
    const auto longitude = number(field(5), 180.0);
    if (!longitude)
        return fault(QStringLiteral("longitude is not a number from -180 to 180:"), 5);
    const auto offset = number(field(6), MaxUtcOffset);
    if (!offset)
        return fault(QStringLiteral("UTC offset is not a number of hours:"), 6);
    entity.latitude = *latitude;
    entity.longitude = *longitude;
    entity.utcOffset = *offset == 0 ? 0.0 : -*offset;
    QStringView primary = field(7);
    if (primary.startsWith(u'*')) {
        entity.dxcc = false;
        primary = primary.sliced(1);
    }
    if (primary.isEmpty() || !std::all_of(primary.begin(), primary.end(), isCallCharacter))
        return fault(QStringLiteral("primary prefix is not a prefix:"), 7);
    entity.primaryPrefix = primary.toString();
    return {std::move(entity), {}};
}

// The text of an alias token ([=]TEXT followed by overrides): whether it is an exact call, the
// text, and where the overrides begin. The text is empty when the token has none.
struct TokenText {
    bool exactCall = false;
    QStringView text;
    qsizetype end = 0;
};

TokenText tokenText(QStringView token)
{
    TokenText head;
    qsizetype i = 0;
    if (token.startsWith(u'=')) {
        head.exactCall = true;
        i = 1;
    }
    const qsizetype textStart = i;
    while (i < token.size() && isCallCharacter(token[i]))
        ++i;
    head.text = token.sliced(textStart, i - textStart);
    head.end = i;
    return head;
}

// The overrides of a token from `i` on, in any order, into `o`; the continent only with
// `keepContinent`. Empty on success, else the fault.
QString readOverrides(QStringView token, qsizetype i, Overrides& o, bool keepContinent)
{
    while (i < token.size()) {
        const QChar open = token[i];
        const QChar close = open == u'('   ? u')'
                            : open == u'[' ? u']'
                            : open == u'<' ? u'>'
                            : open == u'{' ? u'}'
                                           : open;
        if (open != u'(' && open != u'[' && open != u'<' && open != u'{' && open != u'~')
            return QStringLiteral("\"%1\": unexpected '%2' after the prefix").arg(token.left(40)).arg(open);
        const qsizetype end = firstOf(token, close.unicode(), i + 1);
        if (end < 0)
            return QStringLiteral("\"%1\": '%2' is not closed").arg(token.left(40)).arg(open);
        const QStringView inside = token.sliced(i + 1, end - i - 1);
        if (open == u'(') {
            o.cqZone = zone(inside, MaxCqZone);
            if (!o.cqZone)
                return QStringLiteral("\"%1\": CQ zone override is not a number from 1 to 40").arg(token.left(40));
        } else if (open == u'[') {
            o.ituZone = zone(inside, MaxItuZone);
            if (!o.ituZone)
                return QStringLiteral("\"%1\": ITU zone override is not a number from 1 to 90").arg(token.left(40));
        } else if (open == u'<') {
            const qsizetype slash = firstOf(inside, u'/');
            o.latitude = slash < 0 ? std::nullopt : number(inside.first(slash), 90.0);
            o.longitude = slash < 0 ? std::nullopt : number(inside.sliced(slash + 1), 180.0);
            if (!o.latitude || !o.longitude)
                return QStringLiteral("\"%1\": position override is not <latitude/longitude>").arg(token.left(40));
        } else if (open == u'{') {
            if (!Continents.contains(inside))
                return QStringLiteral("\"%1\": continent override is none of AF, AN, AS, EU, NA, OC, SA")
                    .arg(token.left(40));
            if (keepContinent)
                o.continent = inside.toString();
        } else {
            const auto offset = number(inside, MaxUtcOffset);
            if (!offset)
                return QStringLiteral("\"%1\": UTC offset override is not a number of hours").arg(token.left(40));
            o.utcOffset = *offset == 0 ? 0.0 : -*offset;
        }
        i = end + 1;
    }
    return {};
}

// The alias list of the entity at hand, read line by line as the lines come, each line looked at
// once. A piece of an alias that a line ends in (lines as published end after a comma) is joined
// to the next line's text, as if the lines were one.
struct PendingAliases {
    QString carry; // an alias not yet ended by ',' or ';'
    int carryLine = 0;
    QString error; // the list's first fault, told once the list has ended
    const AliasFilter* keep = nullptr;
};

void readOneAlias(QStringView raw, int lineNo, qsizetype index, PendingAliases& pending, CtyData& data)
{
    const QStringView token = trimmedView(raw);
    if (token.isEmpty() || !pending.error.isEmpty())
        return;
    const TokenText head = tokenText(token);
    if (head.text.isEmpty()) {
        pending.error = at(lineNo) + QStringLiteral("\"%1\" is no prefix or call").arg(token.left(40));
        return;
    }
    // Its text is made only when there is no filter or the filter keeps it (the version call is
    // always kept); the others are checked all the same.
    const AliasFilter& keep = *pending.keep;
    const bool wanted = !keep || keep.keeps(head.text) ||
                        (head.exactCall && head.text.size() == 11 && head.text.startsWith(QLatin1String("VER")));
    if (!wanted) {
        Overrides ignored;
        const QString error = readOverrides(token, head.end, ignored, false);
        if (!error.isEmpty())
            pending.error = at(lineNo) + error;
        return;
    }
    // Read in its place at the end of the list; its overrides, when it has any, at the end of theirs.
    Alias& alias = data.aliases.emplaceBack();
    alias.entity = index;
    alias.line = lineNo;
    alias.exactCall = head.exactCall;
    if (head.end < token.size()) {
        Overrides read;
        const QString error = readOverrides(token, head.end, read, true);
        if (!error.isEmpty()) {
            pending.error = at(lineNo) + error;
            data.aliases.removeLast();
            return;
        }
        alias.cqZone = quint8(read.cqZone.value_or(0));
        alias.ituZone = quint8(read.ituZone.value_or(0));
        if (read.latitude || read.longitude || read.continent || read.utcOffset) {
            alias.overrides = int(data.overrides.size());
            data.overrides.append(std::move(read));
        }
    }
    alias.text = head.text.toString();
    // Most of the file is in capitals already: upper-cased only where it is not.
    if (!std::all_of(head.text.begin(), head.text.end(), [](QChar c) { return c < u'\x80' && !c.isLower(); }))
        alias.text = std::move(alias.text).toUpper();
    if (alias.exactCall && alias.text.size() == 11 && alias.text.startsWith(QLatin1String("VER")))
        data.version = alias.text.sliced(3);
}

// The text is read as it comes: UTF-16 (a QStringView) or the file's own Latin-1 bytes, which
// are not copied into UTF-16 first. The characters of the file's plain parts (lines, lists, plain
// aliases) are looked at in place; anything else is made a string and read by the routines above.
template <typename Char> QString textOf(const Char* chars, qsizetype size)
{
    if constexpr (std::is_same_v<Char, char16_t>)
        return QString(reinterpret_cast<const QChar*>(chars), size);
    else
        return QString::fromLatin1(reinterpret_cast<const char*>(chars), size);
}

// The characters as a QStringView: themselves, or for bytes their copy in `room`.
template <typename Char> QStringView viewOf(const Char* chars, qsizetype size, QString& room)
{
    if constexpr (std::is_same_v<Char, char16_t>) {
        return QStringView(chars, size);
    } else {
        room = textOf(chars, size);
        return room;
    }
}

template <typename Char> bool isBlankAt(Char c) { return c == u' ' || c == u'\t'; }

// A character of a call, and whether it is a small letter, by one look into a table.
constexpr std::array<quint8, 256> CallCharacterKinds = [] {
    std::array<quint8, 256> kinds{};
    for (int c = 'A'; c <= 'Z'; ++c)
        kinds[std::size_t(c)] = 1;
    for (int c = 'a'; c <= 'z'; ++c)
        kinds[std::size_t(c)] = 3;
    for (int c = '0'; c <= '9'; ++c)
        kinds[std::size_t(c)] = 1;
    kinds['/'] = 1;
    return kinds;
}();

template <typename Char> quint8 callCharacterKind(Char c)
{
    return c < 128 ? CallCharacterKinds[std::size_t(c)] : quint8{0};
}

// How often `c` stands in chars[0, size): for the file's bytes, found by the library's fast search.
template <typename Char> qsizetype countOf(const Char* chars, qsizetype size, char c)
{
    if constexpr (sizeof(Char) == 1) {
        qsizetype count = 0;
        const void* const end = chars + size;
        for (const void* at = chars;
             (at = std::memchr(at, c, std::size_t(static_cast<const Char*>(end) - static_cast<const Char*>(at)))) !=
             nullptr;
             at = static_cast<const Char*>(at) + 1)
            ++count;
        return count;
    } else {
        return qsizetype(std::count(chars, chars + size, char16_t(c)));
    }
}

// Where `c` first stands in chars[from, size), or -1; in the file's bytes found by the library's
// fast search.
template <typename Char> qsizetype firstOf(const Char* chars, qsizetype size, char16_t c, qsizetype from)
{
    if constexpr (sizeof(Char) == 1) {
        const void* const found = std::memchr(chars + from, c, std::size_t(size - from));
        return found ? static_cast<const Char*>(found) - chars : -1;
    } else {
        const Char* const found = std::find(chars + from, chars + size, c);
        return found == chars + size ? -1 : found - chars;
    }
}

// Reads the piece of `text` from `from` on when it is a plain alias, told and read in one look at
// its characters: [=]TEXT with at most zone overrides, ended by ','. Where it ends (its ','), or -1
// for anything else, which is then read in full (and a fault told as it is). Most of the file is such
// aliases; read for one call, most of them are told apart at their first character and not kept.
template <typename Char>
qsizetype readPlainAlias(const Char* begin, qsizetype size, qsizetype from, int lineNo, qsizetype index,
                         PendingAliases& pending, CtyData& data)
{
    if (!pending.error.isEmpty())
        return -1;
    const Char* p = begin + from;
    const Char* const end = begin + size;
    while (p != end && isBlankAt(*p))
        ++p;
    const bool exactCall = p != end && *p == u'=';
    if (exactCall)
        ++p;
    const Char* const callText = p;
    while (p != end && callCharacterKind(*p) != 0)
        ++p;
    if (p == callText)
        return -1;
    const qsizetype textSize = p - callText;
    int zones[2] = {0, 0}; // CQ, ITU; 0 for none
    while (p != end && (*p == u'(' || *p == u'[')) {
        const bool cq = *p++ == u'(';
        int value = 0;
        int digits = 0;
        for (; p != end && *p >= u'0' && *p <= u'9' && digits < 3; ++p, ++digits)
            value = value * 10 + int(*p - u'0');
        if (p == end || *p != (cq ? u')' : u']') || digits == 0 || value < 1 || value > (cq ? MaxCqZone : MaxItuZone))
            return -1;
        zones[cq ? 0 : 1] = value;
        ++p;
    }
    while (p != end && isBlankAt(*p))
        ++p;
    if (p == end || *p != u',')
        return -1;
    const qsizetype comma = p - begin;

    const AliasFilter& filter = *pending.keep;
    const bool versionCall =
        exactCall && textSize == 11 && callText[0] == u'V' && callText[1] == u'E' && callText[2] == u'R';
    if (filter && !versionCall) {
        const char16_t first =
            callText[0] >= u'a' && callText[0] <= u'z' ? char16_t(callText[0] - u'a' + u'A') : char16_t(callText[0]);
        // An alias that begins as none of the kept texts does is told apart without a string.
        if (!filter.firsts[first])
            return comma;
        QString room;
        if (!filter.keeps(viewOf(callText, textSize, room)))
            return comma;
    }
    Alias& alias = data.aliases.emplaceBack();
    alias.entity = index;
    alias.line = lineNo;
    alias.exactCall = exactCall;
    alias.text = textOf(callText, textSize);
    // Most of the file is in capitals already: upper-cased only where it is not.
    if (std::any_of(callText, callText + textSize, [](Char c) { return callCharacterKind(c) == 3; }))
        alias.text = std::move(alias.text).toUpper();
    alias.cqZone = quint8(zones[0]);
    alias.ituZone = quint8(zones[1]);
    if (exactCall && alias.text.size() == 11 && alias.text.startsWith(QLatin1String("VER")))
        data.version = alias.text.sliced(3);
    return comma;
}

// One line of the list (trimmed, without the ';' that may end it) of the entity that will have `index`.
template <typename Char>
void readAliasLine(const Char* text, qsizetype size, int lineNo, qsizetype index, PendingAliases& pending,
                   CtyData& data)
{
    QString room;
    qsizetype start = 0;
    while (true) {
        if (pending.carry.isEmpty()) {
            if (const qsizetype comma = readPlainAlias(text, size, start, lineNo, index, pending, data); comma >= 0) {
                start = comma + 1;
                continue;
            }
        }
        const qsizetype comma = firstOf(text, size, u',', start);
        if (comma < 0)
            break;
        if (pending.carry.isEmpty()) {
            readOneAlias(viewOf(text + start, comma - start, room), lineNo, index, pending, data);
        } else {
            pending.carry += viewOf(text + start, comma - start, room);
            readOneAlias(pending.carry, pending.carryLine, index, pending, data);
            pending.carry.clear();
        }
        start = comma + 1;
    }
    if (start < size) {
        if (pending.carry.isEmpty())
            pending.carryLine = lineNo;
        pending.carry += viewOf(text + start, size - start, room);
    }
}

template <typename Char> ParseResult parseChars(const Char* const text, const qsizetype size, const AliasFilter& keep)
{
    CtyData data;
    // Room for every entity (each list ends with ';') and, read whole, for every alias.
    const qsizetype lists = countOf(text, size, ';');
    data.entities.reserve(lists);
    if (!keep)
        data.aliases.reserve(lists + countOf(text, size, ','));
    std::optional<Entity> current;
    PendingAliases pending;
    pending.keep = &keep;
    QString room;
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < size) {
        const Char* const lineStart = text + pos;
        // The line ends at its first LF or CR.
        qsizetype stop = firstOf(text, size, u'\n', pos);
        if (stop < 0)
            stop = size;
        if (const qsizetype cr = firstOf(text, stop, u'\r', pos); cr >= 0)
            stop = cr;
        const Char* const lineStop = text + stop;
        pos = stop;
        if (pos < size && text[pos] == u'\r')
            ++pos;
        if (pos < size && text[pos] == u'\n')
            ++pos;
        ++lineNo;

        // The line without the white space at its ends (as QString::trimmed() has it).
        const Char* first = lineStart;
        const Char* last = lineStop;
        while (first != last && isSpace(QChar(char16_t(*first))))
            ++first;
        while (last != first && isSpace(QChar(char16_t(last[-1]))))
            --last;
        if (first == last)
            continue;
        if (!current) {
            Header header = readHeader(viewOf(lineStart, lineStop - lineStart, room), lineNo);
            if (!header.entity)
                return {std::nullopt, header.error};
            current = std::move(header.entity);
            pending = {};
            pending.keep = &keep;
            continue;
        }
        if (!isBlankAt(*lineStart))
            return {std::nullopt,
                    at(lineNo) + QStringLiteral("new entity before the alias list of \"%1\" (line %2) ended with ';'")
                                     .arg(current->name)
                                     .arg(current->line)};
        const qsizetype trimmedSize = last - first;
        const qsizetype semicolon = firstOf(first, trimmedSize, u';', 0);
        if (semicolon >= 0 && semicolon != trimmedSize - 1)
            return {std::nullopt,
                    at(lineNo) +
                        QStringLiteral("text after the ';' that ends the alias list of \"%1\"").arg(current->name)};
        const qsizetype index = data.entities.size();
        readAliasLine(first, semicolon < 0 ? trimmedSize : trimmedSize - 1, lineNo, index, pending, data);
        if (semicolon < 0)
            continue;
        if (!pending.carry.isEmpty())
            readOneAlias(pending.carry, pending.carryLine, index, pending, data);
        if (!pending.error.isEmpty())
            return {std::nullopt, pending.error};
        data.entities.append(std::move(*current));
        current.reset();
    }
    if (current)
        return {std::nullopt, at(lineNo) + QStringLiteral("the alias list of \"%1\" (line %2) has no closing ';'")
                                               .arg(current->name)
                                               .arg(current->line)};
    if (data.entities.isEmpty())
        return {std::nullopt, QStringLiteral("no entity in the file")};
    return {std::move(data), {}};
}

} // namespace

ParseResult parse(QStringView text, const AliasFilter& keep) { return parseChars(text.utf16(), text.size(), keep); }

ParseResult parseBytes(const QByteArray& bytes, const AliasFilter& keep)
{
    return parseChars(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), keep);
}

ParseResult readFile(const QString& path, QByteArray* bytes, const AliasFilter& keep)
{
    QFile file;
    const textfile::OpenStatus opened = textfile::openRegularFile(file, path);
    const int openError = errno; // why the system would not open it
    switch (opened) {
    case textfile::OpenStatus::Opened: break;
    case textfile::OpenStatus::Missing: return {std::nullopt, QStringLiteral("%1: no such file").arg(path)};
    case textfile::OpenStatus::NotAFile: return {std::nullopt, QStringLiteral("%1: not a file").arg(path)};
    case textfile::OpenStatus::Failed:
        return {std::nullopt, QStringLiteral("%1: cannot be read (%2)").arg(path, textfile::errorText(openError))};
    }
    if (file.size() > MaxFileBytes)
        return {std::nullopt, QStringLiteral("%1: too large for a country file").arg(path)};
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString())};
    if (bytes)
        *bytes = content;
    ParseResult result = parseBytes(content, keep);
    if (!result.data)
        result.error = path + QStringLiteral(": ") + result.error;
    return result;
}

std::optional<QStringList> countryRecords(const CtyData& data, QString* error)
{
    const auto record = [](const QString& prefix, const QString& dxcc, int cq, const QString& name) {
        return quorvel::layRecord(prefix, dxcc, QStringLiteral("%1").arg(cq, 2, 10, QLatin1Char('0')), name);
    };
    QStringList lines;
    qsizetype next = 0; // the first alias of the entity at hand
    for (qsizetype e = 0; e < data.entities.size(); ++e) {
        const Entity& entity = data.entities.at(e);
        // The field holds six characters; none is longer today.
        const QString dxcc = quorvel::designation(entity.primaryPrefix, entity.dxcc).left(quorvel::record::DxccWidth);
        // The records are ASCII: anything else in a name becomes '?'.
        QString name = entity.name;
        for (QChar& c : name) {
            if (c.unicode() > 0x7f)
                c = u'?';
        }
        const QString primary = entity.primaryPrefix.toUpper();
        QSet<std::pair<QString, int>> seen;
        QStringList body;
        std::optional<QString> first;
        for (; next < data.aliases.size() && data.aliases.at(next).entity == e; ++next) {
            const Alias& alias = data.aliases.at(next);
            const int cq = alias.cqZone != 0 ? alias.cqZone : entity.cqZone;
            if (alias.exactCall || seen.contains({alias.text, cq}))
                continue;
            if (alias.text.size() > quorvel::record::PrefixWidth) {
                if (error)
                    *error = at(alias.line) + QStringLiteral("prefix %1 is longer than %2 characters")
                                                  .arg(alias.text)
                                                  .arg(quorvel::record::PrefixWidth);
                return std::nullopt;
            }
            seen.insert({alias.text, cq});
            QString line = record(alias.text, dxcc, cq, name);
            if (alias.text == primary && !first)
                first = std::move(line);
            else
                body << std::move(line);
        }
        // The primary prefix leads the entity when it is one of its prefixes; an entity known only
        // by exact calls gets one record under its primary prefix so that it can be found by name.
        // Otherwise the primary prefix is not added: it may be another entity's prefix (CE9).
        if (first)
            lines << *first;
        else if (body.isEmpty())
            lines << record(primary, dxcc, entity.cqZone, name);
        lines << body;
    }
    return lines;
}

QString utcOffsetText(double hours)
{
    const long minutes = std::lround(hours * 60.0);
    if (minutes == 0)
        return QStringLiteral("UTC");
    const long whole = std::labs(minutes);
    QString text = QStringLiteral("UTC") + (minutes < 0 ? u'-' : u'+') + QString::number(whole / 60);
    if (whole % 60 != 0)
        text += QStringLiteral(":%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace cty
