#pragma once

#include <QObject>
#include <QString>

#include <optional>

class PrefixFinderWindow;
class QMenu;
class RotatorActions;
class RotatorConnection;
class SettingsStore;

// The antenna rotator on the prefix finder: the entity line's right-button menu turns the antenna to
// the short or the long path of the entity it shows (from the map's default home), with Stop, Park and
// "Rotator…", and the window's keys do the same (Ctrl+T, Ctrl+Shift+T, Ctrl+Shift+S, Ctrl+Shift+K).
// The menu's first line tells where the antenna is (or what went wrong), and a fault of a command given
// here is shown at the entity line. Without a rotator connection nothing of it exists.
class FinderRotator : public QObject {
    Q_OBJECT
public:
    FinderRotator(PrefixFinderWindow& window, RotatorConnection* connection, SettingsStore* store);

    RotatorActions* actions() const { return m_actions; }
    // The entity line's menu as it would open now (for the tests); the caller owns it.
    QMenu* makeMenu() const;

private:
    void showMenu(const QPoint& position);
    void showFault(const QString& message);

    PrefixFinderWindow& m_window;
    RotatorConnection* m_connection;
    RotatorActions* m_actions = nullptr;
};
