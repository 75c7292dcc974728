/*
 * Turns the program's arguments into a ProgramOptions record and makes the texts and exit statuses
 * for the options that need nothing but printing. parseProgramOptions picks a branch by the first
 * argument; the branch fills in the fields of its option, and parseTurn does so for --turn. A
 * parser reports a mistake by setting usageError, which stops its loop and becomes BadUsage at the
 * end. answerProgramOption then takes the finished record, writes the help or version text to
 * standard output or a two-line hint to standard error, and returns the exit status.
 */
#include "app/program_options.h"

#include <cstdio>

namespace {
// Qt's own options (QApplication takes them from the arguments), which pass on to it.
bool isToolkitOption(const QString& argument)
{
    // Built on the first call and shared by later ones. An entry must keep its leading dash,
    // because the argument is compared as typed.
    static const QStringList ToolkitOptions = {
        QStringLiteral("-platform"),
        QStringLiteral("-platformpluginpath"),
        QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"),
        QStringLiteral("-qwindowgeometry"),
        QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"),
        QStringLiteral("-reverse"),
        QStringLiteral("-session"),
        QStringLiteral("-style"),
        QStringLiteral("-stylesheet"),
        QStringLiteral("-widgetcount"),
        QStringLiteral("-display"),
        QStringLiteral("-geometry"),
        QStringLiteral("-title"),
        QStringLiteral("-name"),
        QStringLiteral("-visual"),
        QStringLiteral("-ncols"),
        QStringLiteral("-cmap"),
        QStringLiteral("-sync"),
        QStringLiteral("-nograb"),
        QStringLiteral("-dograb"),
    };
    // The whole argument must match, letter case included: "-style" passes on to Qt, while
    // "-Style" ends up as an unknown option in parseProgramOptions.
    return ToolkitOptions.contains(argument);
}

// --turn TARGET [--long-path] [--home LOCATOR] [--rotator HOST:PORT] [--timeout SECONDS], in any order.
void parseTurn(const QStringList& arguments, ProgramOptions& options)
{
    // The longest wait anyone could mean: a day.
    constexpr int MaxTimeoutSeconds = 86400;
    // Takes the argument behind the option at i and moves i onto it, so that the loop does not
    // read the value again as an argument of its own. A following "--..." counts as the next
    // option and an empty argument as no value; both set usageError and leave i where it was, so
    // the message names the option itself. A value with a single dash is taken: "--timeout -5"
    // gets as far as the range check and is refused there.
    auto valueOf = [&](qsizetype& i, const QString& what) {
        if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")) &&
            !arguments.at(i + 1).isEmpty())
            return arguments.at(++i);
        options.usageError = QStringLiteral("%1 needs %2").arg(arguments.at(i), what);
        return QString();
    };
    // Index 0 is --turn itself. The loop ends at the first error, so usageError keeps the earliest
    // mistake. With "--turn 292 --timeout 60" i=1 gives the target 292, i=2 finds --timeout and
    // valueOf moves i to 3 for the 60, and the increment to 4 ends the loop. An option given twice
    // keeps its last value.
    for (qsizetype i = 1; i < arguments.size() && options.usageError.isEmpty(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--long-path")) {
            options.longPath = true;
        } else if (argument == QLatin1String("--home")) {
            options.home = valueOf(i, QStringLiteral("a locator"));
        } else if (argument == QLatin1String("--rotator")) {
            // The text is stored as typed; its HOST:PORT form is not checked here.
            options.rotator = valueOf(i, QStringLiteral("HOST:PORT"));
        } else if (argument == QLatin1String("--timeout")) {
            const QString text = valueOf(i, QStringLiteral("a number of seconds"));
            bool ok = false;
            // toInt gives 0 and clears ok when the text is not a whole number, as with "60s" or
            // "1.5".
            const int seconds = text.toInt(&ok);
            // When valueOf found no value, usageError is already set and text is empty; testing
            // usageError first keeps the message "--timeout needs a number of seconds" from being
            // replaced by this one. 0 has to be refused because timeoutSeconds uses it for "not
            // given". 86400 is still accepted, 86401 is not.
            if (options.usageError.isEmpty() && (!ok || seconds < 1 || seconds > MaxTimeoutSeconds))
                options.usageError = QStringLiteral("--timeout: '%1' is not a number of seconds from 1 to %2")
                                         .arg(text)
                                         .arg(MaxTimeoutSeconds);
            options.timeoutSeconds = seconds;
        } else if (argument.startsWith(QLatin1String("--")) ||
                   (argument.startsWith(u'-') && argument.size() > 1 && !argument.at(1).isDigit())) {
            // A single dash followed by a digit does not come here, so "-90" goes on to be the
            // turn target instead of an unrecognized option. A lone "-" also goes on, and the size
            // test keeps at(1) within the text. "--90" is refused because of its two dashes.
            options.usageError = QStringLiteral("unrecognized option '%1' after --turn").arg(argument);
        } else if (!options.turnTarget.isEmpty()) {
            options.usageError =
                QStringLiteral("--turn takes one azimuth, locator or call, not also '%1'").arg(argument);
        } else {
            // An argument of blanks only trims to nothing, so turnTarget stays empty and the check
            // after the loop reports the target as missing, unless a later argument fills it.
            options.turnTarget = argument.trimmed();
        }
    }
    // An earlier error takes precedence: "--turn --home" reports the missing locator, not the
    // missing target.
    if (options.usageError.isEmpty() && options.turnTarget.isEmpty())
        options.usageError = QStringLiteral("--turn needs an azimuth, a locator or a call sign");
}
} // namespace

