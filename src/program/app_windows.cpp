#include "program/app_windows.h"

#include "app/app_context.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"

#include <QWidget>

namespace {
void bringForward(QWidget* window)
{
    // A minimised window comes back as it was before.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void AppWindows::openFinder()
{
    if (m_finder) {
        bringForward(m_finder);
        return;
    }
    // Loading shows the window; it is then the program's active window.
    m_finder = new Form1(m_context);
    m_activation.addMainWindow(m_finder, [window = m_finder] {
        if (window)
            window->Activate();
    });
    if (m_finder && m_finder->isVisible())
        bringForward(m_finder);
}

LocatorMapLink* AppWindows::openMap()
{
    if (!m_map) {
        m_map = new Form4(m_context);
        m_activation.addMainWindow(m_map, [window = m_map] {
            if (window)
                window->Activate();
        });
    }
    return m_map;
}

void AppWindows::showCompanion(QWidget* window, Modality modality, std::function<void()> closed)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_activation.addDialog(window);
    window->setWindowModality(modality == Modality::Modal ? Qt::ApplicationModal : Qt::NonModal);
    if (closed)
        QObject::connect(window, &QObject::destroyed, [closed = std::move(closed)] { closed(); });
    window->show();
    window->raise();
    window->activateWindow();
}

void AppWindows::openConverter(QWidget*) {}

void AppWindows::openNotebook(QWidget*, Modality) {}

void AppWindows::openManual(QWidget*, int selector) { m_context.values.ManualSelector = std::int16_t(selector); }

void AppWindows::openAbout(QWidget*, Modality) {}

void AppWindows::openAddPrefix(QWidget*, std::function<void()>) {}

void AppWindows::openMapSelector(QWidget*, std::function<void()>) {}

Form1* AppWindows::finder() const { return m_finder; }
Form4* AppWindows::map() const { return m_map; }
