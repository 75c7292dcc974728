#pragma once

// The program's windows live in a module of their own (kestrava-windows.so), which the program
// loads only when a start needs the widget toolkit: a window, the display, the clipboard. The
// commands for scripts (--lookup, --update-country, --turn, the hidden query without a screen,
// --help, --version) thus start with QtCore alone, without mapping the toolkit's fifty libraries.
//
// The module is looked for only in the folder of the running executable: beside it (the build
// folder, a program run in place), else where an installation puts it (lib/kestrava/ seen from
// bin/). Never from the environment or the working folder.

// The module's one exported routine: the start of everything windowed, given the program's own
// command line. Returns the exit status.
extern "C" int kestravaWindowsMain(int argc, char* argv[]);
using WindowsMain = int (*)(int argc, char* argv[]);
inline constexpr const char* WindowsMainName = "kestravaWindowsMain";

// Loads the module and runs its start with the command line; where it cannot be loaded, one line
// on standard error names the file and why, and the status is NoDisplayExitStatus. Call before
// anything of Qt beyond QtCore's plain values is made: no application object may exist yet.
int runWindows(int argc, char* argv[]);
