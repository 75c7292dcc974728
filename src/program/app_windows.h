#pragma once

#include "app/window_directory.h"
#include "program/program_activation.h"

#include <QPointer>

#include <memory>

struct AppContext;
class PrefixFinderWindow;
class MapWindow;
class Notebook;
class AboutDialog;
class QWidget;
class WsjtxFollower;
namespace wsjtx {
class HeardStationsWindow;
class WsjtxSession;
} // namespace wsjtx

// Opens every window of the program: creates the two main windows on demand and keeps track
// of the open ones, and opens the companion windows for their owners.
class AppWindows : public WindowDirectory {
public:
    explicit AppWindows(AppContext& context);
    ~AppWindows() override;

    void openFinder() override;
    LocatorMapLink* openMap() override;
    void openConverter(QWidget* owner) override;
    void openNotebook(QWidget* owner, Modality modality) override;
    void openManual(QWidget* owner, int selector) override;
    void openAbout(QWidget* owner, Modality modality) override;
    void openAddPrefix(QWidget* owner, std::function<void()> closed) override;
    void openMapSelector(QWidget* owner, std::function<void()> closed) override;
    void openWsjtxSettings(QWidget* owner) override;
    void openHeardStations(QWidget* owner) override;

    // Shows one of the program's own windows (a companion) for its owner: it deletes itself when
    // closed; a modal one blocks the program's other windows while it is open. `closed` runs after it
    // has been closed. Coming back from it activates the owner.
    void showCompanion(QWidget* window, Modality modality, std::function<void()> closed = {});
    // Shows an open window again and brings it forward; false when there is none.
    static bool bringForward(QWidget* window);

    PrefixFinderWindow* finder() const;
    // What the program hears from WSJT-X and JTDX.
    wsjtx::WsjtxSession& wsjtxSession();
    MapWindow* map() const;
    // Runs each main window's Activate when it becomes the program's active window.
    ProgramActivation& activation() { return m_activation; }

private:
    AppContext& m_context;
    ProgramActivation m_activation;
    QPointer<PrefixFinderWindow> m_finder;
    QPointer<MapWindow> m_map;
    QPointer<Notebook> m_notebook;
    QPointer<AboutDialog> m_about;
    // WSJT-X and JTDX: what the program hears from them, followed in its windows.
    std::unique_ptr<WsjtxFollower> m_wsjtx;
    QPointer<wsjtx::HeardStationsWindow> m_heard;
};
