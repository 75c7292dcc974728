#include "app/program_options.h"

#include <cstdio>

namespace {
// Qt's own options (QApplication takes them from the arguments), which pass on to it.
bool IsToolkitOption(const QString& argument)
{
    static const QStringList toolkitOptions = {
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
    return toolkitOptions.contains(argument);
}
} // namespace

ProgramOptions ParseProgramOptions(const QStringList& arguments)
{
    ProgramOptions options;
    options.arguments = arguments;
    // No call-sign prefix begins with "-", so a leading "-" always starts an option.
    if (arguments.isEmpty() || !arguments.first().startsWith(u'-') || arguments.first().size() < 2)
        return options;
    const QString& first = arguments.first();
    if (first == QLatin1String("--")) {
        // The usual end of options: what follows is the argument even when it looks like one.
        options.arguments.removeFirst();
    } else if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        options.option = ProgramOption::Help;
    } else if (first == QLatin1String("--version")) {
        options.option = ProgramOption::Version;
    } else if (!IsToolkitOption(first)) {
        options.option = ProgramOption::Unknown;
        options.unknownOption = first;
    }
    return options;
}

QString UsageText(const ProgramInfo& info)
{
    const QString text =
        QStringLiteral("Usage: %1 [PREFIX[/Xn|/Hn]]\n"
                       "       %1 /RUNPRE ARGUMENT\n"
                       "       %1 /RUNLOC LOCATOR\n"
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
                       "\n"
                       "Exit status of a query without a window:\n"
                       "  0  found\n"
                       "  1  not found\n"
                       "  2  the country database could not be read, the search failed with an error\n"
                       "     number, or the answer could not be written\n"
                       "Otherwise 0 when the last window is closed, %3 for an unknown option, and %4\n"
                       "when a window is needed but no display can be reached.\n"
                       "\n"
                       "The country database country.txt and the settings files Quorvel.ini and\n"
                       "Varnhold.ini are kept in the program's folder when it holds them and can be\n"
                       "written; an installed copy keeps them in the per-user data folder\n"
                       "(~/.local/share/Kestrava/Kestrava), seeded from its installed files.\n"
                       "Window positions and the start-up choice are kept in ~/.config/Oskel.ini and\n"
                       "~/.config/Oskel/Halvik.ini.\n");
    return text.arg(info.exeName, info.title).arg(UsageExitStatus).arg(NoDisplayExitStatus);
}

QString VersionText(const ProgramInfo& info)
{
    return QStringLiteral("%1 %2\n"
                          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(info.exeName, info.version());
}

QString UnknownOptionText(const ProgramInfo& info, const QString& option)
{
    return QStringLiteral("%1: unrecognized option '%2'\nTry '%1 --help' for more information.\n")
        .arg(info.exeName, option);
}

int AnswerProgramOption(const ProgramOptions& options, const ProgramInfo& info)
{
    if (options.option == ProgramOption::Unknown) {
        std::fputs(qUtf8Printable(UnknownOptionText(info, options.unknownOption)), stderr);
        return UsageExitStatus;
    }
    const QString text = options.option == ProgramOption::Help ? UsageText(info) : VersionText(info);
    const QByteArray bytes = text.toUtf8();
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size());
    return written && std::fflush(stdout) == 0 ? 0 : 2;
}
