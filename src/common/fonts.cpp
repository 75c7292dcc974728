/*
 * Sets up the program's fonts by family name; the substitutes apply where a requested family is
 * not installed, so they should be registered before text is shown.
 */
#include "common/fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont dialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

QFont fixedPitchFont(double points)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(points);
    // Steers Qt towards a typewriter face if no named family is available.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
