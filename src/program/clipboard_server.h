#pragma once

#include "common/clipboard_handoff.h"

#include <memory>

// The hidden query's clipboard hand-off for this platform. On X11 (and Wayland) the
// clipboard dies with its owner, so the answer is served by a detached copy of the program
// started in the clipboard-serving mode; elsewhere this process's clipboard is enough.
std::unique_ptr<ClipboardHandOff> makeClipboardHandOff();

// The private argument that starts the clipboard-serving mode.
inline constexpr const char* ServeClipboardArgument = "--serve-clipboard";

// Whether argv asks for the clipboard-serving mode.
bool isClipboardServerCall(int argc, char* argv[]);

// The clipboard-serving mode: reads the text from standard input, takes the clipboard with
// it, reports ownership through the descriptor named in argv[2] and serves until another
// program takes the clipboard. Creates its own QGuiApplication. Returns the exit code.
int runClipboardServer(int argc, char* argv[]);
