#pragma once

#include <QByteArray>
#include <QString>

class ProgramFolder;
struct ProgramInfo;
struct ProgramOptions;

// The country data commands of the command line, run without a window and without a display:
// --lookup CALL [--home LOCATOR] [--json] and --update-country FILE.
namespace countrycommands {

// What a command prints and the exit status it ends with.
struct Answer {
    int status = 0;
    QByteArray out; // standard output
    QByteArray err; // standard error
};

// Exit statuses of --lookup; bad usage ends with UsageExitStatus (64).
inline constexpr int Found = 0;
inline constexpr int NoEntity = 1;
inline constexpr int DataUnreadable = 2;

// The best entity of options.call from the cty.dat in `folder`, with the heading and distance from
// options.home, or else from the locator map's default home in Varnhold.ini (none when it has
// none). One line of fifteen tab-separated columns (see --help), or with options.json one JSON
// object; a call in no entity prints nothing on standard output (a JSON object that says so with
// --json) and says why on standard error.
Answer lookup(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info);

// --lookup -: the calls on standard input, one a line, each answered by one line on standard output
// in the same order: the columns (or with options.json the JSON object) of lookup(), or for a call in
// no entity its call and the reason, separated by a tab. Answers are written as soon as no more input
// is waiting (a program can talk to it line by line) and gathered while input keeps coming.
// 0 at the end of the input, 2 when cty.dat cannot be read or standard output not written.
int lookupStream(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info);

// Replaces cty.dat in `folder` with options.file and makes country.txt again (see country_update.h).
// 0 when updated, 2 when nothing was changed.
Answer updateCountry(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info);

// Writes the answer to standard error and standard output; its status, or DataUnreadable when
// standard output could not be written.
int print(const Answer& answer);

} // namespace countrycommands
