#pragma once

#include "app/command_line.h"

#include <QObject>

struct AppContext;
class WindowDirectory;

// The invisible start-up form: loads the persisted values, reads the command line and
// opens the first main window. It is never shown.
class StartupForm : public QObject {
    Q_OBJECT
public:
    StartupForm(AppContext& context, WindowDirectory& windows, QObject* parent = nullptr);

    // The start-up routine, with the argument text A.
    StartupDecision start(const QString& argumentText);
    bool isClosed() const { return m_closed; }
    void close() { m_closed = true; }

private:
    AppContext& m_context;
    WindowDirectory& m_windows;
    bool m_closed = false;
};
