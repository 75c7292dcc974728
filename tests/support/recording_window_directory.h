#pragma once

#include "app/window_directory.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

struct AppContext;

// The map window as a test sees the prefix finder reach it: what it was asked to do.
class RecordingMapLink : public LocatorMapLink {
public:
    void showMapWindow() override { calls << QStringLiteral("show"); }
    void calculateHome(const QString& locator) override { calls << QStringLiteral("calculate ") + locator; }
    void calculateTarget(const QString& locator) override { calls << QStringLiteral("target ") + locator; }
    void takeDefaultHome(const QString& locator) override { calls << QStringLiteral("home ") + locator; }
    QStringList calls;
};

// Records every window a window asks for instead of opening it, so window tests never block
// in a dialog. A request names the window ("finder", "map", "converter", "notebook", "manual",
// "about", "addPrefix", "mapSelector"), its owner, its modality and the manual selector; the
// start-up argument at that moment is kept too (the first window consumes it).
class RecordingWindowDirectory : public WindowDirectory {
public:
    struct Request {
        QString window;
        QPointer<QWidget> owner;
        Modality modality = Modality::Modal;
        int selector = 0;
        QString startupArgument;
    };

    explicit RecordingWindowDirectory(const AppContext* context = nullptr) : m_context(context) {}
    void setContext(const AppContext* context) { m_context = context; }

    void openFinder() override;
    LocatorMapLink* openMap() override;
    void openConverter(QWidget* owner) override;
    void openNotebook(QWidget* owner, Modality modality) override;
    void openManual(QWidget* owner, int selector) override;
    void openAbout(QWidget* owner, Modality modality) override;
    void openAddPrefix(QWidget* owner, std::function<void()> closed) override;
    void openMapSelector(QWidget* owner, std::function<void()> closed) override;

    // The windows asked for, in order.
    QStringList names() const;
    // Runs the `closed` callback of the last dialog that has one, as its closing would.
    void closeLast();

    QList<Request> requests;
    RecordingMapLink map;

private:
    void record(const QString& window, QWidget* owner, Modality modality, int selector = 0);

    const AppContext* m_context = nullptr;
    std::function<void()> m_closed;
};
