#pragma once

#include <QStringList>

struct AppContext;
class AppWindows;

// What the running program does with a start handed over by a second one: the same as a start
// with those arguments (read by the same command-line reader), in the running program. The window
// the arguments ask for is opened or raised and runs its search. Options and the query without a
// window never come here; should they, they are ignored (they would end the running program).
// A desktop's activation token in front of the arguments (see activation_token.h) is taken off
// and activates the window asked for.
void takeHandedStart(AppContext& context, AppWindows& windows, const QStringList& handed);
