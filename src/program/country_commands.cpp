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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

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
        object.insert(QStringLiteral("reason"), entity::whyNotFound(match.outcome));
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    object.insert(QStringLiteral("lookedUp"), match.lookedUp);
    object.insert(QStringLiteral("matchedBy"), entity::howFound(match));
    object.insert(QStringLiteral("ambiguous"), match.ambiguous);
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

// The home of the headings: --home, else the locator map's default home. Empty when there is none;
// nullopt when --home is given but is no locator.
std::optional<QString> homeOf(const ProgramOptions& options, const ProgramFolder& folder)
{
    const QString home =
        options.home.isEmpty() ? defaultHomeFrom(folder.file(MapSettingsFile::FileName)) : options.home.trimmed();
    // A home given on the command line must be a locator; a stored one that is not gives no heading.
    if (!options.home.isEmpty() && !entity::isHomeLocator(home))
        return std::nullopt;
    return home;
}

QString shown(const QString& text);

// The answer to one call: its line (columns or JSON) on standard output, or with `reasonLine` a line
// of the call and the reason when it is in no entity (the stream's answer).
QByteArray answerFor(const entity::Match& match, const QString& home, bool asJson, bool reasonLine)
{
    std::optional<entity::Heading> heading;
    if (match.found() && !home.isEmpty())
        heading = entity::headingFrom(home, match.longitude, match.latitude);
    if (asJson)
        return json(match, heading);
    if (match.found())
        return columns(match, heading);
    if (reasonLine)
        // A line that is no call may hold anything: its control characters are shown, never sent on.
        return (shown(match.call) + u'\t' + entity::whyNotFound(match.outcome)).toUtf8() + '\n';
    return {};
}

// Writes all of `bytes` to standard output and empties it, keeping its room for the next answers;
// false when it cannot be written (a closed pipe).
bool writeOut(QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    bytes.truncate(0);
    return true;
#else
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
        std::fflush(stdout) == 0;
    bytes.truncate(0);
    return written;
#endif
}

// Whether standard input has more to read at once (no wait).
bool inputWaiting()
{
#ifdef Q_OS_UNIX
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0;
#else
    return false;
#endif
}

// Reads what standard input has, at most `size` bytes, waiting for it; 0 at its end, -1 on an error.
qsizetype readIn(char* buffer, qsizetype size)
{
#ifdef Q_OS_UNIX
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
#else
    // One line at a time, so that an answer never waits for the next line.
    if (!std::fgets(buffer, int(size), stdin))
        return std::ferror(stdin) ? -1 : 0;
    return qsizetype(std::strlen(buffer));
#endif
}

// Answers held back while more input is already there, up to this many bytes.
constexpr qsizetype OutputBatch = qsizetype{64} * 1024;
constexpr qsizetype InputChunk = qsizetype{64} * 1024;
// The longest line read as it is; a call has a few characters.
constexpr qsizetype MaxLineBytes = 256;

