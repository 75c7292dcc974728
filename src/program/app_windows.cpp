#include "program/app_windows.h"

#include "app/app_context.h"
#include "map/map_selector.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"

#include <QWidget>

void AppWindows::openFinder()
{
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
    return m_map;
}

void AppWindows::showCompanion(QWidget* window, Modality modality, std::function<void()> closed)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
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

void AppWindows::openMapSelector(QWidget* owner, std::function<void()> closed)
{
    // Modal for its owner without a nested event loop: Select User Maps goes on in `closed`.
    auto* selector = new Form5(m_context, owner);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    if (closed)
        QObject::connect(selector, &QDialog::finished, selector, [closed = std::move(closed)] { closed(); });
    selector->open();
}

Form1* AppWindows::finder() const { return m_finder; }
Form4* AppWindows::map() const { return m_map; }
