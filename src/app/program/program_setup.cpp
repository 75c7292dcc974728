#include "program_setup.h"

#include <QApplication>
#include <QFont>

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setOrganizationName(QStringLiteral("Kestrava"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}
