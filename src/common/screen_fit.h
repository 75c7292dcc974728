#pragma once

#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// The room a top-level window may take on its screen: the screen's available area (without the
// desktop's panels) less the window's frame (title bar and borders). Before the window has a frame
// of its own, the frame is taken as the forms' non-client size at the layout factor. `owner` is the
// window it opens over (its screen is the one the window opens on), or none.
QSize roomOnScreen(const QWidget* window, const QWidget* owner = nullptr);

// Keeps a window of fixed size within `room` (normally roomOnScreen()). A window that fits is left
// as it is. Otherwise `give` (a text box ending at the window's right and bottom edges), when
// there is one, takes less room, down to a few lines, and with it whatever else reaches those edges; what still does
// not fit scrolls: the window's controls go into a scroll area as large as the room, so every one stays reachable.
// Returns the scroll area made, or none.
QScrollArea* fitWindowTo(QWidget* window, QSize room, QWidget* give = nullptr);

// The same, within the room on the window's screen.
QScrollArea* fitToScreen(QWidget* window, const QWidget* owner = nullptr, QWidget* give = nullptr);
