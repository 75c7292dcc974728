/*
 * Sends one Notify call over D-Bus and turns the server's reply into true or false, with the
 * reason in `error` unless that is null.
 */
#include "program/desktop_notification.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace notification {

bool notify(const QDBusConnection& bus, const QString& application, const QString& summary, const QString& body,
            QString* error)
{
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no session bus: %1").arg(bus.lastError().message());
        return false;
    }
    // D-Bus matches arguments by type and order, so the integer casts must stay; a replaces_id of
    // 0 asks for a new notification.
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                       QString::fromLatin1(Interface), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's own)
    call << application << quint32(0) << QStringLiteral("org.kestrava.Kestrava") << summary << body << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.kestrava.Kestrava")}} << qint32(-1);
    // Blocks the caller for up to 3000 ms; a timeout, an error or a reply of another type all make
    // it invalid.
    const QDBusReply<quint32> reply = bus.call(call, QDBus::Block, ReplyWaitMs);
    if (!reply.isValid()) {
        if (error)
            *error = reply.error().message();
        return false;
    }
    return true;
}

} // namespace notification
