#include "map/map_markers.h"

#include "map/map_surface.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {
// A 7 x 7 cross-hair: `outer` on the ends of the arms, `inner` next to the centre, the centre transparent.
QPixmap markerPicture(const QColor& outer, const QColor& inner)
{
    QImage image(MapMarkers::MarkerPixels, MapMarkers::MarkerPixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int c = MapMarkers::MarkerPixels / 2;
    for (int d = 1; d <= c; ++d) {
        const QColor& colour = d == 1 ? inner : outer;
        image.setPixelColor(c - d, c, colour);
        image.setPixelColor(c + d, c, colour);
        image.setPixelColor(c, c - d, colour);
        image.setPixelColor(c, c + d, colour);
    }
    return QPixmap::fromImage(image);
}
} // namespace

MapMarkers::MapMarkers(MapSurface* surface) : QObject(surface), m_surface(surface)
{
    const std::array<QPixmap, 4> pictures{
        markerPicture(QColor(148, 0, 211), Qt::white), markerPicture(QColor(128, 128, 0), Qt::white),
        markerPicture(QColor(144, 238, 144), Qt::black), markerPicture(QColor(144, 238, 144), Qt::black)};
    for (std::size_t i = 0; i < imgLocator.size(); ++i) {
        auto* marker = new QLabel(surface);
        marker->setObjectName(QStringLiteral("imgLocator%1").arg(i));
        marker->setPixmap(pictures[i]);
        marker->setFixedSize(MarkerPixels, MarkerPixels);
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->hide();
        imgLocator[i] = marker;
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    for (QTimer* timer : {Timer1, Timer2})
        timer->setInterval(BlinkIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &MapMarkers::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &MapMarkers::Timer2_Timer);
}

void MapMarkers::mark(int marker, QPointF framePosition)
{
    QLabel* image = imgLocator[std::size_t(marker)];
    QLabel* overlay = imgLocator[std::size_t(marker) + 2];
    m_surface->centreOn(image, framePosition);
    image->show();
    overlay->move(image->pos());
    overlay->raise();
    QTimer* timer = marker == 0 ? Timer1 : Timer2;
    if (!timer->isActive())
        timer->start();
}

void MapMarkers::hideAll()
{
    for (QLabel* image : imgLocator)
        image->hide();
}

void MapMarkers::Timer1_Timer() { blink(Timer1, imgLocator[2], Blink1); }

void MapMarkers::Timer2_Timer() { blink(Timer2, imgLocator[3], Blink2); }

void MapMarkers::blink(QTimer* timer, QLabel* overlay, Blink& state)
{
    state.BlinkTicks += 1;
    state.BlinkShown = !state.BlinkShown;
    overlay->setVisible(state.BlinkShown);
    if (state.BlinkTicks >= BlinkTickCount) {
        overlay->hide();
        state.BlinkTicks = 0;
        state.BlinkShown = false;
        timer->stop();
    }
}
