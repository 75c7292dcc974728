/*
 * Renders each label once, halo and letters, into a transparent picture, then copies it to the
 * painter. A call first drops text too far above or below the device, then looks its key up in a
 * table shared by all threads, and makes the picture only when the key is new. Pictures are laid
 * out relative to the baseline's start, so one serves every position.
 */
#include "map/halo_text.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <mutex>

namespace halotext {
namespace {

// The halo's pen: its width in logical pixels.
constexpr double HaloWidth = 3;
// Texts kept at most; a map has a few dozen.
constexpr qsizetype MostKept = 512;

struct Sprite {
    QImage picture; // premultiplied, at the device's pixel ratio
    QPoint offset;  // from the baseline to the picture's top-left corner, in device pixels
};

Sprite drawn(const QString& text, const QFont& font, const QColor& halo, const QColor& ink, qreal ratio)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    // The pen straddles the outline, so the halo reaches 1.5 pixels out; the rest of the margin
    // leaves room for antialiasing.
    const QRectF bounds = path.boundingRect().adjusted(-HaloWidth, -HaloWidth, HaloWidth, HaloWidth);
    const QPoint topLeft(static_cast<int>(std::floor(bounds.left() * ratio)),
                         static_cast<int>(std::floor(bounds.top() * ratio)));
    const QPoint bottomRight(static_cast<int>(std::ceil(bounds.right() * ratio)),
                             static_cast<int>(std::ceil(bounds.bottom() * ratio)));
    Sprite sprite;
    sprite.offset = topLeft;
    sprite.picture = QImage(std::max(1, bottomRight.x() - topLeft.x()), std::max(1, bottomRight.y() - topLeft.y()),
                            QImage::Format_ARGB32_Premultiplied);
    sprite.picture.setDevicePixelRatio(ratio);
    sprite.picture.fill(Qt::transparent);
    QPainter painter(&sprite.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-topLeft.x() / ratio, -topLeft.y() / ratio);
    painter.setPen(QPen(halo, HaloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Filled last, so the ink covers the inner half of the halo's stroke.
    painter.drawPath(path);
    return sprite;
}

} // namespace

void draw(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& halo,
          const QColor& ink)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A text above or below the device (a picture drawn in bands) is not looked at further.
    if (font.pixelSize() > 0 && painter.device()) {
        // In device pixels, with the painter's shift for a band included. For a 10-pixel font at
        // ratio 2 the reach is (20 + 3) * 2 = 46.
        const double y = painter.deviceTransform().map(baseline).y();
        const double reach = (2 * font.pixelSize() + HaloWidth) * ratio;
        if (y + reach < 0 || y - reach > painter.device()->height())
            return;
    }
    const QString key = text + QChar(0x1f) + font.key() + QChar(0x1f) + QString::number(halo.rgba()) + QChar(0x1f) +
                        QString::number(ink.rgba()) + QChar(0x1f) + QString::number(ratio);
    static std::mutex lock;
    static QHash<QString, Sprite> kept;
    Sprite sprite;
    {
        // Held while drawing too, so threads that need the same new text make it once.
        const std::lock_guard<std::mutex> hold(lock);
        const auto at = kept.constFind(key);
        if (at != kept.constEnd()) {
            sprite = *at;
        } else {
            // Sprites already copied out stay valid, since QImage shares its pixels by reference
            // count.
            if (kept.size() >= MostKept)
                kept.clear();
            sprite = kept.insert(key, drawn(text, font, halo, ink, ratio)).value();
        }
    }
    // At ratio 1.5 an x of 10.3 gives 15.45, so 15; an offset of -5 puts the corner at device
    // pixel 10.
    const QPoint device(static_cast<int>(std::lround(baseline.x() * ratio)),
                        static_cast<int>(std::lround(baseline.y() * ratio)));
    const QPoint corner = device + sprite.offset;
    painter.drawImage(QPointF(corner.x() / ratio, corner.y() / ratio), sprite.picture);
}

} // namespace halotext
