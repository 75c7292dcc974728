#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class RotatorConnection;
class SettingsStore;

// The rotator's commands for one window: turn the antenna to the short and the long path of a
// bearing the window gives, Stop, Park, and "Rotator…" (the dialog). The turn, Stop and Park entries
// are shown only while a rotator is set up; "Rotator…" always. Without a connection (a window made
// by a test without one) every entry stays hidden.
class RotatorActions : public QObject {
    Q_OBJECT
public:
    // The short-path bearing to turn to just now; nullopt when there is none.
    using BearingSource = std::function<std::optional<double>()>;

    RotatorActions(RotatorConnection* connection, SettingsStore* store, QWidget* window, const QString& shortCaption,
                   const QString& longCaption, BearingSource source);

    // The window's keys for the entries: Ctrl+T (short path), Ctrl+Shift+T (long path), Ctrl+Shift+S
    // (Stop), Ctrl+Shift+K (Park), working anywhere in the window.
    void addKeys();
    // A separator and the entries, at the end of `menu`; nothing without a connection.
    void addTo(QMenu* menu);

    QAction* turnShort() const { return m_turnShort; }
    QAction* turnLong() const { return m_turnLong; }
    QAction* stop() const { return m_stop; }
    QAction* park() const { return m_park; }
    QAction* settings() const { return m_settings; }
    RotatorConnection* connection() const { return m_connection; }
    bool isSetUp() const;

    // Shows or hides the entries as the settings say and enables the turns when there is a bearing.
    void refresh();
    // Opens "Rotator…" over the window (the window keeps working meanwhile).
    void openDialog();

private:
    void turn(bool longPath);

    RotatorConnection* m_connection;
    SettingsStore* m_store;
    QWidget* m_window;
    BearingSource m_source;
    QAction* m_separator;
    bool m_inMenu = false; // the entries are in a menu: turns without a bearing are greyed
    QAction* m_turnShort;
    QAction* m_turnLong;
    QAction* m_stop;
    QAction* m_park;
    QAction* m_settings;
};

// The antenna's line for a status line: "Antenna 292°, turning to 112°" (or what went wrong) and
// buttons for the given commands. Hidden while no rotator is set up.
class RotatorStatus : public QObject {
    Q_OBJECT
public:
    // Puts the label and a button for each of `buttons` (captions as the actions' short texts) into
    // `container`'s layout, which this fills; the container is shown only while a rotator is set up.
    RotatorStatus(RotatorConnection* connection, QWidget* container, const QList<QAction*>& buttons);

    QLabel* label() const { return m_label; }
    void refresh();

private:
    RotatorConnection* m_connection;
    QWidget* m_container;
    QLabel* m_label;
};
