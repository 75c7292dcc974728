#pragma once

#include <functional>

// The signals that end a program from outside (SIGTERM at a logout or shutdown, SIGHUP when its
// terminal goes, SIGINT for Ctrl+C) close its windows as the user closing them would: every window
// saves what it saves when closed, and the program ends the normal way (its socket removed, its
// lock let go). A window that refuses to close (a save that failed) stays open, and so does the
// program.
namespace closingsignals {

// Catches the three signals from now on; until watch() is called they are only noted. Call early,
// before the application object exists.
void catchSignals();
// Closes every window when one of them has come (also one that came before this call). Call once
// the application object exists; the closing runs on its event loop. `closing` runs first, once
// for each signal taken: the program takes no more starts then (one handed to it a moment before
// would open a window in a program that is ending).
void watch(std::function<void()> closing = {});

// While one exists, a window is being opened: a closing signal that comes meanwhile waits until it
// is open and then closes it with the others. (Opening a window lets events through, a closing
// signal among them; a window shown after the others closed would keep the program open.)
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

} // namespace closingsignals
