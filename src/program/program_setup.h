#pragma once

#include "program/core_setup.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIcon;
class QPrinter;
class QWidget;

// Names, version, the small icon and font substitutes of the application; call once after the
// application object exists. The windows ask for "MS Sans Serif" and "Courier New",
// which Linux desktops know under other names.
void setUpApplication();

// Call before the application object exists. The hidden query answers on standard output, so
// it must run where there is no display at all (a script, a service): with no platform chosen
// (QT_QPA_PLATFORM, -platform) and no X11 or Wayland display it runs on the offscreen platform
// instead of aborting. Anything else is left to the toolkit.
void chooseHeadlessPlatform(int argc, char* argv[]);

// Call right before and right after the application object is made. While it is made, the
// toolkit's messages are held back (and shown once it has started). When the screen's platform
// cannot start (a display that cannot be reached, a bogus Wayland socket, a platform chosen that
// has no display), the hidden query starts again on the offscreen platform, and any other start
// says so in one line on standard error and ends with NoDisplayExitStatus instead of aborting.
void beginApplicationStart(int argc, char* argv[]);
void endApplicationStart();

// Whether the platform in use has a screen on which a message box can be seen and answered
// (not the offscreen or minimal platform). Call after the application object exists.
bool screenCanShowMessages();
// The application icon in all its sizes (every window shows it).
QIcon applicationIcon();
// The sizes of the application icon a title bar or a task list draws (16 to 64 pixels): the
// icon the first window appears with. Its larger sizes are given once that window is painted,
// since decoding them and handing them to the window system would hold up its appearing.
QIcon smallApplicationIcon();

// The default printer, or null when the system has none.
std::unique_ptr<QPrinter> makeDefaultPrinter();

// Asks for a PDF file to print into, in a file dialog that does not block the caller; `chosen`
// gets its path when the user accepts, nothing happens when the dialog is cancelled.
void choosePdfFileInDialog(QWidget* owner, const QString& suggested, std::function<void(const QString&)> chosen);
