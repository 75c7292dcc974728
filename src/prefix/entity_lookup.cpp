#include "prefix/entity_lookup.h"

#include "geo/distance.h"
#include "geo/locator.h"
#include "prefix/country_record.h"

#include <QFileInfo>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace entity {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool allLetters(QStringView text) { return std::all_of(text.begin(), text.end(), isLetter); }

// The longest suffix of a call (special-event calls carry up to seven characters), the longest
// other part of a compound call, and the most parts.
constexpr qsizetype MaxSuffix = 7;
constexpr qsizetype MaxOtherPart = 5;
constexpr qsizetype MaxParts = 4;

// Suffixes that say how a station operates, not where (rule 5): low power, a beacon, a lighthouse.
bool isOperatingWord(QStringView part) { return part == u"QRP" || part == u"QRPP" || part == u"BCN" || part == u"LH"; }

// The call with its call-area digit (its last digit) replaced by `digit`; a call without a digit
// gets it appended.
QString inCallArea(QString call, QChar digit)
{
    for (qsizetype i = call.size() - 1; i >= 0; --i) {
        if (isDigit(call.at(i))) {
            call[i] = digit;
            return call;
        }
    }
    return call + digit;
}

// KG4 is Guantanamo Bay only for calls of KG4 and exactly two letters (KG4AB); KG4A and KG4ABC are
// calls of the USA.
bool kg4InTheUsa(QStringView call)
{
    const QStringView suffix = call.sliced(3);
    return !suffix.isEmpty() && std::all_of(suffix.begin(), suffix.end(), isLetter) && suffix.size() != 2;
}

std::string toStd(const QString& text) { return text.toLatin1().toStdString(); }

// A match not yet found, for a key looked up as it is.
Match asked(const QString& key)
{
    Match match;
    match.call = key;
    match.lookedUp = key;
    return match;
}

} // namespace

bool isCallShaped(QStringView text)
{
    // Prefix lengths: one letter, two characters with a letter, or a digit and two letters (3DA0).
    for (qsizetype length = 1; length <= 3; ++length) {
        if (text.size() < length + 2)
            return false;
        const QStringView prefix = text.first(length);
        const bool prefixFits = length == 1   ? isLetter(prefix[0])
                                : length == 2 ? (isLetter(prefix[0]) || isDigit(prefix[0])) &&
                                                    (isLetter(prefix[1]) || isDigit(prefix[1])) &&
                                                    (isLetter(prefix[0]) || isLetter(prefix[1]))
                                              : isDigit(prefix[0]) && isLetter(prefix[1]) && isLetter(prefix[2]);
        if (!prefixFits || !isDigit(text[length]))
            continue;
        const QStringView suffix = text.sliced(length + 1);
        if (suffix.size() <= MaxSuffix && isLetter(suffix.back()) &&
            std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return isLetter(c) || isDigit(c); }))
            return true;
    }
    return false;
}

QString howFound(const Match& match)
{
    if (!match.found())
        return {};
    if (match.matchedBy.startsWith(u'='))
        return match.matchedBy;
    return QStringLiteral("prefix %1 of %2").arg(match.matchedBy, match.call);
}

