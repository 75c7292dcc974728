#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The desktop's permission for a window to come to the front, carried from a second start to the
// running program. A launcher gives a start an activation token (XDG_ACTIVATION_TOKEN on Wayland,
// the startup-notification id DESKTOP_STARTUP_ID on X11); on Wayland only a window activated with
// such a token may take the focus from the window the user typed in.
//
// The token travels as the first element of the handed-over command line, "--activation-token=…",
// put there by the start that hands over and taken off by the running program before the command
// line is read: the hand-over itself carries a plain argument list.
namespace activation {

// The token the desktop gave this start, or an empty text. Read it before the application object
// exists: the toolkit takes DESKTOP_STARTUP_ID out of the environment as it connects.
QString givenToken();

// `arguments` with `token` in front (unchanged when the token is empty).
QStringList withToken(const QStringList& arguments, const QString& token);

// Takes a token that a second start put in front of `arguments` off them, and returns it (an empty
// text when there is none).
QString takeToken(QStringList& arguments);

// Hands `token` to the platform for the next window activation: on Wayland the toolkit activates a
// window with the token it finds in XDG_ACTIVATION_TOKEN, and takes it away as it uses it; on X11
// the activation completes the handed start's startup notification. Call it before the handed
// start opens or raises any window.
void offerToken(const QString& token);

// Brings `window` to the front and asks for the focus, with the token offered before. Where the
// compositor refuses (no token, an unknown or stale one, a compositor that knows no activation), the
// window asks for the user's attention instead: it is marked urgent, a task bar shows it. A token
// left unused is withdrawn, so that no program this one starts inherits it. On X11 the desktop is
// told that the start with that startup-notification id is done (its busy cursor ends).
void activate(QWidget* window);

} // namespace activation
