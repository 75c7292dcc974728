/*
 * Sets the application-wide identity, window icon and font fallbacks, which the windows then pick
 * up without setting them one by one.
 */
#include "program_setup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setOrganizationName(QStringLiteral("Kestrava"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));
    // The desktop entry's name, so the desktop finds the menu entry and icon of our windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrava.Kestrava"));
    QApplication::setWindowIcon(ApplicationIcon());
    // Substitutes count only where the named family is not installed, and are tried in the order
    // given.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QIcon ApplicationIcon()
{
    QIcon icon;
    // arg fills both %1 places, so 16 gives the 16x16 folder; QIcon then picks the file that best
    // suits the size asked for.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.kestrava.Kestrava.png").arg(size), QSize(size, size));
    return icon;
}