cty::AliasFilter aliasesBearingOn(const QString& call)
{
    // An alias bears on the answer when it is a prefix of the call, of one of its parts, or of a
    // part moved into the call area of a lone digit; or when it is an exact call that begins with
    // the call's first part, itself or moved (the call with some of its parts: 3D2AG/P, W1AW/KG4).
    const QString whole = call.trimmed().toUpper();
    const QStringList parts = whole.split(u'/');
    QStringList prefixed = parts;
    QStringList starts{parts.front()};
    for (const QString& digit : parts) {
        if (digit.size() != 1 || !isDigit(digit.front()))
            continue;
        for (const QString& part : parts)
            prefixed << inCallArea(part, digit.front());
        starts << inCallArea(parts.front(), digit.front());
    }
    prefixed << whole;
    cty::AliasFilter filter;
    // A kept alias begins as one of these texts does. A text that is empty or does not begin with
    // a character of a call (no call then) lets every first character through.
    for (const QStringList* texts : {&prefixed, &starts}) {
        for (const QString& text : *texts) {
            const char16_t first = text.isEmpty() ? u'\0' : text.front().unicode();
            if (first < u'0' || first >= u'\x80' || (first >= u'a' && first <= u'z'))
                filter.firsts.fill(true);
            else
                filter.firsts[first] = true;
        }
    }
    filter.keep = [prefixed, starts](QStringView alias) {
        return std::any_of(prefixed.cbegin(), prefixed.cend(),
                           [alias](const QString& text) { return text.startsWith(alias, Qt::CaseInsensitive); }) ||
               std::any_of(starts.cbegin(), starts.cend(),
                           [alias](const QString& text) { return alias.startsWith(text, Qt::CaseInsensitive); });
    };
    return filter;
}

QString locatorOf(double longitudeWest, double latitude)
{
    return QString::fromStdString(geo::World2Maiden(float(longitudeWest), float(latitude)));
}

