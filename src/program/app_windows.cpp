#include "program/app_windows.h"

#include "accessories/about_dialog.h"
#include "accessories/manual_viewer.h"
#include "accessories/notebook.h"
#include "app/app_context.h"
#include "converter/locator_converter.h"
#include "map/map_selector.h"
#include "map/map_window.h"
#include "prefix/add_prefix_dialog.h"
#include "prefix/prefix_finder_window.h"
#include "program/wsjtx_follower.h"
#include "wsjtx/heard_stations_window.h"
#include "wsjtx/wsjtx_settings_dialog.h"

#include <QWidget>

AppWindows::AppWindows(AppContext& context)
    : m_context(context), m_wsjtx(std::make_unique<WsjtxFollower>(context, *this))
{}

AppWindows::~AppWindows() = default;

wsjtx::WsjtxSession& AppWindows::wsjtxSession() { return m_wsjtx->session(); }

void AppWindows::openWsjtxSettings(QWidget* owner)
{
    showCompanion(new wsjtx::WsjtxSettingsDialog(m_wsjtx->session(), owner), Modality::Modal);
}

void AppWindows::openHeardStations(QWidget* owner)
{
    (void)owner; // a window of its own: it stays open when the window that asked for it closes
    if (bringForward(m_heard))
        return;
    m_heard = new wsjtx::HeardStationsWindow(m_wsjtx->session());
    QObject::connect(m_heard, &wsjtx::HeardStationsWindow::stationChosen, m_wsjtx.get(), &WsjtxFollower::showStation);
    showCompanion(m_heard, Modality::Modeless);
}

void AppWindows::openFinder()
{
    if (m_finder) {
        bringForward(m_finder);
        return;
    }
    // Loading shows the window; it is then the program's active window.
    m_finder = new PrefixFinderWindow(m_context);
    m_activation.addMainWindow(m_finder, [window = m_finder] {
        if (window)
            window->activate();
    });
    if (m_finder && m_finder->isVisible())
        bringForward(m_finder);
}

LocatorMapLink* AppWindows::openMap()
{
    if (!m_map) {
        m_map = new MapWindow(m_context);
        m_activation.addMainWindow(m_map, [window = m_map] {
            if (window)
                window->activate();
        });
        m_wsjtx->mapOpened(m_map);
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

bool AppWindows::bringForward(QWidget* window)
{
    if (!window)
        return false;
    // A minimised window comes back as it was before (a maximised map stays maximised).
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void AppWindows::openConverter(QWidget* owner)
{
    showCompanion(new LocatorConverter(m_context, owner), Modality::Modal);
}

void AppWindows::openNotebook(QWidget* owner, Modality modality)
{
    // One notebook: asked for again while it is open (say from the map while the prefix finder's
    // is open), the open one comes forward with the notes typed so far.
    if (bringForward(m_notebook))
        return;
    m_notebook = new Notebook(m_context, owner);
    showCompanion(m_notebook, modality);
}

void AppWindows::openManual(QWidget* owner, int selector)
{
    m_context.values.ManualSelector = std::int16_t(selector);
    showCompanion(new ManualViewer(m_context, owner), Modality::Modal);
}

void AppWindows::openAbout(QWidget* owner, Modality modality)
{
    // The map's About stays open beside the map; asking again brings that one forward.
    if (bringForward(m_about))
        return;
    m_about = new AboutDialog(m_context, owner);
    showCompanion(m_about, modality);
}

void AppWindows::openAddPrefix(QWidget* owner, std::function<void()> closed)
{
    auto* dialog = new AddPrefixDialog(m_context, owner);
    // Only a dialog the user closed hands back to its owner; one that goes with its owner does not.
    if (closed)
        QObject::connect(dialog, &QDialog::finished, dialog, [closed = std::move(closed)] { closed(); });
    showCompanion(dialog, Modality::Modal);
}

void AppWindows::openMapSelector(QWidget* owner, std::function<void()> closed)
{
    // Modal for the whole program like every modal companion, without a nested event loop: Select
    // User Maps goes on in `closed`.
    auto* selector = new MapSelector(m_context, owner);
    if (closed)
        QObject::connect(selector, &QDialog::finished, selector, [closed = std::move(closed)] { closed(); });
    showCompanion(selector, Modality::Modal);
}

PrefixFinderWindow* AppWindows::finder() const { return m_finder; }
MapWindow* AppWindows::map() const { return m_map; }
