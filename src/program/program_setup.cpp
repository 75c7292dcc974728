#include "program/program_setup.h"

#include "app/program_version.h"
#include "common/fonts.h"

#include <QApplication>

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setOrganizationName(QStringLiteral("Kestrava"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersionText));
    InstallFontSubstitutes();
}
