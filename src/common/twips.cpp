#include "common/twips.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// Character width as dialog units measure it: the mean advance of the 52 Latin letters.
double averageCharacterWidth(const QFontMetricsF& metrics)
{
    static const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(Letters) / double(Letters.size());
}

struct FontSize {
    double width = 0;
    double height = 0;
};

FontSize measure(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {averageCharacterWidth(metrics), metrics.height()};
}

// The reference the factor measures against. The forms were made for "MS Sans Serif" 8.25 points;
// they also hold whole at the font the toolkit gives a program when the desktop names none,
// "Sans Serif" 9 points (the font of a start without desktop settings and of the tests). Each
// measure of the reference is the larger of the two, so an interface font no larger than both
// keeps the forms' exact sizes (a factor of exactly 1), and a larger one grows them.
FontSize reference()
{
    QFont forms(QStringLiteral("MS Sans Serif"));
    forms.setPointSizeF(8.25);
    QFont plain(QStringLiteral("Sans Serif"));
    plain.setPointSizeF(9);
    const FontSize a = measure(forms);
    const FontSize b = measure(plain);
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

} // namespace

double layoutScaleFor(const QFont& font)
{
    static const FontSize Reference = reference();
    const FontSize size = measure(font);
    if (Reference.width <= 0 || Reference.height <= 0)
        return 1.0;
    return std::max({1.0, size.width / Reference.width, size.height / Reference.height});
}

double layoutScale()
{
    // The windows ask for it for every control they place: measured again only when the font changed.
    static QString measured;
    static double scale = 0;
    const QFont font = QGuiApplication::font();
    if (scale == 0 || font.key() != measured) {
        measured = font.key();
        scale = layoutScaleFor(font);
    }
    return scale;
}

// Grown lengths are rounded up: the fonts' whole-pixel line heights and advances grow in steps,
// and a control must not come out a pixel short of its caption.
int px(int twips)
{
    const double scale = layoutScale();
    if (scale == 1.0)
        return twips / TwipsPerPixel;
    return int(std::ceil(twips * scale / TwipsPerPixel));
}

int scaled(int pixels)
{
    const double scale = layoutScale();
    if (scale == 1.0)
        return pixels;
    return int(std::ceil(pixels * scale));
}

double scaledPoints(double points) { return points * layoutScale(); }

// Above a factor of 1 a place's corner is rounded down and its size up: a control never comes out
// short of its caption, and one that ends where the control it stands in ends never reaches past it.
QRect twipsRect(int left, int top, int width, int height)
{
    const double scale = layoutScale();
    if (scale == 1.0)
        return {px(left), px(top), px(width), px(height)};
    auto down = [scale](int twips) { return int(std::floor(twips * scale / TwipsPerPixel)); };
    return {down(left), down(top), px(width), px(height)};
}

QRect scaledRect(int left, int top, int width, int height)
{
    const double scale = layoutScale();
    if (scale == 1.0)
        return {left, top, width, height};
    auto down = [scale](int pixels) { return int(std::floor(pixels * scale)); };
    return {down(left), down(top), scaled(width), scaled(height)};
}
