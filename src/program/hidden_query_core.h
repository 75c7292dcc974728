#pragma once

#include <QString>
#include <QStringList>

class ProgramFolder;
class Prompts;

// The prefix query without a window ("DL/H1", "/RUNPRE DL/H1"), the part that needs QtCore
// alone: the search engine runs on the database with no window, layout or font. Where no screen
// is expected the whole query runs here, its messages on standard error and the answer on
// standard output; with a screen the windows' side (hidden_query.h) shows the messages and puts
// the answer on the clipboard.

// Whether `arguments` (without the program's name) can take this path: a hidden query without
// any option for the toolkit (those take the windowed start, which knows them).
bool runsWithoutWindow(const QStringList& arguments);

// Whether the toolkit would start on a platform with a screen: one asked for in QT_QPA_PLATFORM
// other than offscreen and minimal, or else a display in the environment. Without one the
// program runs offscreen, where no message box can be answered and no clipboard outlives it.
bool screenExpected();

namespace hiddenquery {

// What the search gives: the answer's text ("... not found!" when nothing was), and how it went.
struct Answer {
    QString text;
    bool found = false;
    bool failed = false; // the search ended with an error number
};

// The finder's start state (the prefix field, Exact or the switch's method, Auto ticked, the key
// in the prefix box) searched in the database of `folder`; each message goes to `prompts`.
Answer search(const QStringList& arguments, const ProgramFolder& folder, Prompts& prompts);

// The exit status of an answer that was written or could not be.
int status(const Answer& answer, bool written);

} // namespace hiddenquery

// Runs the query where no screen is expected, on a QCoreApplication of its own. Returns the exit
// status.
int runHiddenQueryWithoutScreen(int argc, char* argv[], const QStringList& arguments);
