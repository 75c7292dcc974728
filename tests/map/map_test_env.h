#pragma once

#include "map/map_window.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QPointer>

// A fresh program folder and recording services for one test; owns the map window it opens.
struct MapTestEnv : TestContext {
    QPointer<Form4> window;

    ~MapTestEnv() { delete window.data(); }

    Form4* open()
    {
        delete window.data();
        window = new Form4(context);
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
