#pragma once

#include "common/clipboard_handoff.h"

#include <memory>

// The hidden query's clipboard hand-off for this platform. On X11 (and Wayland) the
// clipboard dies with its owner, so the answer is served by a detached copy of the program
// started in the clipboard-serving mode; elsewhere this process's clipboard is enough.
std::unique_ptr<ClipboardHandOff> makeClipboardHandOff();

// The private argument that starts the clipboard-serving mode.
inline constexpr const char* ServeClipboardArgument = "--serve-clipboard";
// Set ("1") in the environment of the serving copy only: the program started it itself.
inline constexpr const char* ClipboardServerMarkName = "KESTRAVA_CLIPBOARD_SERVER";

enum class ClipboardServerCall {
    No,      // an ordinary start: the arguments follow the command-line rules
    Serve,   // the clipboard-serving mode, started by a hidden query of this same program
    Refused, // marked, with the serving copy's command line, but not started by this program: end quietly
};
// Whether this process is a serving copy that the program itself started. Only a copy started
// by the hidden query carries its private mark, and its parent must be this same program file;
// "--serve-clipboard" typed on a user's command line is an ordinary argument, and the mark with
// any other command line is ignored.
ClipboardServerCall clipboardServerCall(int argc, char* argv[]);

// The clipboard-serving mode: reads the text from standard input, takes the clipboard with
// it, reports ownership through the descriptor named in argv[2] and serves until another
// program takes the clipboard. Creates its own QGuiApplication. Returns the exit code.
int runClipboardServer(int argc, char* argv[]);