// Only the first argument decides which option is meant; what follows is read by the branch of
// that option, or left in arguments for the start-up form. So "DL --help" is no request for help:
// "DL" has no leading dash and the function returns with ProgramOption::None. An empty list and a
// lone "-" return the same way.
ProgramOptions parseProgramOptions(const QStringList& arguments)
{
    ProgramOptions options;
    // Copied before the early return, so that the start-up form gets the whole list when no option
    // is found.
    options.arguments = arguments;
    // No call-sign prefix begins with "-", so a leading "-" always starts an option.
    if (arguments.isEmpty() || !arguments.first().startsWith(u'-') || arguments.first().size() < 2)
        return options;
    // This refers into the caller's list, not into options.arguments. Removing the "--" below
    // changes only the copy, and the reference stays valid. After "-- -x" the copy holds just "-x"
    // and option is still None.
    const QString& first = arguments.first();
    if (first == QLatin1String("--")) {
        // The usual end of options: what follows is the argument even when it looks like one.
        options.arguments.removeFirst();
    } else if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        // Arguments behind --help are not looked at, so "--help foo" still prints the help;
        // --version works the same way.
        options.option = ProgramOption::Help;
    } else if (first == QLatin1String("--version")) {
        options.option = ProgramOption::Version;
    } else if (first == QLatin1String("--lookup")) {
        options.option = ProgramOption::Lookup;
        // Starts behind --lookup and stops at the first error. With "--lookup DL1ABC --home JO20"
        // i=1 sets the call, i=2 reads --home and takes index 3 as its value, and the loop ends at
        // 4.
        for (qsizetype i = 1; i < arguments.size() && options.usageError.isEmpty(); ++i) {
            const QString& argument = arguments.at(i);
            if (argument == QLatin1String("--json")) {
                options.json = true;
            } else if (argument == QLatin1String("--home")) {
                // A following "--json" is not swallowed as the locator but reported as a missing
                // one. An empty argument is accepted here, other than in parseTurn, and leaves
                // home empty, which stands for the map's default home.
                if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
                    options.home = arguments.at(++i);
                else
                    options.usageError = QStringLiteral("--home needs a locator");
            } else if (argument.startsWith(QLatin1String("--"))) {
                options.usageError = QStringLiteral("unrecognized option '%1' after --lookup").arg(argument);
            } else if (!options.call.isEmpty()) {
                options.usageError = QStringLiteral("--lookup takes one call sign, not also '%1'").arg(argument);
            } else {
                // A lone "-" must be able to get here, since it asks for the calls to be read from
                // standard input. That is why the option test above looks for two dashes and not
                // for one.
                options.call = argument;
            }
        }
        // Only the test trims; the call itself is kept as typed. A call of blanks only is refused
        // like a missing one.
        if (options.usageError.isEmpty() && options.call.trimmed().isEmpty())
            options.usageError = QStringLiteral("--lookup needs a call sign");
    } else if (first == QLatin1String("--lookup-selection")) {
        options.option = ProgramOption::LookupSelection;
        for (qsizetype i = 1; i < arguments.size() && options.usageError.isEmpty(); ++i) {
            // The complete pair of --home and its value is tested first, so the second test for
            // --home is reached only when the value is missing or begins with "--". Turning the
            // two round would refuse each --home.
            if (arguments.at(i) == QLatin1String("--home") && i + 1 < arguments.size() &&
                !arguments.at(i + 1).startsWith(QLatin1String("--")))
                options.home = arguments.at(++i);
            else if (arguments.at(i) == QLatin1String("--home"))
                options.usageError = QStringLiteral("--home needs a locator");
            else
                options.usageError =
                    QStringLiteral("--lookup-selection takes no argument but --home, not '%1'").arg(arguments.at(i));
        }
    } else if (first == QLatin1String("--update-country")) {
        options.option = ProgramOption::UpdateCountry;
        // The list must be exactly the option and one file, so a second file is refused instead of
        // ignored. The size is tested first because at(1) needs a second element. Whether the file
        // exists is not checked here.
        if (arguments.size() != 2 || arguments.at(1).isEmpty())
            options.usageError = QStringLiteral("--update-country needs one file, a cty.dat");
        else
            options.file = arguments.at(1);
    } else if (first == QLatin1String("--turn")) {
        options.option = ProgramOption::Turn;
        parseTurn(arguments, options);
    } else if (!isToolkitOption(first)) {
        // A Qt option does not come here: its option stays None and its arguments stay in the
        // list, values included, as with "-platform offscreen".
        options.option = ProgramOption::Unknown;
        options.unknownOption = first;
    }
    // The branches set the option before they read its arguments, so a mistake has to replace it
    // here, after all of them. Fields read before the mistake keep their values; callers must go
    // by option first. A new branch needs only to set usageError to be reported.
    if (!options.usageError.isEmpty())
        options.option = ProgramOption::BadUsage;
    return options;
}

