#include "program/activation_token.h"

#include "program/app_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <utility>

#if KESTRAVA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {
constexpr QLatin1StringView TokenArgument("--activation-token=");
// How long a window has to become the active one before it is taken as refused.
constexpr int ActivationWaitMs = 1500;
// How long the urgency mark stays at most (0: until the window is activated).
constexpr int AlertMs = 0;
// The startup-notification id of the handed start on X11, until its window is activated.
QString& pendingStartupId()
{
    static QString id;
    return id;
}

#if KESTRAVA_HAVE_XCB
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

// Tells the desktop that the start with the startup-notification id `id` is done, so that the
// launcher's busy cursor ends: a "remove" message to the root window, in pieces of 20 bytes.
void completeStartup(const QString& id, QWidget* window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || id.isEmpty())
        return;
    QByteArray value = id.toUtf8();
    value.replace('\\', "\\\\").replace('"', "\\\"");
    QByteArray message = "remove: ID=\"" + value + "\"";
    message.append('\0');
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (begin == XCB_NONE || more == XCB_NONE || !screen)
        return;
    constexpr qsizetype Piece = 20;
    for (qsizetype at = 0; at < message.size(); at += Piece) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = xcb_window_t(window->winId());
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + at, size_t(std::min(Piece, message.size() - at)));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}
#endif

} // namespace

namespace activation {

QString givenToken()
{
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : wayland;
}

QStringList withToken(const QStringList& arguments, const QString& token)
{
    if (token.isEmpty())
        return arguments;
    QStringList handed = arguments;
    handed.prepend(TokenArgument + token);
    return handed;
}

QString takeToken(QStringList& arguments)
{
    if (arguments.isEmpty() || !arguments.first().startsWith(TokenArgument))
        return {};
    return arguments.takeFirst().mid(TokenArgument.size());
}

void offerToken(const QString& token)
{
    const QString platform = QGuiApplication::platformName();
    if (!token.isEmpty() && platform.startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    else if (platform == QLatin1String("xcb"))
        pendingStartupId() = token;
}

void activate(QWidget* window)
{
    if (window)
        AppWindows::bringForward(window);
    qunsetenv("XDG_ACTIVATION_TOKEN");
    const QString startupId = std::exchange(pendingStartupId(), QString());
    if (!window)
        return;
#if KESTRAVA_HAVE_XCB
    completeStartup(startupId, window);
#else
    (void)startupId;
#endif
    QTimer::singleShot(ActivationWaitMs, window, [target = QPointer<QWidget>(window)] {
        if (target && target->isVisible() && !target->isActiveWindow())
            QApplication::alert(target, AlertMs);
    });
}

} // namespace activation
