#pragma once

#include "common/clipboard_handoff.h"
#include "program/hidden_query_core.h"

#include <QStringList>

#include <functional>
#include <memory>

// The prefix query without a window ("DL/H1", "/RUNPRE DL/H1") where a screen is expected: the
// search runs as without one (hidden_query_core.h), and a screen is reached only when something
// must be shown on it or left on its clipboard: a message box makes the widget application, the
// clipboard hand-off at least the graphical one.

// Runs the query (without a screen expected, as runHiddenQueryWithoutScreen). `makeHandOff` gives
// this platform's clipboard hand-off. Returns the exit status.
int runHiddenQuery(int argc, char* argv[], const QStringList& arguments,
                   const std::function<std::unique_ptr<ClipboardHandOff>()>& makeHandOff);
