#include "program/activation_token.h"

#include "program/app_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
constexpr QLatin1StringView TokenArgument("--activation-token=");
// How long a window has to become the active one before it is taken as refused.
constexpr int ActivationWaitMs = 1500;
// How long the urgency mark stays at most (0: until the window is activated).
constexpr int AlertMs = 0;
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
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

void activate(QWidget* window)
{
    if (window)
        AppWindows::bringForward(window);
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (!window)
        return;
    QTimer::singleShot(ActivationWaitMs, window, [target = QPointer<QWidget>(window)] {
        if (target && target->isVisible() && !target->isActiveWindow())
            QApplication::alert(target, AlertMs);
    });
}

} // namespace activation
