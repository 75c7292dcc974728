#pragma once

#include <QStringList>

class QIcon;

// Names, version, icon and font substitutes of the application; call once after the
// application object exists. The windows ask for "MS Sans Serif" and "Courier New",
// which Linux desktops know under other names.
void SetUpApplication();

// Whether the program's arguments ask for the hidden prefix query ("DL/H1", "/RUNPRE DL/H1").
bool IsHiddenQuery(const QStringList& arguments);

// Call before the application object exists. The hidden query answers on standard output, so
// it must run where there is no display at all (a script, a service): with no platform chosen
// (QT_QPA_PLATFORM, -platform) and no X11 or Wayland display it runs on the offscreen platform
// instead of aborting. Anything else is left to the toolkit.
void ChooseHeadlessPlatform(int argc, char* argv[]);

// Whether the platform in use has a screen on which a message box can be seen and answered
// (not the offscreen or minimal platform). Call after the application object exists.
bool ScreenCanShowMessages();
// The application icon in all its sizes (every window shows it).
QIcon ApplicationIcon();
