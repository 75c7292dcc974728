#pragma once

#include "program/country_commands.h"

#include <QString>

class ProgramFolder;
struct ProgramInfo;
struct ProgramOptions;

// --lookup-selection: the entity of the call selected in any program (the primary selection where
// the window system has one and it holds text, else the clipboard), as a desktop notification and on
// standard output. A desktop's own shortcut runs it (see the README).
namespace selectionlookup {

// The first word of `text` that has the shape of a call sign (upper case), blanks and punctuation
// around words taken away; empty when there is none.
QString firstCall(const QString& text);

// What the notification and standard output say about `selected`, with the exit status of --lookup:
// 0 found, 1 not a call or in no entity, 2 cty.dat could not be read.
struct Answer {
    int status = countrycommands::NoEntity;
    QString summary; // "DL1ABC: Fed. Rep. of Germany"
    QString body;    // "54° (LP 234°) · 612 km from JO20 · EU · CQ 14 · ITU 28"
    QString error;   // for standard error
};
Answer lookUp(const QString& selected, const ProgramOptions& options, const ProgramFolder& folder,
              const ProgramInfo& info);

// Reads the selection, answers, notifies and prints; the exit status. Needs a QGuiApplication.
int run(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info);

} // namespace selectionlookup
