#include "common/desktop_services.h"
#include "program/clipboard_server.h"

// Platforms whose clipboard outlives its owner: this process's clipboard is enough.
std::unique_ptr<ClipboardHandOff> makeClipboardHandOff() { return std::make_unique<InProcessClipboardHandOff>(); }

ClipboardServerCall clipboardServerCall(int, char*[]) { return ClipboardServerCall::No; }

int runClipboardServer(int, char*[]) { return 1; }
