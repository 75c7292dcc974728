/*
 * Centres one window over another's top-level window, then clamps the corner to the screen's
 * usable area.
 */
#include "dialog_placement.h"

#include "common/window_placement.h"

#include <QScreen>
#include <QWidget>

void centreOnOwner(QWidget* window, QWidget* owner)
{
    if (!owner) {
        centreOnScreen(window);
        return;
    }
    const QWidget* top = owner->window();
    const QRect frame = top->frameGeometry();
    QPoint corner = frame.center() - QPoint(window->width() / 2, window->height() / 2);
    if (const QScreen* screen = top->screen()) {
        const QRect area = screen->availableGeometry();
        // For an area from 0 to 1919 and a 600 wide window, x stays within 0 to 1319. The inner
        // max keeps clamp's bounds in order when the window is wider than the area.
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - window->width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - window->height())));
    }
    window->move(corner);
}
