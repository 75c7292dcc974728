/*
 * Lays small cross-hair labels over the map surface and makes them blink after a place is marked.
 * Marking stores the frame position, places the label through the surface and starts a timer,
 * whose ticks show and hide a second label on top. The stored positions let the labels be placed
 * again whenever the surface reports a changed view. Label i and its overlay i + 2 belong together
 * throughout.
 */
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
    // A new QImage has undefined pixels, so it is cleared first; the centre and the corners are
    // never painted and stay transparent.
    image.fill(Qt::transparent);
    const int c = MapMarkers::MarkerPixels / 2;
    // With 7 pixels c is 3: d = 1 paints the four inner pixels, d = 2 and 3 the outer ones, ending
    // exactly on the picture's edge.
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
    // The order is that of `images`: home, target, then their two overlays, which look alike.
    const std::array<QPixmap, 4> pictures{
        markerPicture(QColor(148, 0, 211), Qt::white), markerPicture(QColor(128, 128, 0), Qt::white),
        markerPicture(QColor(144, 238, 144), Qt::black), markerPicture(QColor(144, 238, 144), Qt::black)};
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto* marker = new QLabel(surface);
        marker->setObjectName(QStringLiteral("imgLocator%1").arg(i));
        marker->setPixmap(pictures[i]);
        marker->setFixedSize(MarkerPixels, MarkerPixels);
        // Without this the labels would take the mouse events meant for the map below them.
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->hide();
        images[i] = marker;
    }
    homeTimer = new QTimer(this);
    homeTimer->setObjectName(QStringLiteral("Timer1"));
    targetTimer = new QTimer(this);
    targetTimer->setObjectName(QStringLiteral("Timer2"));
    for (QTimer* timer : {homeTimer, targetTimer})
        timer->setInterval(BlinkIntervalMs);
    connect(homeTimer, &QTimer::timeout, this, &MapMarkers::blinkHome);
    connect(targetTimer, &QTimer::timeout, this, &MapMarkers::blinkTarget);
    // Zoomed, moved or resized, the map shows its places elsewhere: the markers follow them.
    connect(surface, &MapSurface::viewChanged, this, [this] {
        // Runs over the two places, not the four labels. Hidden labels are moved as well, so an
        // overlay is in position when its next tick shows it.
        for (std::size_t marker = 0; marker < m_places.size(); ++marker) {
            m_surface->centreOn(images[marker], m_places[marker]);
            images[marker + 2]->move(images[marker]->pos());
        }
    });
}

void MapMarkers::mark(int marker, QPointF framePosition)
{
    QLabel* image = images[std::size_t(marker)];
    QLabel* overlay = images[std::size_t(marker) + 2];
    m_places[std::size_t(marker)] = framePosition;
    m_surface->centreOn(image, framePosition);
    image->show();
    overlay->move(image->pos());
    overlay->raise();
    QTimer* timer = marker == 0 ? homeTimer : targetTimer;
    // A running timer is left alone and its tick count is not reset, so marking again during a
    // blink does not prolong it.
    if (!timer->isActive())
        timer->start();
}

void MapMarkers::hideAll()
{
    for (QLabel* image : images)
        image->hide();
}

void MapMarkers::blinkHome() { blink(homeTimer, images[2], homeBlink); }

void MapMarkers::blinkTarget() { blink(targetTimer, images[3], targetBlink); }

void MapMarkers::blink(QTimer* timer, QLabel* overlay, Blink& state)
{
    // The first tick shows the overlay, the second hides it, and so on; 12 ticks of 300 ms last
    // 3.6 seconds. Count and state are then cleared so that the next blink starts from the
    // beginning.
    state.ticks += 1;
    state.shown = !state.shown;
    overlay->setVisible(state.shown);
    if (state.ticks >= BlinkTickCount) {
        overlay->hide();
        state.ticks = 0;
        state.shown = false;
        timer->stop();
    }
}