// A one-line message as it is shown: a control character in it (a line end, the start of an
// escape sequence that would drive the terminal), which only an argument can have brought, as
// \n, \r, \t or \xHH.
QString shown(const QString& text)
{
    const auto isControl = [](QChar c) {
        const char16_t code = c.unicode();
        return code < 0x20 || (code >= 0x7f && code <= 0x9f);
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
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

int lookupStream(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info)
{
    Answer failed;
    const std::optional<QString> home = homeOf(options, folder);
    if (!home) {
        failed.status = UsageExitStatus;
        failed.err = badUsageText(info, QStringLiteral("--home: '%1' is not a locator").arg(options.home)).toUtf8();
        return print(failed);
    }
    cty::ParseResult parsed = cty::readFile(folder.file(QString::fromLatin1(cty::CtyFileName)));
    if (!parsed.data) {
        failed.status = DataUnreadable;
        failed.err = QStringLiteral("%1: %2\n").arg(info.exeName, parsed.error).toUtf8();
        return print(failed);
    }
    // The program ends when the stream does: the lookup's thirty thousand strings are left to the
    // end of the process rather than freed one by one (held here, so they stay reachable).
    static const entity::Lookup* streamLookup = nullptr;
    streamLookup = new entity::Lookup(std::move(*parsed.data));
    const entity::Lookup& lookup = *streamLookup;
    // Every column after the call comes from the alias that decided (its values, its entity's, the
    // heading to it), so each alias's columns are made once.
    QHash<const cty::Alias*, QByteArray> columnsAfterCall;
    // What follows the call on the line of a call in no entity: its reason, made once for each.
    QHash<entity::Outcome, QByteArray> reasons;
    QByteArray pending;    // input not yet ended by a line end
    bool overlong = false; // the line being read was too long and is answered already
    QByteArray out;
    std::vector<char> buffer(static_cast<std::size_t>(InputChunk));
    // The text of the line at hand: one string used again for every line, so that an ASCII line
    // (nearly every one) costs no allocation. Nothing holds on to it from one line to the next.
    QString text;
    const auto answerLine = [&](QByteArrayView line) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; })) {
            text.resize(line.size());
            std::transform(line.begin(), line.end(), text.begin(), [](char c) { return QLatin1Char(c); });
        } else {
            text = QString::fromUtf8(line);
        }
        const entity::Match match = lookup.find(text);
        if (!options.json && !match.found()) {
            auto reason = reasons.constFind(match.outcome);
            if (reason == reasons.cend())
                reason = reasons.insert(match.outcome, '\t' + entity::whyNotFound(match.outcome).toUtf8() + '\n');
            out.append(shown(match.call).toUtf8());
            out.append(*reason);
            return;
        }
        if (options.json || !match.alias) {
            out += answerFor(match, *home, options.json, true);
            return;
        }
        auto known = columnsAfterCall.constFind(match.alias);
        if (known == columnsAfterCall.cend())
            known = columnsAfterCall.insert(match.alias,
                                            answerFor(match, *home, false, true).sliced(match.call.toUtf8().size()));
        // A call found is ASCII.
        const qsizetype at = out.size();
        out.resize(at + match.call.size() + known->size());
        char* const columnsAt = std::transform(match.call.cbegin(), match.call.cend(), out.data() + at,
                                               [](QChar c) { return char(c.unicode()); });
        std::copy(known->cbegin(), known->cend(), columnsAt);
    };
    for (;;) {
        // Nothing is held back while the program waits for more input.
        if (!out.isEmpty() && (out.size() >= OutputBatch || !inputWaiting()) && !writeOut(out))
            return DataUnreadable;
        const qsizetype n = readIn(buffer.data(), InputChunk);
        if (n < 0)
            return DataUnreadable;
        if (n == 0)
            break;
        pending.append(buffer.data(), n);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
            if (overlong)
                overlong = false; // the end of a line already answered
            else
                answerLine(QByteArrayView(pending).sliced(start, end - start));
            start = end + 1;
            // The answers to a long run of input go out in batches, not all at its end.
            if (out.size() >= OutputBatch && !writeOut(out))
                return DataUnreadable;
        }
        pending.remove(0, start);
        // A line far longer than any call is answered by its beginning, and the rest of it is not
        // kept: input without line ends never fills the memory.
        if (!overlong && pending.size() > MaxLineBytes) {
            answerLine(QByteArrayView(pending).first(MaxLineBytes));
            overlong = true;
        }
        if (overlong)
            pending.clear();
    }
    if (!pending.isEmpty())
        answerLine(pending);
    return writeOut(out) ? Found : DataUnreadable;
}

Answer lookup(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info)
{
    Answer answer;
    const std::optional<QString> home = homeOf(options, folder);
    if (!home) {
        answer.status = UsageExitStatus;
        const QString why = QStringLiteral("--home: '%1' is not a locator").arg(shown(options.home));
        answer.err = badUsageText(info, why).toUtf8();
        if (options.json)
            answer.out = notFoundJson(options.call, why);
        return answer;
    }
    // One call needs only the aliases that bear on it.
    cty::ParseResult parsed = cty::readFile(folder.file(QString::fromLatin1(cty::CtyFileName)), nullptr,
                                            entity::aliasesBearingOn(options.call));
    if (!parsed.data) {
        answer.status = DataUnreadable;
        answer.err = QStringLiteral("%1: %2\n").arg(info.exeName, shown(parsed.error)).toUtf8();
        if (options.json)
            answer.out = notFoundJson(options.call, parsed.error);
        return answer;
    }
    const entity::Lookup lookup(std::move(*parsed.data));
    const entity::Match match = lookup.find(options.call);
    answer.out = answerFor(match, *home, options.json, false);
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