bool isHomeLocator(const QString& home)
{
    const QString homeText = home.trimmed().toUpper();
    const bool ascii =
        std::all_of(homeText.begin(), homeText.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    return !homeText.isEmpty() && ascii && geo::isHomeLocator(toStd(homeText));
}

std::optional<Heading> headingFrom(const QString& home, double longitudeWest, double latitude)
{
    const QString target = locatorOf(longitudeWest, latitude);
    if (target.isEmpty() || !isHomeLocator(home))
        return std::nullopt;
    const QString homeText = home.trimmed().toUpper();
    geo::LocatorState state;
    state.HomeLocator = toStd(homeText);
    state.WorkLocator = toStd(target);
    geo::CalcDistance(state);
    if (state.DistanceText == "-1")
        return std::nullopt;
    Heading heading;
    heading.home = homeText;
    heading.target = target;
    heading.kilometres = QString::fromStdString(state.DistanceText).trimmed().toLongLong();
    heading.azimuth = QString::fromStdString(state.AzimuthText).trimmed().toInt();
    heading.longPath = geo::LongPathFrom(heading.kilometres, heading.azimuth);
    return heading;
}

namespace {
// The place of a call character in the length table, -1 for another.
int characterIndex(QChar c)
{
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A';
    if (c >= u'0' && c <= u'9')
        return 26 + c.unicode() - u'0';
    return c == u'/' ? 36 : -1;
}

// The entry of `text` in the length table: by its first character and its second (one past the
// characters for a text of one), -1 when a character is none of a call's.
qsizetype lengthSlot(QStringView text, int characters)
{
    const int first = text.isEmpty() ? -1 : characterIndex(text[0]);
    const int second = text.size() < 2 ? characters : characterIndex(text[1]);
    return first < 0 || second < 0 ? -1 : qsizetype(first) * (characters + 1) + second;
}

quint32 lengthBit(qsizetype length) { return quint32{1} << std::min<qsizetype>(length, 31); }
} // namespace

quint64 TextIndex::hashOf(QStringView text)
{
    quint64 hash = EmptyHash;
    for (const QChar c : text)
        hash = hashWith(hash, c);
    return hash;
}

void TextIndex::grow()
{
    const std::vector<Slot> old = std::exchange(m_slots, {});
    m_bits = std::max(m_bits + 1, 4);
    m_slots.assign(std::size_t{1} << m_bits, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry < 0)
            continue;
        std::size_t i = slotOf(slot.check);
        while (m_slots[i].entry >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void TextIndex::add(QStringView text, qsizetype number, quint64 hash)
{
    // A table at most two thirds full: a text that is not there is soon told by an empty slot.
    if ((m_entries.size() + 1) * 3 > m_slots.size() * 2)
        grow();
    const quint32 check = checkOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slotOf(check);
    for (; m_slots[i].entry >= 0; i = (i + 1) & mask) {
        if (m_slots[i].check == check && m_entries[std::size_t(m_slots[i].entry)].text() == text)
            return;
    }
    m_slots[i] = {check, qint32(m_entries.size())};
    m_entries.push_back({text.data(), qint32(text.size()), qint32(number)});
}

qsizetype TextIndex::find(QStringView text, quint64 hash) const
{
    if (m_slots.empty())
        return -1;
    const quint32 check = checkOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = slotOf(check);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry < 0)
            return -1;
        if (slot.check == check) {
            const Entry& entry = m_entries[std::size_t(slot.entry)];
            if (entry.text() == text)
                return entry.number;
        }
    }
}

Lookup::Lookup(cty::CtyData data) : m_data(std::move(data))
{
    // At least twelve bits of the sieve for each alias (most of them are exact calls), a power of two.
    m_sieveBits = 6;
    while ((qsizetype{1} << m_sieveBits) < m_data.aliases.size() * 12)
        ++m_sieveBits;
    m_callSieve.assign(std::size_t{1} << (m_sieveBits - 6), 0);
    for (qsizetype i = 0; i < m_data.aliases.size(); ++i) {
        const cty::Alias& alias = m_data.aliases.at(i);
        const quint64 hash = TextIndex::hashOf(alias.text);
        (alias.exactCall ? m_calls : m_prefixes).add(alias.text, i, hash);
        if (alias.exactCall) {
            for (const std::size_t bit : sieveBitsOf(hash))
                m_callSieve[bit / 64] |= quint64{1} << (bit % 64);
        } else {
            m_longestPrefix = std::max(m_longestPrefix, alias.text.size());
            notePrefixLength(alias.text);
        }
    }
    // An entity's primary prefix names it even where its list does not hold it (3D2/C, CE9).
    const qsizetype listed = m_data.aliases.size();
    for (qsizetype e = 0; e < m_data.entities.size(); ++e) {
        const QString primary = m_data.entities.at(e).primaryPrefix.toUpper();
        if (m_primaries.find(primary) >= 0)
            continue;
        const qsizetype own = m_prefixes.find(primary);
        if (own >= 0 && m_data.aliases.at(own).entity == e) {
            m_primaries.add(m_data.aliases.at(own).text, own);
            continue;
        }
        cty::Alias entityItself;
        entityItself.text = primary;
        entityItself.entity = e;
        entityItself.line = m_data.entities.at(e).line;
        notePrefixLength(entityItself.text);
        m_primaryAliases.append(std::move(entityItself));
        // The text's characters stay where they are when the list grows.
        m_primaries.add(m_primaryAliases.back().text, listed + m_primaryAliases.size() - 1);
    }
}

void Lookup::notePrefixLength(QStringView text)
{
    const qsizetype slot = lengthSlot(text, CallCharacters);
    if (slot >= 0)
        m_prefixLengths[std::size_t(slot)] |= lengthBit(text.size());
}

bool Lookup::mayBePrefix(QStringView text) const
{
    const qsizetype slot = lengthSlot(text, CallCharacters);
    return slot >= 0 && (m_prefixLengths[std::size_t(slot)] & lengthBit(text.size())) != 0;
}

const cty::Alias& Lookup::aliasAt(qsizetype index) const
{
    const qsizetype listed = m_data.aliases.size();
    return index < listed ? m_data.aliases.at(index) : m_primaryAliases.at(index - listed);
}

const cty::Alias* Lookup::placeAlias(QStringView part) const
{
    const auto prefixOrPrimary = [this](QStringView text) -> const cty::Alias* {
        if (!mayBePrefix(text))
            return nullptr;
        if (const qsizetype own = m_prefixes.find(text); own >= 0)
            return &m_data.aliases.at(own);
        const qsizetype primary = m_primaries.find(text);
        return primary >= 0 ? &aliasAt(primary) : nullptr;
    };
    if (const cty::Alias* alias = prefixOrPrimary(part))
        return alias;
    // Such a prefix and a call-area digit (VE3, SM3); not the digit alone.
    if (part.size() >= 2 && isDigit(part.back()))
        return prefixOrPrimary(part.chopped(1));
    return nullptr;
}

bool Lookup::isPlacePrefix(QStringView part) const { return placeAlias(part) != nullptr; }

qsizetype Lookup::entityOf(QStringView text, bool wholeCall) const
{
    if (wholeCall) {
        if (const cty::Alias* exact = exactCall(text))
            return exact->entity;
    }
    const cty::Alias* alias = placeAlias(text);
    if (!alias)
        alias = longestPrefix(text, wholeCall);
    return alias ? alias->entity : -1;
}

std::array<std::size_t, 2> Lookup::sieveBitsOf(quint64 hash) const
{
    // Two runs of bits of the hash, mixed as the table of texts mixes it (no division on the way).
    const quint64 mixed = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15ULL;
    const quint64 mask = (quint64{1} << m_sieveBits) - 1;
    return {std::size_t(mixed >> (64 - m_sieveBits)), std::size_t((mixed >> (64 - 2 * m_sieveBits)) & mask)};
}

bool Lookup::mayBeExactCall(quint64 hash) const
{
    for (const std::size_t bit : sieveBitsOf(hash)) {
        if ((m_callSieve[bit / 64] & (quint64{1} << (bit % 64))) == 0)
            return false;
    }
    return true;
}

const cty::Alias* Lookup::exactCall(QStringView call) const
{
    const quint64 hash = TextIndex::hashOf(call);
    const qsizetype index = mayBeExactCall(hash) ? m_calls.find(call, hash) : -1;
    return index < 0 ? nullptr : &m_data.aliases.at(index);
}

const cty::Alias* Lookup::longestPrefix(QStringView text, bool wholeCall) const
{
    // The lengths of the prefixes that begin as the text does (of two characters or more); none is
    // longer than the longest of them (bit 31 stands for 31 characters or more).
    const qsizetype pair = lengthSlot(text.first(std::min<qsizetype>(text.size(), 2)), CallCharacters);
    const quint32 longer = text.size() >= 2 && pair >= 0 ? m_prefixLengths[std::size_t(pair)] : 0;
    qsizetype longest = std::min(text.size(), m_longestPrefix);
    if (longer < lengthBit(31))
        longest = std::min(longest, qsizetype(std::max(1, int(std::bit_width(longer)) - 1)));
    // The hash of each beginning of the text, each from the one before.
    constexpr qsizetype Hashed = 16;
    std::array<quint64, Hashed + 1> hashes{TextIndex::EmptyHash};
    for (qsizetype length = 1; length <= std::min(longest, Hashed); ++length)
        hashes[std::size_t(length)] = TextIndex::hashWith(hashes[std::size_t(length - 1)], text[length - 1]);
    for (qsizetype length = longest; length > 0; --length) {
        const QStringView prefix = text.first(length);
        if (length == 1 ? !mayBePrefix(prefix) : (longer & lengthBit(length)) == 0)
            continue;
        const qsizetype index =
            length <= Hashed ? m_prefixes.find(prefix, hashes[std::size_t(length)]) : m_prefixes.find(prefix);
        if (index < 0)
            continue;
        if (wholeCall && length == 3 && text.startsWith(u"KG4") && kg4InTheUsa(text))
            continue;
        return &m_data.aliases.at(index);
    }
    return nullptr;
}

Match Lookup::matchOf(Match match, const cty::Alias& alias) const
{
    const cty::Entity& entity = m_data.entities.at(alias.entity);
    match.outcome = Outcome::Found;
    match.matchedBy = alias.exactCall ? u'=' + alias.text : alias.text;
    match.entity = &entity;
    match.alias = &alias;
    match.cqZone = alias.cqZone != 0 ? alias.cqZone : entity.cqZone;
    match.ituZone = alias.ituZone != 0 ? alias.ituZone : entity.ituZone;
    if (alias.overrides < 0) {
        match.continent = entity.continent;
        match.latitude = entity.latitude;
        match.longitude = entity.longitude;
        match.utcOffset = entity.utcOffset;
    } else {
        const cty::Overrides& o = m_data.overrides.at(alias.overrides);
        match.continent = o.continent.value_or(entity.continent);
        match.latitude = o.latitude.value_or(entity.latitude);
        match.longitude = o.longitude.value_or(entity.longitude);
        match.utcOffset = o.utcOffset.value_or(entity.utcOffset);
    }
    return match;
}

Match Lookup::find(const QString& given) const
{
    Match none;
    // Trimmed; a call without blanks around it (most) is kept as it is.
    const bool blankAround = !given.isEmpty() && (given.front().isSpace() || given.back().isSpace());
    none.call = blankAround ? given.trimmed() : given;
    // Upper case; a call typed in capitals (most) is kept as it is, without a new string.
    if (!std::all_of(none.call.cbegin(), none.call.cend(), [](QChar c) { return c < u'\x80' && !c.isLower(); }))
        none.call = std::move(none.call).toUpper();
    none.lookedUp = none.call;
    none.outcome = Outcome::NotACall;
    const QString& call = none.call;
    const bool callCharacters =
        std::all_of(call.begin(), call.end(), [](QChar c) { return isLetter(c) || isDigit(c) || c == u'/'; });
    if (call.isEmpty() || !callCharacters)
        return none;
    // Rule 2: an exact call wins, even one of a shape the rules would not take.
    if (const cty::Alias* exact = exactCall(call))
        return matchOf(std::move(none), *exact);
    // A call of one part (most calls): rules 3 and 8 alone.
    if (std::find(call.cbegin(), call.cend(), u'/') == call.cend()) {
        if (!isCallShaped(call))
            return none;
        const cty::Alias* alias = longestPrefix(call, true);
        if (!alias) {
            none.outcome = Outcome::NoEntity;
            return none;
        }
        return matchOf(std::move(none), *alias);
    }

    // The parts are views of the call; a part left out below is taken from the list.
    QVarLengthArray<QStringView, MaxParts> parts;
    for (auto start = call.cbegin();;) {
        if (parts.size() == MaxParts)
            return none;
        const auto slash = std::find(start, call.cend(), u'/');
        parts.append(QStringView(start, slash));
        if (slash == call.cend())
            break;
        start = slash + 1;
    }
    // Rule 3: the shape. The call is the first part of a call's shape that is no place prefix
    // (K1A/CE0Y: CE0Y has the shape of a call but names Easter Island), else the first of that shape.
    qsizetype home = -1;
    for (qsizetype i = 0; i < parts.size() && home < 0; ++i) {
        if (isCallShaped(parts.at(i)) && !isPlacePrefix(parts.at(i)))
            home = i;
    }
    for (qsizetype i = 0; i < parts.size() && home < 0; ++i) {
        if (isCallShaped(parts.at(i)))
            home = i;
    }
    if (home < 0)
        return none;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i != home && (parts.at(i).isEmpty() || parts.at(i).size() > MaxOtherPart))
            return none;
    }

    // Rule 4: at sea or in the air no entity holds the station.
    for (qsizetype i = home + 1; i < parts.size(); ++i) {
        if (parts.at(i) == u"MM" || parts.at(i) == u"AM") {
            none.outcome = parts.at(i) == u"MM" ? Outcome::MobileAtSea : Outcome::MobileInTheAir;
            return none;
        }
    }
    // Rule 5: the operating suffixes go; rule 2 again for what is left.
    const QStringView homeCall = parts.at(home);
    bool removed = false;
    for (qsizetype i = parts.size() - 1; i > home; --i) {
        const QStringView part = parts.at(i);
        if (part.size() == 1
                ? isLetter(part.front())
                : isOperatingWord(part) || (part.size() >= 3 && allLetters(part) && !isPlacePrefix(part))) {
            parts.remove(i);
            removed = true;
        }
    }
    QString kept; // the call without its operating suffixes, when it had any
    if (removed) {
        kept = parts.front().toString();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            kept += u'/';
            kept += parts.at(i);
        }
        if (const cty::Alias* exact = exactCall(kept)) {
            none.lookedUp = kept;
            return matchOf(std::move(none), *exact);
        }
    }
    // Rule 6: a lone digit after the call moves it into that call area.
    std::optional<QChar> areaDigit;
    for (qsizetype i = parts.size() - 1; i > home; --i) {
        if (parts.at(i).size() == 1 && isDigit(parts.at(i).front())) {
            if (!areaDigit)
                areaDigit = parts.at(i).front();
            parts.remove(i);
        }
    }

    if (parts.size() == 1) {
        // Rule 8 (and 9 when the digit takes the call into another entity).
        // Without a digit the call alone is what was kept of it; that and the whole call were looked
        // up as exact calls already.
        const QString lookedUp = areaDigit ? inCallArea(homeCall.toString(), *areaDigit)
                                 : removed ? kept
                                           : homeCall.toString();
        none.lookedUp = lookedUp;
        const cty::Alias* alias = lookedUp == call || lookedUp == kept ? nullptr : exactCall(lookedUp);
        if (!alias)
            alias = longestPrefix(lookedUp, true);
        if (!alias) {
            none.outcome = Outcome::NoEntity;
            return none;
        }
        bool ambiguous = false;
        if (areaDigit) {
            // The digit is part of the prefix that places the call without it (KH6ABC: KH6), and
            // the new digit names another entity: a new place, or the same licence's mainland?
            const cty::Alias* before = exactCall(homeCall);
            if (!before)
                before = longestPrefix(homeCall, true);
            ambiguous = before && before->entity != alias->entity && !before->exactCall && isDigit(before->text.back());
        }
        Match match = matchOf(std::move(none), *alias);
        match.ambiguous = ambiguous;
        return match;
    }

    // Rule 7: the one part that is a place prefix; rule 9: else the shorter part.
    qsizetype place = -1;
    int places = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i != home && isPlacePrefix(parts.at(i))) {
            ++places;
            if (place < 0)
                place = i;
        }
    }
    bool ambiguous = false;
    if (places != 1) {
        place = 0;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (parts.at(i).size() < parts.at(place).size())
                place = i;
        }
        const qsizetype first = entityOf(parts.front(), home == 0);
        for (qsizetype i = 1; i < parts.size(); ++i)
            ambiguous = ambiguous || entityOf(parts.at(i), i == home) != first;
    }
    const QString lookedUp = parts.at(place).toString();
    none.lookedUp = lookedUp;
    const cty::Alias* alias = placeAlias(lookedUp);
    if (!alias)
        alias = longestPrefix(lookedUp, false);
    if (!alias) {
        none.outcome = Outcome::NoEntity;
        return none;
    }
    Match match = matchOf(std::move(none), *alias);
    match.ambiguous = ambiguous;
    return match;
}

