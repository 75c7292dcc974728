#include "program/country_commands.h"

#include "app/program_options.h"
#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "prefix/country_database.h"
#include "prefix/country_update.h"
#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

namespace countrycommands {

namespace {

// A coordinate for other programs: two decimals, no "-0.00".
QString degrees(double value)
{
    const QString text = QString::number(value, 'f', 2);
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

double eastPositive(double longitudeWest) { return longitudeWest == 0 ? 0.0 : -longitudeWest; }

QString designation(const cty::Entity& entity)
{
    return (entity.dxcc ? QString() : QStringLiteral("*")) + entity.primaryPrefix.toUpper();
}

QByteArray columns(const entity::Match& match, const std::optional<entity::Heading>& heading)
{
    QStringList fields = {match.call,
                          match.entity->name,
                          designation(*match.entity),
                          match.continent,
                          QString::number(match.cqZone),
                          QString::number(match.ituZone),
                          QString::number(match.utcOffset),
                          degrees(match.latitude),
                          degrees(eastPositive(match.longitude)),
                          entity::locatorOf(match.longitude, match.latitude)};
    if (heading) {
        fields << heading->home << QString::number(heading->azimuth) << QString::number(heading->kilometres)
               << QString::number(heading->longPath.azimuth) << QString::number(heading->longPath.kilometres);
    } else {
        fields << QString() << QString() << QString() << QString() << QString();
    }
    return fields.join(u'\t').toUtf8() + '\n';
}

QByteArray json(const entity::Match& match, const std::optional<entity::Heading>& heading)
{
    QJsonObject object{{QStringLiteral("call"), match.call}, {QStringLiteral("found"), match.found()}};
    if (!match.found()) {
        object.insert(QStringLiteral("reason"), entity::describe(match, std::nullopt).mid(match.call.size() + 2));
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    object.insert(QStringLiteral("lookedUp"), match.lookedUp);
    object.insert(QStringLiteral("matchedBy"), match.matchedBy);
    object.insert(QStringLiteral("entity"), match.entity->name);
    object.insert(QStringLiteral("prefix"), match.entity->primaryPrefix.toUpper());
    object.insert(QStringLiteral("dxcc"), match.entity->dxcc);
    object.insert(QStringLiteral("continent"), match.continent);
    object.insert(QStringLiteral("cqZone"), match.cqZone);
    object.insert(QStringLiteral("ituZone"), match.ituZone);
    object.insert(QStringLiteral("utcOffset"), match.utcOffset);
    object.insert(QStringLiteral("latitude"), match.latitude);
    object.insert(QStringLiteral("longitude"), eastPositive(match.longitude));
    object.insert(QStringLiteral("locator"), entity::locatorOf(match.longitude, match.latitude));
    if (heading) {
        object.insert(QStringLiteral("home"), heading->home);
        object.insert(QStringLiteral("shortPath"), QJsonObject{{QStringLiteral("azimuth"), heading->azimuth},
                                                               {QStringLiteral("kilometres"), heading->kilometres}});
        object.insert(QStringLiteral("longPath"),
                      QJsonObject{{QStringLiteral("azimuth"), heading->longPath.azimuth},
                                  {QStringLiteral("kilometres"), heading->longPath.kilometres}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// A one-line message as it is shown: a control character in it (a line end, the start of an
// escape sequence that would drive the terminal), which only an argument can have brought, as
// \n, \r, \t or \xHH.
QString shown(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\n')
            out += QLatin1String("\\n");
        else if (code == u'\r')
            out += QLatin1String("\\r");
        else if (code == u'\t')
            out += QLatin1String("\\t");
        else if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            out += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The JSON object of a lookup that found nothing, also when it could not look at all.
QByteArray notFoundJson(const QString& call, const QString& reason)
{
    const QJsonObject object{
        {QStringLiteral("call"), call}, {QStringLiteral("found"), false}, {QStringLiteral("reason"), reason}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

Answer lookup(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info)
{
    Answer answer;
    const QString home =
        options.home.isEmpty() ? defaultHomeFrom(folder.file(MapSettingsFile::FileName)) : options.home.trimmed();
    // A home given on the command line must be a locator; a stored one that is not gives no heading.
    if (!options.home.isEmpty() && !entity::isHomeLocator(home)) {
        answer.status = UsageExitStatus;
        const QString why = QStringLiteral("--home: '%1' is not a locator").arg(shown(options.home));
        answer.err = badUsageText(info, why).toUtf8();
        if (options.json)
            answer.out = notFoundJson(options.call, why);
        return answer;
    }
    cty::ParseResult parsed = cty::readFile(folder.file(QString::fromLatin1(cty::CtyFileName)));
    if (!parsed.data) {
        answer.status = DataUnreadable;
        answer.err = QStringLiteral("%1: %2\n").arg(info.exeName, shown(parsed.error)).toUtf8();
        if (options.json)
            answer.out = notFoundJson(options.call, parsed.error);
        return answer;
    }
    const entity::Lookup lookup(std::move(*parsed.data));
    const entity::Match match = lookup.find(options.call);
    std::optional<entity::Heading> heading;
    if (match.found() && !home.isEmpty())
        heading = entity::headingFrom(home, match.longitude, match.latitude);
    if (options.json)
        answer.out = json(match, heading);
    else if (match.found())
        answer.out = columns(match, heading);
    if (!match.found()) {
        answer.status = NoEntity;
        answer.err =
            QStringLiteral("%1: %2\n").arg(info.exeName, shown(entity::describe(match, std::nullopt))).toUtf8();
    }
    return answer;
}

Answer updateCountry(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info)
{
    Answer answer;
    const countryupdate::Result result = countryupdate::updateFromCty(
        folder.file(QString::fromLatin1(quorvel::DatabaseFileName)), folder.file(QString::fromLatin1(cty::CtyFileName)),
        QFileInfo(options.file).absoluteFilePath());
    if (result.updated) {
        answer.out = result.message.toUtf8() + '\n';
    } else {
        answer.status = DataUnreadable;
        answer.err = QStringLiteral("%1: %2\n").arg(info.exeName, shown(result.message)).toUtf8();
    }
    return answer;
}

int print(const Answer& answer)
{
    if (!answer.err.isEmpty())
        std::fwrite(answer.err.constData(), 1, std::size_t(answer.err.size()), stderr);
    const bool written = std::fwrite(answer.out.constData(), 1, std::size_t(answer.out.size()), stdout) ==
                         std::size_t(answer.out.size());
    return written && std::fflush(stdout) == 0 ? answer.status : DataUnreadable;
}

} // namespace countrycommands
