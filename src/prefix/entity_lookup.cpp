#include "prefix/entity_lookup.h"

#include "geo/distance.h"
#include "geo/locator.h"
#include "prefix/country_record.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace entity {

namespace {

// Suffixes that say how a station operates, not where: portable, mobile, low power, a second
// or third licence holder's station, a lighthouse. They never move the station.
bool staysWhereItIs(const QString& part)
{
    static const QStringList Suffixes = {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("QRP"),
                                         QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("LH")};
    return Suffixes.contains(part);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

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
bool kg4InTheUsa(const QString& call)
{
    const QStringView suffix = QStringView(call).sliced(3);
    return !suffix.isEmpty() && std::all_of(suffix.begin(), suffix.end(), isLetter) && suffix.size() != 2;
}

std::string toStd(const QString& text) { return text.toLatin1().toStdString(); }

} // namespace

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

Lookup::Lookup(cty::CtyData data) : m_data(std::move(data))
{
    for (qsizetype i = 0; i < m_data.aliases.size(); ++i) {
        const cty::Alias& alias = m_data.aliases.at(i);
        QHash<QString, qsizetype>& table = alias.exactCall ? m_calls : m_prefixes;
        if (!table.contains(alias.text))
            table.insert(alias.text, i);
        if (!alias.exactCall)
            m_longestPrefix = std::max(m_longestPrefix, alias.text.size());
    }
}

const cty::Alias* Lookup::exactCall(const QString& call) const
{
    const auto it = m_calls.constFind(call);
    return it == m_calls.cend() ? nullptr : &m_data.aliases.at(*it);
}

const cty::Alias* Lookup::longestPrefix(const QString& text, bool wholeCall) const
{
    for (qsizetype length = std::min(text.size(), m_longestPrefix); length > 0; --length) {
        const auto it = m_prefixes.constFind(text.left(length));
        if (it == m_prefixes.cend())
            continue;
        if (wholeCall && it.key() == QLatin1String("KG4") && kg4InTheUsa(text))
            continue;
        return &m_data.aliases.at(*it);
    }
    return nullptr;
}

Match Lookup::matchOf(const QString& call, const QString& lookedUp, const cty::Alias& alias) const
{
    const cty::Entity& entity = m_data.entities.at(alias.entity);
    const cty::Overrides& o = alias.overrides;
    Match match;
    match.outcome = Outcome::Found;
    match.call = call;
    match.lookedUp = lookedUp;
    match.matchedBy = alias.exactCall ? u'=' + alias.text : alias.text;
    match.entity = &entity;
    match.cqZone = o.cqZone.value_or(entity.cqZone);
    match.ituZone = o.ituZone.value_or(entity.ituZone);
    match.continent = o.continent.value_or(entity.continent);
    match.latitude = o.latitude.value_or(entity.latitude);
    match.longitude = o.longitude.value_or(entity.longitude);
    match.utcOffset = o.utcOffset.value_or(entity.utcOffset);
    return match;
}

Match Lookup::find(const QString& given) const
{
    Match none;
    none.call = given.trimmed().toUpper();
    none.lookedUp = none.call;
    const QString& call = none.call;
    const bool callCharacters =
        std::all_of(call.begin(), call.end(), [](QChar c) { return isLetter(c) || isDigit(c) || c == u'/'; });
    QStringList parts = call.split(u'/', Qt::SkipEmptyParts);
    if (!callCharacters || parts.isEmpty()) {
        none.outcome = Outcome::NotACall;
        return none;
    }
    if (const cty::Alias* exact = exactCall(call))
        return matchOf(call, call, *exact);

    // Whatever follows the call: at sea or in the air no entity holds the station; the portable
    // suffixes leave it where it is.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i) == QLatin1String("MM") || parts.at(i) == QLatin1String("AM")) {
            none.outcome = parts.at(i) == QLatin1String("MM") ? Outcome::MobileAtSea : Outcome::MobileInTheAir;
            return none;
        }
    }
    for (qsizetype i = parts.size() - 1; i > 0; --i) {
        if (staysWhereItIs(parts.at(i)))
            parts.removeAt(i);
    }
    if (parts.size() < QStringView(call).count(u'/') + 1) {
        if (const cty::Alias* exact = exactCall(parts.join(u'/')))
            return matchOf(call, parts.join(u'/'), *exact);
    }
    // A lone digit after the call moves it into that call area.
    std::optional<QChar> areaDigit;
    for (qsizetype i = parts.size() - 1; i > 0; --i) {
        if (parts.at(i).size() == 1 && isDigit(parts.at(i).front())) {
            areaDigit = parts.at(i).front();
            parts.removeAt(i);
        }
    }

    QString lookedUp;
    bool wholeCall = true;
    if (parts.size() == 1) {
        lookedUp = areaDigit ? inCallArea(parts.front(), *areaDigit) : parts.front();
    } else {
        // Of a compound call, the shorter part is the location (KH6/W1ABC, W1ABC/KH6, DL/EA8ABC);
        // of two parts of one length the first.
        lookedUp = *std::min_element(parts.cbegin(), parts.cend(),
                                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
        wholeCall = false;
    }
    none.lookedUp = lookedUp;
    if (wholeCall) {
        if (const cty::Alias* exact = exactCall(lookedUp))
            return matchOf(call, lookedUp, *exact);
    }
    if (const cty::Alias* prefix = longestPrefix(lookedUp, wholeCall))
        return matchOf(call, lookedUp, *prefix);
    none.outcome = Outcome::NoEntity;
    return none;
}

