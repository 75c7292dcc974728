#pragma once

#include "common/clipboard_handoff.h"
#include "common/prompts.h"
#include "common/shell.h"

// The real message boxes.
class MessageBoxPrompts : public Prompts {
public:
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override;
};

// Links, documents and programs handed to the desktop.
class DesktopShell : public Shell {
public:
    bool openUrl(const QUrl& url) override;
    int startDetached(const QString& program, const QStringList& arguments, QString* why = nullptr) override;
};

// The clipboard of this process (enough where the clipboard lives inside the process, as
// on the offscreen platform), plus standard output.
class InProcessClipboardHandOff : public ClipboardHandOff {
public:
    bool handOff(const QString& text) override;
};
