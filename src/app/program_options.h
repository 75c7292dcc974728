#pragma once

#include "app/program_info.h"

#include <QString>
#include <QStringList>

// The options every command-line program answers (-h or --help and --version) and the country
// data commands that run without a window (--lookup, --update-country). They are looked for in the
// first argument only, before any window exists; no call-sign prefix begins with "-", so no search
// is taken for an option. Qt's own options (-platform, -style, ...) pass on to Qt.
enum class ProgramOption {
    None,          // no option: the arguments go to the start-up form
    Help,          // print the usage on standard output and end with status 0
    Version,       // print the version on standard output and end with status 0
    Unknown,       // an option we do not know: a hint on standard error, status UsageExitStatus
    BadUsage,      // a known option used wrongly: usageError and the hint, status UsageExitStatus
    Lookup,        // --lookup CALL [--home LOCATOR] [--json]: the best entity of CALL
    UpdateCountry, // --update-country FILE: cty.dat and country.txt from a newer cty.dat
    Turn,          // --turn AZIMUTH|LOCATOR|CALL [...]: turns the antenna rotator and waits until it is there
};

struct ProgramOptions {
    ProgramOption option = ProgramOption::None;
    QString unknownOption;  // the option as given, for the hint
    QString usageError;     // what is wrong with a known option ("--lookup needs a call sign")
    QStringList arguments;  // what the start-up form gets ("--" before it is taken away)
    QString call;           // --lookup's call
    QString home;           // --home's locator; empty: the map's default home
    bool json = false;      // --json
    QString file;           // --update-country's cty.dat
    QString turnTarget;     // --turn's azimuth, locator or call
    bool longPath = false;  // --long-path
    QString rotator;        // --rotator's HOST:PORT; empty: the one set up, else rotctld's default
    int timeoutSeconds = 0; // --timeout; 0: the default
};

// Exit status for an option we do not know (EX_USAGE). The hidden prefix query keeps 0, 1
// and 2 for found, not found and a database that cannot be read.
constexpr int UsageExitStatus = 64;
// Exit status of a start that needs a window where no display can be reached (EX_UNAVAILABLE is
// taken by nothing else here; 3 keeps to the small numbers scripts test for).
constexpr int NoDisplayExitStatus = 3;
// How long --turn waits by default: a slow rotator (about 1 degree a second) turns a full circle in it.
constexpr int TurnTimeoutSeconds = 400;

// Reads the program's arguments (without the program's own path).
ProgramOptions parseProgramOptions(const QStringList& arguments);

// "Usage: …": the command line of the program with examples and the exit status.
QString usageText(const ProgramInfo& info);

// "kestrava 1.0.2" and the licence, as --version prints them.
QString versionText(const ProgramInfo& info);

// The two lines that --foo gets on standard error.
QString unknownOptionText(const ProgramInfo& info, const QString& option);

// The two lines that a known option used wrongly gets on standard error.
QString badUsageText(const ProgramInfo& info, const QString& error);

// Prints what an option asks for (usage or version on standard output, the hint on standard
// error) and returns the exit status: 0, UsageExitStatus for an unknown or wrongly used option,
// or 2 when standard output could not be written. --lookup and --update-country are run by the
// program itself (they need the program folder), not here.
int answerProgramOption(const ProgramOptions& options, const ProgramInfo& info);
