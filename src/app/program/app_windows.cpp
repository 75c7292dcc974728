/*
 * Creates the main windows at first request and hands out the same ones while they live; the map
 * selector is made anew for each request and deletes itself on closing.
 */
#include "app_windows.h"

#include "map/map_selector.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"

void AppWindows::openFinder()
{
    // The QPointer turns null when the window is deleted, so the next call builds a new one.
    if (!m_finder)
        m_finder = new Form1(m_context);
    m_finder->show();
    m_finder->raise();
    m_finder->activateWindow();
}

LocatorMapLink* AppWindows::openMap()
{
    if (!m_map)
        m_map = new Form4(m_context);
    // Unlike the finder, the map is not shown here.
    return m_map;
}

Form1* AppWindows::finder() const { return m_finder; }
Form4* AppWindows::map() const { return m_map; }

void AppWindows::openMapSelector(QWidget* owner, std::function<void()> closed)
{
    // Modal without a nested event loop: whoever asked goes on when the selector has closed.
    auto* selector = new Form5(m_context, owner);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(selector, &QDialog::finished, selector, [closed = std::move(closed)] {
        if (closed)
            closed();
    });
    selector->open();
}
