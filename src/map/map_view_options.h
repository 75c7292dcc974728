#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class SettingsStore;

// The map window's three view options: "Greyline", "Great-circle path" and "Azimuthal map (centred on
// home)". Each is a checkable entry at the end of the map's pop-up menu and a keyboard shortcut of the
// window (Ctrl+G, Ctrl+P, Ctrl+M); all are off at first and kept between runs in the program's own
// settings file (the store's application "Kestrava", section "Map view"), not in the map settings file.
class MapViewOptions : public QObject {
    Q_OBJECT
public:
    enum class Option { Greyline, GreatCirclePath, Azimuthal };

    static constexpr const char* Application = "Kestrava";
    static constexpr const char* Section = "Map view";

    // Reads the options from the store; the shortcuts work anywhere in `window`.
    MapViewOptions(SettingsStore* store, QWidget* window);

    // A separator and the three entries, at the end of the menu.
    void addTo(QMenu* menu) const;

    bool isOn(Option option) const;
    // Switches an option as its entry does: stored at once, then changed() is sent.
    void set(Option option, bool on);
    QAction* action(Option option) const;

signals:
    void changed(MapViewOptions::Option option, bool on);

private:
    static QString keyOf(Option option);

    SettingsStore* m_store;
    QAction* m_greyline;
    QAction* m_greatCirclePath;
    QAction* m_azimuthal;
};