QString usageText(const ProgramInfo& info)
{
    // The pieces join into a single literal, so each line needs its own \n. %1 to %5 are filled in
    // at the return; a new percent sign followed by a digit would be taken for another marker and
    // shift the values.
    const QString text =
        QStringLiteral("Usage: %1 [PREFIX[/Xn|/Hn]]\n"
                       "       %1 /RUNPRE ARGUMENT\n"
                       "       %1 /RUNLOC LOCATOR\n"
                       "       %1 --lookup CALL|- [--home LOCATOR] [--json]\n"
                       "       %1 --lookup-selection [--home LOCATOR]\n"
                       "       %1 --update-country FILE\n"
                       "       %1 --turn AZIMUTH|LOCATOR|CALL [--long-path] [--home LOCATOR]\n"
                       "                 [--rotator HOST:PORT] [--timeout SECONDS]\n"
                       "       %1 -h | --help | --version\n"
                       "\n"
                       "%2 holds two tools for radio amateurs: Quorvel, the prefix finder, and\n"
                       "Varnhold, the locator map.\n"
                       "\n"
                       "Without an argument %2 opens the prefix finder or the locator map, as\n"
                       "chosen with the windows' \"on Start\" boxes (the prefix finder at first).\n"
                       "\n"
                       "An argument of up to 8 characters is a search for the prefix finder; a longer\n"
                       "one without /RUNPRE or /RUNLOC is taken whole, as behind /RUNPRE. A switch\n"
                       "after the prefix picks the search method:\n"
                       "  PREFIX       Compare\n"
                       "  PREFIX/X1    Exact\n"
                       "  PREFIX/X2    Partial\n"
                       "  PREFIX/X3    Any\n"
                       "  PREFIX/X4    Call\n"
                       "With /H instead of /X (PREFIX/H1 and so on) the query is answered without a\n"
                       "window: the matching lines go to the clipboard and to standard output, or\n"
                       "\"/Hn not found!\" when nothing matches, and the program ends.\n"
                       "\n"
                       "  /RUNPRE ARGUMENT   open the prefix finder with ARGUMENT, which may be longer\n"
                       "                     than 8 characters and may carry the switches above\n"
                       "  /RUNLOC LOCATOR    open the locator map with LOCATOR as the home locator\n"
                       "The switches are recognised in any letter case.\n"
                       "\n"
                       "  --lookup CALL      print the DXCC entity of CALL from cty.dat, no window: one\n"
                       "                     line of tab-separated columns (below)\n"
                       "  --lookup -         the same for each call read from standard input, one a\n"
                       "                     line: one answer a line, in the same order (for a call in\n"
                       "                     no entity: the call, a tab and the reason)\n"
                       "  --home LOCATOR     with --lookup: beam heading and distance from LOCATOR\n"
                       "                     (without it, from the locator map's default home)\n"
                       "  --json             with --lookup: one JSON object instead of the columns, also\n"
                       "                     with matchedBy (how it was found: \"=3D2AG/P\", \"prefix\n"
                       "                     KH6 of W1X/KH6\") and ambiguous (the rules could not decide)\n"
                       "  --lookup-selection the entity of the call selected in any program (the\n"
                       "                     primary selection, else the clipboard) as a desktop\n"
                       "                     notification and on standard output; bind it to a key\n"
                       "                     in the desktop's keyboard settings (see the README)\n"
                       "  --update-country FILE\n"
                       "                     take FILE, a newer cty.dat, as the country data: cty.dat\n"
                       "                     is replaced and country.txt made again from it; lines you\n"
                       "                     added to country.txt are kept at its end\n"
                       "  --turn AZIMUTH|LOCATOR|CALL\n"
                       "                     turn the antenna rotator, no window: to AZIMUTH (degrees\n"
                       "                     from north), to the heading of LOCATOR or of the entity of\n"
                       "                     CALL from home; prints the target and the position as it\n"
                       "                     comes, and ends once the rotator reports it there\n"
                       "  --long-path        with --turn: the other way round, 180 degrees on\n"
                       "  --home LOCATOR     with --turn: home for LOCATOR and CALL (without it, the\n"
                       "                     locator map's default home)\n"
                       "  --rotator HOST:PORT\n"
                       "                     with --turn: where rotctld listens (without it, the\n"
                       "                     rotator set up in Rotator..., else localhost:4533)\n"
                       "  --timeout SECONDS  with --turn: how long the turn may take (default %5)\n"
                       "  -h, --help         print this help and exit\n"
                       "  --version          print the version and exit\n"
                       "  --                 take the next arguments as they are\n"
                       "\n"
                       "Examples:\n"
                       "  %1 DL                  list the prefixes that begin with DL\n"
                       "  %1 DL/X1               search DL with Exact\n"
                       "  %1 DL/H1               print DL's line and copy it, no window\n"
                       "  %1 /RUNPRE DL1ABC/H4   which country is DL1ABC? (Call, no window)\n"
                       "  %1 /RUNLOC JO20        open the locator map with JO20 as home\n"
                       "  %1 --lookup DL1ABC     which entity is DL1ABC, and where to beam\n"
                       "  %1 --lookup W1ABC/4 --home JO20 --json\n"
                       "  %1 --turn VK2ABC --home JO20   point the antenna at Australia\n"
                       "  %1 --turn 292 --rotator 127.0.0.1:4533\n"
                       "  %1 --lookup - < calls.txt > answers.txt\n"
                       "\n"
                       "How --lookup reads a call: an exact call of cty.dat wins; only the shape of an\n"
                       "amateur call is looked up (prefix, one digit, a suffix of letters: ABC/1 or\n"
                       "AB1234 are not a call sign); suffixes of one letter (/P, /M, /R ...), /QRP,\n"
                       "/QRPP, /BCN, /LH and words that are no prefix leave the station at home;\n"
                       "/MM and /AM are in no entity; a lone digit moves the call to that call area;\n"
                       "of a compound call the part that is an entity's prefix is the place\n"
                       "(N1A/VP2M: Montserrat); otherwise the longest prefix. Where the rules cannot\n"
                       "decide (KH6ABC/4) the answer says it is ambiguous.\n"
                       "\n"
                       "Columns of --lookup, separated by tabs; 11 to 15 are empty without a home:\n"
                       "   1 the call         2 entity name       3 its prefix (* not DXCC)\n"
                       "   4 continent        5 CQ zone           6 ITU zone\n"
                       "   7 UTC offset, hours  8 latitude, north +  9 longitude, east +\n"
                       "  10 the entity's locator   11 home locator\n"
                       "  12 short-path azimuth, degrees   13 short-path distance, km\n"
                       "  14 long-path azimuth, degrees    15 long-path distance, km\n"
                       "\n"
                       "Exit status of a query without a window:\n"
                       "  0  found\n"
                       "  1  not found\n"
                       "  2  the country database could not be read, the search failed with an error\n"
                       "     number, or the answer could not be written\n"
                       "Exit status of --lookup: 0 found, 1 in no entity (not a call, maritime or\n"
                       "aeronautical mobile, an unknown prefix), 2 cty.dat could not be read; of\n"
                       "--lookup -: 0 at the end of the input.\n"
                       "Exit status of --lookup-selection: as of --lookup.\n"
                       "Exit status of --update-country: 0 updated, 2 nothing was changed (the file\n"
                       "did not parse, or a file could not be written; standard error says why).\n"
                       "Exit status of --turn: 0 the rotator reports the antenna at the target, 1 it\n"
                       "did not get there within the time-out, 2 the rotator cannot be reached or\n"
                       "answers with an error (standard error says which).\n"
                       "The rotator: start Hamlib's rotator daemon for it, rotctld -m MODEL -r DEVICE\n"
                       "(rotctld -l lists the models; package libhamlib-utils), and set it up in\n"
                       "Rotator... (the right-button menu of either window). Its settings are kept in\n"
                       "~/.config/Kestrava.ini, section [Rotator]; Address=HOST:PORT, empty for none.\n"
                       "Otherwise 0 when the last window is closed, %3 for an unknown option or an\n"
                       "option used wrongly, and %4\n"
                       "when a window is needed but no display can be reached or the program's\n"
                       "windows (kestrava-windows.so) cannot be loaded.\n"
                       "\n"
                       "The country data cty.dat and country.txt and the settings files Quorvel.ini and\n"
                       "Varnhold.ini are kept in the program's folder when it holds them and can be\n"
                       "written; an installed copy keeps them in the per-user data folder\n"
                       "(~/.local/share/Kestrava/Kestrava), seeded from its installed files.\n"
                       "Window positions and the start-up choice are kept in ~/.config/Oskel.ini and\n"
                       "~/.config/Oskel/Halvik.ini.\n");
    // The first call fills %1 and %2 together with the two names. Each later call fills the lowest
    // marker still left, wherever it stands in the text: 64 goes to %3, 3 to %4 and 400 to %5,
    // although %5 comes first in the text. The order of the calls must therefore follow the
    // numbers.
    return text.arg(info.exeName, info.title).arg(UsageExitStatus).arg(NoDisplayExitStatus).arg(TurnTimeoutSeconds);
}

