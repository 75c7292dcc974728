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
};

// Opens the program's main windows, creating each one when it does not exist yet.
class WindowDirectory {
public:
    virtual ~WindowDirectory() = default;
    // Creates the prefix finder if needed (it shows itself while it is created) and raises it.
    virtual void openFinder() = 0;
    // Creates the map window if needed (it shows itself while it is created); never null.
    virtual LocatorMapLink* openMap() = 0;

    enum class Modality { Modal, Modeless };
    virtual void openConverter(QWidget*) {}
    virtual void openNotebook(QWidget*, Modality) {}
    virtual void openManual(QWidget*, int) {}
    virtual void openAbout(QWidget*, Modality) {}
    virtual void openMapSelector(QWidget*, std::function<void()>) {}
};
