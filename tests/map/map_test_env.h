#pragma once

#include "map/map_markers.h"
#include "map/map_window.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QPointer>

// A fresh program folder and recording services for one test; owns the map window it opens.
struct MapTestEnv : TestContext {
    QPointer<MapWindow> window;

    ~MapTestEnv() { delete window.data(); }

    MapWindow* open()
    {
        delete window.data();
        window = new MapWindow(context);
        return window;
    }
    // Closes the window the normal way (it deletes itself).
    void close()
    {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
