#include "prefix/cty_data.h"

#include "common/text_file.h"
#include "prefix/country_record.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace cty {

namespace {

constexpr int MaxCqZone = 40;
constexpr int MaxItuZone = 90;
constexpr double MaxUtcOffset = 24.0;

const QStringList Continents = {QStringLiteral("AF"), QStringLiteral("AN"), QStringLiteral("AS"), QStringLiteral("EU"),
                                QStringLiteral("NA"), QStringLiteral("OC"), QStringLiteral("SA")};

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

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

// A decimal number ("-10.00", "5.0", "91.87") within -limit..limit.
std::optional<double> number(QStringView text, double limit)
{
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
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
    const QList<QStringView> fields = line.split(u':');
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

// One alias token: [=]TEXT followed by overrides in any order. Empty error on success. Its text
// is made only when there is no filter or the filter keeps it (the version call is always kept);
// `kept` says which.
QString readAlias(QStringView token, Alias& alias, const AliasFilter& keep = {}, bool* kept = nullptr)
{
    qsizetype i = 0;
    if (token.startsWith(u'=')) {
        alias.exactCall = true;
        i = 1;
    }
    const qsizetype textStart = i;
    while (i < token.size() && isCallCharacter(token[i]))
        ++i;
    if (i == textStart)
        return QStringLiteral("\"%1\" is no prefix or call").arg(token.left(40));
    const QStringView text = token.sliced(textStart, i - textStart);
    const bool wanted =
        !keep || keep(text) || (alias.exactCall && text.size() == 11 && text.startsWith(QLatin1String("VER")));
    if (kept)
        *kept = wanted;
    if (wanted) {
        alias.text = text.toString();
        // Most of the file is in capitals already: upper-cased only where it is not.
        if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c < u'\x80' && !c.isLower(); }))
            alias.text = std::move(alias.text).toUpper();
    }
    while (i < token.size()) {
        const QChar open = token[i];
        const QChar close = open == u'('   ? u')'
                            : open == u'[' ? u']'
                            : open == u'<' ? u'>'
                            : open == u'{' ? u'}'
                                           : open;
        if (open != u'(' && open != u'[' && open != u'<' && open != u'{' && open != u'~')
            return QStringLiteral("\"%1\": unexpected '%2' after the prefix").arg(token.left(40)).arg(open);
        const qsizetype end = token.indexOf(close, i + 1);
        if (end < 0)
            return QStringLiteral("\"%1\": '%2' is not closed").arg(token.left(40)).arg(open);
        const QStringView inside = token.sliced(i + 1, end - i - 1);
        Overrides& o = alias.overrides;
        if (open == u'(') {
            o.cqZone = zone(inside, MaxCqZone);
            if (!o.cqZone)
                return QStringLiteral("\"%1\": CQ zone override is not a number from 1 to 40").arg(token.left(40));
        } else if (open == u'[') {
            o.ituZone = zone(inside, MaxItuZone);
            if (!o.ituZone)
                return QStringLiteral("\"%1\": ITU zone override is not a number from 1 to 90").arg(token.left(40));
        } else if (open == u'<') {
            const qsizetype slash = inside.indexOf(u'/');
            o.latitude = slash < 0 ? std::nullopt : number(inside.first(slash), 90.0);
            o.longitude = slash < 0 ? std::nullopt : number(inside.sliced(slash + 1), 180.0);
            if (!o.latitude || !o.longitude)
                return QStringLiteral("\"%1\": position override is not <latitude/longitude>").arg(token.left(40));
        } else if (open == u'{') {
            if (!Continents.contains(inside))
                return QStringLiteral("\"%1\": continent override is none of AF, AN, AS, EU, NA, OC, SA")
                    .arg(token.left(40));
            if (wanted)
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
    const QStringView token = raw.trimmed();
    if (token.isEmpty() || !pending.error.isEmpty())
        return;
    // Read in its place at the end of the list, and taken out again when it is not kept.
    Alias& alias = data.aliases.emplaceBack();
    alias.entity = index;
    alias.line = lineNo;
    bool kept = true;
    const QString error = readAlias(token, alias, *pending.keep, &kept);
    if (!error.isEmpty() || !kept) {
        if (!error.isEmpty())
            pending.error = at(lineNo) + error;
        data.aliases.removeLast();
        return;
    }
    if (alias.exactCall && alias.text.size() == 11 && alias.text.startsWith(QLatin1String("VER")))
        data.version = alias.text.sliced(3);
}

// One line of the list (trimmed, without the ';' that may end it) of the entity that will have `index`.
void readAliasLine(QStringView text, int lineNo, qsizetype index, PendingAliases& pending, CtyData& data)
{
    qsizetype start = 0;
    for (qsizetype comma = text.indexOf(u','); comma >= 0; comma = text.indexOf(u',', start)) {
        const QStringView piece = text.sliced(start, comma - start);
        if (pending.carry.isEmpty()) {
            readOneAlias(piece, lineNo, index, pending, data);
        } else {
            pending.carry += piece;
            readOneAlias(pending.carry, pending.carryLine, index, pending, data);
            pending.carry.clear();
        }
        start = comma + 1;
    }
    const QStringView rest = text.sliced(start);
    if (!rest.isEmpty()) {
        if (pending.carry.isEmpty())
            pending.carryLine = lineNo;
        pending.carry += rest;
    }
}

} // namespace

ParseResult parse(QStringView text, const AliasFilter& keep)
{
    CtyData data;
    if (!keep)
        data.aliases.reserve(std::count_if(text.begin(), text.end(), [](QChar c) { return c == u',' || c == u';'; }));
    std::optional<Entity> current;
    PendingAliases pending;
    pending.keep = &keep;
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == u'\r')
            ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
        ++lineNo;

        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!current) {
            Header header = readHeader(line, lineNo);
            if (!header.entity)
                return {std::nullopt, header.error};
            current = std::move(header.entity);
            pending = {};
            pending.keep = &keep;
            continue;
        }
        if (!isBlank(line.front()))
            return {std::nullopt,
                    at(lineNo) + QStringLiteral("new entity before the alias list of \"%1\" (line %2) ended with ';'")
                                     .arg(current->name)
                                     .arg(current->line)};
        const qsizetype semicolon = trimmed.indexOf(u';');
        if (semicolon >= 0 && semicolon != trimmed.size() - 1)
            return {std::nullopt,
                    at(lineNo) +
                        QStringLiteral("text after the ';' that ends the alias list of \"%1\"").arg(current->name)};
        const qsizetype index = data.entities.size();
        readAliasLine(semicolon < 0 ? trimmed : trimmed.chopped(1), lineNo, index, pending, data);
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

ParseResult parseBytes(const QByteArray& bytes) { return parse(QString::fromLatin1(bytes)); }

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
    ParseResult result = parse(QString::fromLatin1(content), keep);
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
            const int cq = alias.overrides.cqZone.value_or(entity.cqZone);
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
