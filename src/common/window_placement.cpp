#include "common/window_placement.h"

#include "common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Whether any part of `area` lies on one of the screens present. (With no screen known at all,
// nothing can be said against it.)
bool onSomeScreen(const QRect& area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return true;
    for (const QScreen* screen : screens) {
        if (screen->geometry().intersects(area))
            return true;
    }
    return false;
}

// A stored coordinate in pixels; twips are never negative here (0 or less means none stored).
int pixels(std::int32_t twips) { return int(twips / TwipsPerPixel); }

} // namespace

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

void WindowPlacement::restore() const
{
    if (m_top > 0 && m_left > 0) {
        const QPoint stored(pixels(m_left), pixels(m_top));
        // A place on no screen present (a screen since taken away, a damaged value) would hide the window.
        if (onSomeScreen(QRect(stored, m_window->frameGeometry().size()))) {
            m_window->move(stored);
            return;
        }
    }
    centreOnScreen(m_window);
}

void WindowPlacement::returnToStored() const
{
    QPoint place = m_window->pos();
    if (m_top > 0)
        place.setY(pixels(m_top));
    if (m_left > 0)
        place.setX(pixels(m_left));
    if (place != m_window->pos() && onSomeScreen(QRect(place, m_window->frameGeometry().size())))
        m_window->move(place);
}

void WindowPlacement::save() const
{
    // A window that stands on no screen leaves the stored place as it was.
    if (!onSomeScreen(m_window->frameGeometry()))
        return;
    if (m_window->y() > 0)
        m_top = m_window->y() * TwipsPerPixel;
    if (m_window->x() > 0)
        m_left = m_window->x() * TwipsPerPixel;
}
