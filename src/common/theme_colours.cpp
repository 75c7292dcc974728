#include "common/theme_colours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace themecolours {

namespace {
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background)
{
    if (contrastRatio(wanted, background) >= MinimumContrast)
        return wanted;
    // Toward white on a dark background, toward black on a light one, keeping the hue: the first
    // step that reads is taken, so the colour stays as near to the wanted one as it can.
    const bool darkBackground = relativeLuminance(background) < 0.18;
    const QColor hsl = wanted.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    for (int step = 0; step < 100; ++step) {
        lightness = std::clamp(lightness + (darkBackground ? 0.01F : -0.01F), 0.0F, 1.0F);
        const QColor candidate = QColor::fromHslF(hue, saturation, lightness).toRgb();
        if (contrastRatio(candidate, background) >= MinimumContrast)
            return candidate;
    }
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

void setBoxColours(QWidget* box, const QColor& background, const QColor& text)
{
    QPalette palette = box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        if (group != QPalette::Disabled)
            palette.setColor(group, QPalette::Text, text);
    }
    box->setPalette(palette);
}

void setTextColour(QWidget* widget, const QColor& wanted)
{
    QPalette palette = widget->palette();
    // Each text role against the background it is drawn on: a label's on the window, a box's on its
    // base, a button's caption on the button.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, readableOn(wanted, palette.color(group, QPalette::Window)));
        palette.setColor(group, QPalette::Text, readableOn(wanted, palette.color(group, QPalette::Base)));
        palette.setColor(group, QPalette::ButtonText, readableOn(wanted, palette.color(group, QPalette::Button)));
    }
    widget->setPalette(palette);
}

QColor threeDLight() { return QApplication::style()->standardPalette().color(QPalette::Active, QPalette::Light); }

} // namespace themecolours