Match Lookup::forRecord(const QString& prefix, const QString& dxcc) const
{
    const QString key = prefix.trimmed().toUpper();
    const QString designation = quorvel::designatedPrefix(dxcc);
    const auto isNamed = [&](const cty::Entity& e) { return e.primaryPrefix.toUpper() == designation; };
    const auto own = m_prefixes.constFind(key);
    if (own != m_prefixes.cend() && isNamed(m_data.entities.at(m_data.aliases.at(*own).entity)))
        return matchOf(key, key, m_data.aliases.at(*own));
    for (qsizetype e = 0; e < m_data.entities.size(); ++e) {
        if (!isNamed(m_data.entities.at(e)))
            continue;
        cty::Alias entityItself;
        entityItself.text = designation;
        entityItself.entity = e;
        Match match = matchOf(key, key, entityItself);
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

QString describe(const Match& match, const std::optional<Heading>& heading)
{
    switch (match.outcome) {
    case Outcome::Found: break;
    case Outcome::NoEntity: return QStringLiteral("%1: no entity in cty.dat has this prefix").arg(match.call);
    case Outcome::MobileAtSea: return QStringLiteral("%1: maritime mobile, in no DXCC entity").arg(match.call);
    case Outcome::MobileInTheAir: return QStringLiteral("%1: aeronautical mobile, in no DXCC entity").arg(match.call);
    case Outcome::NotACall: return QStringLiteral("%1: not a call sign").arg(match.call);
    }
    const cty::Entity& e = *match.entity;
    const QString designation = quorvel::designation(e.primaryPrefix, e.dxcc);
    QString text = QStringLiteral("%1: %2 (%3) \u00b7 %4 \u00b7 CQ %5 \u00b7 ITU %6 \u00b7 %7")
                       .arg(match.call, e.name, designation, match.continent)
                       .arg(match.cqZone)
                       .arg(match.ituZone)
                       .arg(cty::utcOffsetText(match.utcOffset));
    if (heading) {
        text += QStringLiteral(" \u00b7 %1\u00b0 (LP %2\u00b0) \u00b7 %3 km from %4")
                    .arg(heading->azimuth)
                    .arg(heading->longPath.azimuth)
                    .arg(heading->kilometres)
                    .arg(heading->home);
    }
    return text;
}

} // namespace entity