QString versionText(const ProgramInfo& info)
{
    // Both values go in with one call: exeName "kestrava" and version 1.0.2 give the first line
    // "kestrava 1.0.2".
    return QStringLiteral("%1 %2\n"
                          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(info.exeName, info.version());
}

QString unknownOptionText(const ProgramInfo& info, const QString& option)
{
    // %1 stands twice and both places get the program's name. As the two values are put in
    // together, a marker such as "%2" inside the typed option is printed as it is and not filled
    // in.
    return QStringLiteral("%1: unrecognized option '%2'\nTry '%1 --help' for more information.\n")
        .arg(info.exeName, option);
}

QString badUsageText(const ProgramInfo& info, const QString& error)
{
    // The error text may quote what the user typed, so it too goes in together with the name and
    // is not searched for markers.
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(info.exeName, error);
}

int answerProgramOption(const ProgramOptions& options, const ProgramInfo& info)
{
    if (options.option == ProgramOption::Unknown) {
        // qUtf8Printable points into a temporary that lives until the end of this statement, so
        // the pointer must not be kept in a variable.
        std::fputs(qUtf8Printable(unknownOptionText(info, options.unknownOption)), stderr);
        return UsageExitStatus;
    }
    if (options.option == ProgramOption::BadUsage) {
        std::fputs(qUtf8Printable(badUsageText(info, options.usageError)), stderr);
        return UsageExitStatus;
    }
    // Whatever is not Help prints the version here. The caller must therefore pass only Help,
    // Version, Unknown or BadUsage; None, --lookup or --turn would print the version text and
    // return 0.
    const QString text = options.option == ProgramOption::Help ? usageText(info) : versionText(info);
    const QByteArray bytes = text.toUtf8();
    // With an item size of 1 fwrite returns the number of bytes, so a short write shows as a count
    // below the size.
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size());
    // Output to a file or pipe is usually buffered, and an error such as a full disk may show only
    // when the buffer is flushed. Without the flush the status could be 0 for text that did not
    // arrive. After a short write the flush is skipped and the status is 2.
    return written && std::fflush(stdout) == 0 ? 0 : 2;
}