Match Lookup::findKey(const QString& key) const
{
    const QString text = key.trimmed().toUpper();
    const bool prefixShaped =
        !text.isEmpty() && text.size() <= MaxOtherPart &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return isLetter(c) || isDigit(c); }) &&
        std::any_of(text.begin(), text.end(), isLetter);
    if (!prefixShaped || exactCall(text) || isCallShaped(text))
        return find(text);
    if (const cty::Alias* alias = placeAlias(text))
        return matchOf(asked(text), *alias);
    Match none;
    none.call = text;
    none.lookedUp = text;
    none.outcome = Outcome::NoEntity;
    return none;
}

Match Lookup::forRecord(const QString& prefix, const QString& dxcc) const
{
    const QString key = prefix.trimmed().toUpper();
    const QString designation = quorvel::designatedPrefix(dxcc);
    const auto isNamed = [&](const cty::Entity& e) { return e.primaryPrefix.toUpper() == designation; };
    const qsizetype own = m_prefixes.find(key);
    if (own >= 0 && isNamed(m_data.entities.at(m_data.aliases.at(own).entity)))
        return matchOf(asked(key), m_data.aliases.at(own));
    for (qsizetype e = 0; e < m_data.entities.size(); ++e) {
        if (!isNamed(m_data.entities.at(e)))
            continue;
        cty::Alias entityItself;
        entityItself.text = designation;
        entityItself.entity = e;
        Match match = matchOf(asked(key), entityItself);
        match.matchedBy = m_data.entities.at(e).primaryPrefix.toUpper();
        return match;
    }
    return find(key);
}

