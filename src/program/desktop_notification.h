#pragma once

#include <QDBusConnection>
#include <QString>

// A desktop notification through the desktop's notification server (org.freedesktop.Notifications on
// the session bus), as GNOME, KDE and the other desktops show them.
namespace notification {

inline constexpr const char* Service = "org.freedesktop.Notifications";
inline constexpr const char* Path = "/org/freedesktop/Notifications";
inline constexpr const char* Interface = "org.freedesktop.Notifications";
// How long a caller waits for the server to take the notification.
inline constexpr int ReplyWaitMs = 3000;

// Shows `summary` and `body` from `application`; false with `error` saying why when no server took it.
bool notify(const QDBusConnection& bus, const QString& application, const QString& summary, const QString& body,
            QString* error);

} // namespace notification
