#pragma once

#include "common/clipboard_handoff.h"

#include <QStringList>

#include <functional>
#include <memory>

// The prefix query without a window ("DL/H1", "/RUNPRE DL/H1"): the search engine runs on the
// database with no window, layout or font; the answer goes to the clipboard and standard output,
// and the exit status tells how it went (found, not found, failed). A screen is reached only when
// something must be shown on it or left on its clipboard: a message box makes the widget
// application, the clipboard hand-off at least the graphical one.
//
// Whether `arguments` (without the program's name) can take this path: a hidden query without
// any option for the toolkit (those take the windowed start, which knows them).
bool runsWithoutWindow(const QStringList& arguments);

// Runs the query. `makeHandOff` gives this platform's clipboard hand-off. Returns the exit status.
int runHiddenQuery(int argc, char* argv[], const QStringList& arguments,
                   const std::function<std::unique_ptr<ClipboardHandOff>()>& makeHandOff);
