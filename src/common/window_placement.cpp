#include "common/window_placement.h"

#include "common/screen_fit.h"
#include "common/twips.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

// The main windows placed so far; a second one without a place of its own is cascaded from them.
QList<QPointer<QWidget>>& placedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// The step of a cascade: the height of a title bar, so the window behind keeps its title in view.
int cascadeStep(const QWidget* window)
{
    const int titleBar = window->frameGeometry().height() - window->geometry().height();
    return std::max(titleBar, scaled(30));
}

// The visible main window the new one would stand over, if any: the one shown last.
const QWidget* windowToCascadeFrom(const QWidget* window)
{
    const QWidget* found = nullptr;
    for (const QPointer<QWidget>& other : placedWindows())
        if (other && other != window && other->isVisible() && !other->isMinimized())
            found = other;
    return found;
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window, std::int32_t& leftTwips, std::int32_t& topTwips)
    : m_window(window), m_left(leftTwips), m_top(topTwips)
{
    placedWindows().removeIf([](const QPointer<QWidget>& placed) { return !placed; });
    placedWindows().append(window);
}

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen()) {
        // In the middle of the screen, but with its title bar and borders (as the desktop will frame
        // it, before it has) inside the screen where they fit.
        const QRect area = screen->availableGeometry();
        const QSize outer = window->size() + (area.size() - roomOnScreen(window));
        QPoint place = area.center() - QPoint(window->width() / 2, window->height() / 2);
        place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - outer.width())));
        place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - outer.height())));
        window->move(place);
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
    const QWidget* other = windowToCascadeFrom(m_window);
    if (!other) {
        centreOnScreen(m_window);
        return;
    }
    // Cascade: one title bar below and to the right of the other main window, inside the screen.
    const int step = cascadeStep(other);
    QPoint place = other->pos() + QPoint(step, step);
    if (const QScreen* screen = other->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - m_window->frameGeometry().width())));
        place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - m_window->frameGeometry().height())));
        // A screen too small to step inside: the window goes to the other side of the other one.
        if (place == other->pos())
            place = other->pos() - QPoint(step, step);
    }
    m_window->move(place);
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
    // A Wayland compositor places the windows itself and never tells a program where: the place
    // the toolkit reports there is only the one asked for (or none), and the place stored from an
    // X11 session stays as it was.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // A window that stands on no screen leaves the stored place as it was.
    if (!onSomeScreen(m_window->frameGeometry()))
        return;
    if (m_window->y() > 0)
        m_top = m_window->y() * TwipsPerPixel;
    if (m_window->x() > 0)
        m_left = m_window->x() * TwipsPerPixel;
}
