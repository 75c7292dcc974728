#pragma once

#include "app/app_context.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "map/map_window.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder and recording services for one test; owns the map window it opens.
struct MapTestEnv {
    QTemporaryDir dir;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    QPointer<Form4> window;
    int splashClosed = 0;

    MapTestEnv()
    {
        context.folder = ProgramFolder(dir.path());
        context.store = &store;
        context.prompts = &prompts;
        context.shell = &shell;
        context.closeSplash = [this] { ++splashClosed; };
    }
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
