#pragma once

#include "app/program_info.h"

#include <QString>
#include <QStringList>

// The options every command-line program answers: -h or --help and --version. They are looked
// for in the first argument only, before any window exists; no call-sign prefix begins with
// "-", so no search is taken for an option. Qt's own options (-platform, -style, ...) pass on to Qt.
enum class ProgramOption {
    None,    // no option: the arguments go to the start-up form
    Help,    // print the usage on standard output and end with status 0
    Version, // print the version on standard output and end with status 0
    Unknown, // an option we do not know: a hint on standard error, status UsageExitStatus
};

struct ProgramOptions {
    ProgramOption option = ProgramOption::None;
    QString unknownOption; // the option as given, for the hint
    QStringList arguments; // what the start-up form gets ("--" before it is taken away)
};

// Exit status for an option we do not know (EX_USAGE). The hidden prefix query keeps 0, 1
// and 2 for found, not found and a database that cannot be read.
constexpr int UsageExitStatus = 64;
// Exit status of a start that needs a window where no display can be reached (EX_UNAVAILABLE is
// taken by nothing else here; 3 keeps to the small numbers scripts test for).
constexpr int NoDisplayExitStatus = 3;

// Reads the program's arguments (without the program's own path).
ProgramOptions ParseProgramOptions(const QStringList& arguments);

// "Usage: …": the command line of the program with examples and the exit status.
QString UsageText(const ProgramInfo& info);

// "kestrava 1.0.2" and the licence, as --version prints them.
QString VersionText(const ProgramInfo& info);

// The two lines that --foo gets on standard error.
QString UnknownOptionText(const ProgramInfo& info, const QString& option);

// Prints what an option asks for (usage or version on standard output, the hint on standard
// error) and returns the exit status: 0, UsageExitStatus for an unknown option, or 2 when
// standard output could not be written.
int AnswerProgramOption(const ProgramOptions& options, const ProgramInfo& info);
