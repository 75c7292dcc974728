#pragma once

#include <QString>

#include <functional>

class QWidget;

// The map window as the prefix finder reaches it.
class LocatorMapLink {
public:
    virtual ~LocatorMapLink() = default;
    // Shows the window (not modal) and brings it forward.
    virtual void showMapWindow() = 0;
    // Puts `locator` into the home box and runs Calculate.
    virtual void calculateHome(const QString& locator) = 0;
    // Puts `locator` into the target box and runs Calculate from the home in the home box.
    virtual void calculateTarget(const QString& locator) = 0;
    // Takes `locator`, just made the default home in the map settings file, as its default home and
    // puts it into the home box (nothing is calculated).
    virtual void takeDefaultHome(const QString& locator) = 0;
};

// Whether a companion window blocks its owner until it is closed.
enum class Modality { Modal, Modeless };

// Opens the program's windows. The main windows are created when they do not exist yet; a
// companion window is opened for its owner (the main window whose button asked for it). Every
// opener returns at once: a modal window blocks its owner's input while it is open, it does not
// run an event loop of its own, so what follows its closing goes into the `closed` callback.
class WindowDirectory {
public:
    virtual ~WindowDirectory() = default;
    // Creates the prefix finder if needed (it shows itself while it is created) and raises it.
    virtual void openFinder() = 0;
    // Creates the map window if needed (it shows itself while it is created); never null.
    virtual LocatorMapLink* openMap() = 0;

    // The locator converter; modal from both main windows.
    virtual void openConverter(QWidget* owner) = 0;
    // The notebook; asking again while it is open brings the open one forward.
    virtual void openNotebook(QWidget* owner, Modality modality) = 0;
    // The manual viewer, modal; `selector` picks the manual (-1 the prefix finder's, 0 the map's).
    virtual void openManual(QWidget* owner, int selector) = 0;
    // The About dialog.
    virtual void openAbout(QWidget* owner, Modality modality) = 0;
    // The add-prefix dialog, modal; `closed` runs when it has been closed.
    virtual void openAddPrefix(QWidget* owner, std::function<void()> closed) = 0;
    // The map selector, modal; OK sets the current map. `closed` runs when it has been closed.
    virtual void openMapSelector(QWidget* owner, std::function<void()> closed) = 0;
};