const Lookup* LookupCache::get(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (path != m_path || modified != m_modified || size != m_size || (!m_lookup && m_error.isEmpty())) {
        m_path = path;
        m_modified = modified;
        m_size = size;
        cty::ParseResult parsed = cty::readFile(path);
        m_error = parsed.error;
        m_lookup = parsed.data ? std::make_unique<Lookup>(std::move(*parsed.data)) : nullptr;
    }
    if (error)
        *error = m_error;
    return m_lookup.get();
}

namespace {
// How much of the entity line to give, from everything (0) to the entity alone.
enum class Detail { All, NoUtc, NoZones, NoContinent, NoDistance, NoLongPath, NoHeading, EntityOnly };

QString describeWith(const Match& match, const std::optional<Heading>& heading, Detail detail)
{
    const cty::Entity& e = *match.entity;
    const auto keeps = [detail](Detail droppedFrom) { return detail < droppedFrom; };
    QString text = match.call + QStringLiteral(": ") + e.name;
    if (keeps(Detail::EntityOnly))
        text += QStringLiteral(" (%1)").arg(quorvel::designation(e.primaryPrefix, e.dxcc));
    if (match.ambiguous)
        text += QStringLiteral(" (ambiguous)");
    if (keeps(Detail::NoContinent))
        text += QStringLiteral(" \u00b7 ") + match.continent;
    if (keeps(Detail::NoZones))
        text += QStringLiteral(" \u00b7 CQ %1 \u00b7 ITU %2").arg(match.cqZone).arg(match.ituZone);
    if (keeps(Detail::NoUtc))
        text += QStringLiteral(" \u00b7 ") + cty::utcOffsetText(match.utcOffset);
    if (heading && keeps(Detail::NoHeading)) {
        text += QStringLiteral(" \u00b7 %1\u00b0").arg(heading->azimuth);
        if (keeps(Detail::NoLongPath))
            text += QStringLiteral(" (LP %1\u00b0)").arg(heading->longPath.azimuth);
        if (keeps(Detail::NoDistance))
            text += QStringLiteral(" \u00b7 %1 km from %2").arg(heading->kilometres).arg(heading->home);
    }
    return text;
}
} // namespace

QString describeWithin(const Match& match, const std::optional<Heading>& heading,
                       const std::function<bool(const QString&)>& fits)
{
    if (!match.found())
        return describe(match, heading);
    QString text;
    for (int detail = int(Detail::All); detail <= int(Detail::EntityOnly); ++detail) {
        text = describeWith(match, heading, Detail(detail));
        if (fits(text))
            break;
    }
    return text;
}

QString whyNotFound(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Found: break;
    case Outcome::NoEntity: return QStringLiteral("no entity in cty.dat has this prefix");
    case Outcome::MobileAtSea: return QStringLiteral("maritime mobile, in no DXCC entity");
    case Outcome::MobileInTheAir: return QStringLiteral("aeronautical mobile, in no DXCC entity");
    case Outcome::NotACall: return QStringLiteral("not a call sign");
    }
    return {};
}

QString describe(const Match& match, const std::optional<Heading>& heading)
{
    if (!match.found())
        return match.call + QStringLiteral(": ") + whyNotFound(match.outcome);
    return describeWith(match, heading, Detail::All);
}

} // namespace entity
