#pragma once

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
// the application object exists; the closing runs on its event loop.
void watch();

} // namespace closingsignals
