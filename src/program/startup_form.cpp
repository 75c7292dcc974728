/*
 * Loads the stored values, lets the argument text and the stored choice pick the map or the
 * finder, opens that window and returns the decision.
 */
#include "program/startup_form.h"

#include "app/app_context.h"
#include "app/window_directory.h"
#include "program/closing_signals.h"

#include <QCoreApplication>

StartupForm::StartupForm(AppContext& context, WindowDirectory& windows, QObject* parent)
    : QObject(parent), m_context(context), m_windows(windows)
{
    setObjectName(QStringLiteral("frmSplash"));
}

StartupDecision StartupForm::start(const QString& argumentText)
{
    const closingsignals::Hold opening;
    m_context.loadValues();
    QCoreApplication::processEvents();
    StartupDecision decision = decideStartup(argumentText, m_context.values.StartupChoice);
    // Stored before either window opens, so the opening can already read it from the context.
    m_context.values.StartupArgument = decision.startupArgument;
    if (decision.window == FirstWindow::Map)
        m_windows.openMap();
    else
        m_windows.openFinder();
    QCoreApplication::processEvents();
    return decision;
}
