/*
 * Turns whatever text the user has selected into a short report on the call sign in it. run()
 * collects the text, lookUp() makes an Answer of it and run() prints that, shows it as a
 * notification and returns its status. lookUp() leaves picking the call to firstCall() and reads
 * the country file only when there is one. Every outcome, failures included, travels in the
 * Answer, so lookUp() itself prints nothing.
 */
#include "program/selection_lookup.h"

#include "app/program_info.h"
#include "app/program_options.h"
#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"
#include "program/desktop_notification.h"
#include "wsjtx/message_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace selectionlookup {

namespace {
// A selection longer than this is a page, not a call: only its start is looked at.
constexpr qsizetype MaxSelection = 4096;
// How much of a selection that holds no call the notification quotes.
constexpr qsizetype QuotedLength = 40;
// Spent up to twice in one paste: once waiting for the program to end, once more after killing it.
constexpr int WaylandPasteWaitMs = 2000;

// Line breaks and runs of blanks become single blanks before the length is measured, so the quote
// stays on one line. 40 characters pass unchanged; 41 become the first 40 and an ellipsis.
QString quoted(const QString& text)
{
    const QString flat = text.simplified();
    return flat.size() > QuotedLength ? flat.left(QuotedLength) + QStringLiteral("…") : flat;
}

// On Wayland a program without a focused window is shown no selection; wl-paste (wl-clipboard)
// reads it the way the compositor allows. Empty when it is not installed or gives nothing.
QString pasteOnWayland(bool primary)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("wl-paste"));
    if (program.isEmpty())
        return QString();
    QStringList arguments{QStringLiteral("--no-newline"), QStringLiteral("--type"), QStringLiteral("text")};
    if (primary)
        arguments.prepend(QStringLiteral("--primary"));
    QProcess paste;
    paste.start(program, arguments);
    // Also false when the program could not be started. After a kill the second wait lets the
    // process end before `paste` is destroyed.
    if (!paste.waitForFinished(WaylandPasteWaitMs)) {
        paste.kill();
        paste.waitForFinished(WaylandPasteWaitMs);
        return QString();
    }
    // The limit counts UTF-8 bytes here, while firstCall() counts QString characters.
    return paste.exitCode() == 0 ? QString::fromUtf8(paste.readAllStandardOutput().left(MaxSelection)) : QString();
}

// Writes UTF-8 whatever the locale, and adds no line end: callers put their own in `text`.
void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}
} // namespace

QString firstCall(const QString& text)
{
    // Words are split at anything a call cannot hold; "/" stays (DL/PA1ABC, K1ABC/P).
    static const QRegularExpression Separators(QStringLiteral("[^A-Za-z0-9/]+"));
    // "(dl/pa1abc)," gives the one word "dl/pa1abc", which is then tested as "DL/PA1ABC".
    const QStringList words = text.left(MaxSelection).split(Separators, Qt::SkipEmptyParts);
    for (QString word : words) {
        // A slash at the end of a sentence ("... DL1ABC/") belongs to no call.
        while (word.endsWith(u'/'))
            word.chop(1);
        while (word.startsWith(u'/'))
            word.remove(0, 1);
        word = word.toUpper();
        // A word made of slashes alone is empty by now.
        if (wsjtx::isCallShaped(word))
            return word;
    }
    return QString();
}

// The status starts as NoEntity, so the paths for no call and for no entity leave it alone; only
// an unreadable file and a match set it.
Answer lookUp(const QString& selected, const ProgramOptions& options, const ProgramFolder& folder,
              const ProgramInfo& info)
{
    Answer answer;
    const QString call = firstCall(selected);
    if (call.isEmpty()) {
        answer.summary = QStringLiteral("not a call sign");
        answer.body = selected.trimmed().isEmpty() ? QStringLiteral("Nothing is selected.") : quoted(selected);
        return answer;
    }
    cty::ParseResult parsed = cty::readFile(folder.file(QString::fromLatin1(cty::CtyFileName)));
    if (!parsed.data) {
        answer.status = countrycommands::DataUnreadable;
        answer.summary = call;
        answer.body = QStringLiteral("cty.dat cannot be read: %1").arg(parsed.error);
        answer.error = QStringLiteral("%1: %2").arg(info.exeName, parsed.error);
        return answer;
    }
    // The data is moved out of `parsed`, which must not be used for it from here on.
    const entity::Lookup lookup(std::move(*parsed.data));
    const entity::Match match = lookup.find(call);
    if (!match.found()) {
        answer.summary = call;
        // The summary already shows the call, so it is cut from the body together with the two
        // characters after it: for a call of six characters the body starts at index 8. This
        // relies on how describe() begins its text, so the two must change together.
        answer.body = entity::describe(match, std::nullopt).mid(match.call.size() + 2);
        return answer;
    }
    // A home given as an option wins over the default in the map settings.
    const QString home =
        options.home.isEmpty() ? defaultHomeFrom(folder.file(MapSettingsFile::FileName)) : options.home.trimmed();
    const std::optional<entity::Heading> heading = entity::headingFrom(home, match.longitude, match.latitude);
    const cty::Entity& e = *match.entity;
    answer.status = countrycommands::Found;
    answer.summary = QStringLiteral("%1: %2").arg(call, e.name);
    QStringList lines;
    if (heading) {
        // Each arg() fills the lowest marker left, so the order of the calls matters. The home,
        // the one free text, goes in last, and a "%" in it cannot be taken for a marker.
        lines << QStringLiteral("%1° (long path %2°) · %3 km from %4")
                     .arg(heading->azimuth)
                     .arg(heading->longPath.azimuth)
                     .arg(heading->kilometres)
                     .arg(heading->home);
    } else {
        lines << QStringLiteral("No home locator for the heading (the locator map's default home).");
    }
    // An entity whose `dxcc` is not set gets a star before its prefix.
    lines << QStringLiteral("%1%2 · %3 · CQ %4 · ITU %5")
                 .arg(e.dxcc ? QString() : QStringLiteral("*"), e.primaryPrefix.toUpper(), match.continent)
                 .arg(match.cqZone)
                 .arg(match.ituZone);
    answer.body = lines.join(u'\n');
    return answer;
}

int run(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString selected;
    if (clipboard->supportsSelection())
        selected = clipboard->text(QClipboard::Selection);
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // Wayland's primary selection is tried before the clipboard, or older copied text would win
    // over what is selected now. Blank text counts as nothing at each step.
    if (selected.trimmed().isEmpty() && wayland)
        selected = pasteOnWayland(true);
    if (selected.trimmed().isEmpty())
        selected = clipboard->text(QClipboard::Clipboard);
    if (selected.trimmed().isEmpty() && wayland)
        selected = pasteOnWayland(false);
    const Answer answer = lookUp(selected, options, folder, info);

    // Printed and flushed before the notification is tried, so the answer is out however that
    // goes.
    write(stdout, answer.summary + u'\n' + answer.body + u'\n');
    std::fflush(stdout);
    if (!answer.error.isEmpty())
        write(stderr, answer.error + u'\n');
    QString error;
    // A failed notification is only reported: the exit status still tells the result of the
    // lookup.
    if (!notification::notify(QDBusConnection::sessionBus(), info.title, answer.summary, answer.body, &error))
        write(stderr, QStringLiteral("%1: no notification shown: %2\n").arg(info.exeName, error));
    return answer.status;
}

} // namespace selectionlookup
