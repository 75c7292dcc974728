#include "common/window_placement.h"

#include "common/twips.h"

#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

void WindowPlacement::restore() const
{
    if (m_top > 0 && m_left > 0)
        m_window->move(m_left / TwipsPerPixel, m_top / TwipsPerPixel);
    else
        centreOnScreen(m_window);
}

void WindowPlacement::returnToStored() const
{
    if (m_top > 0)
        m_window->move(m_window->x(), m_top / TwipsPerPixel);
    if (m_left > 0)
        m_window->move(m_left / TwipsPerPixel, m_window->y());
}

void WindowPlacement::save() const
{
    if (m_window->y() > 0)
        m_top = m_window->y() * TwipsPerPixel;
    if (m_window->x() > 0)
        m_left = m_window->x() * TwipsPerPixel;
}
