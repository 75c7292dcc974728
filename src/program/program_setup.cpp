#include "program/program_setup.h"

#include "app/program_version.h"
#include "common/fonts.h"

#include <QApplication>
#include <QIcon>

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setOrganizationName(QStringLiteral("Kestrava"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersionText));
    // The desktop entry's name, so the desktop finds the menu entry and icon of our windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrava.Kestrava"));
    QApplication::setWindowIcon(ApplicationIcon());
    InstallFontSubstitutes();
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.kestrava.Kestrava.png").arg(size), QSize(size, size));
    return icon;
}
