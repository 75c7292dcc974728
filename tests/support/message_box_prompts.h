#pragma once

#include "common/prompts.h"

// Records each message as RecordingPrompts does, and also shows it in a real message box that
// takes the focus and is answered at once. As under a window manager, the window below gets the
// focus back only after the caller has gone on (when events next run), so a test sees what the
// program does when a message box closes.
class ClosingMessageBoxPrompts : public RecordingPrompts {
public:
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override;
};
