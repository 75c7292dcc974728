#include "program/handed_start.h"

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/program_options.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "program/program_setup.h"

#include <QApplication>

void takeHandedStart(AppContext& context, AppWindows& windows, const QStringList& arguments)
{
    const ProgramOptions options = parseProgramOptions(arguments);
    if (options.option != ProgramOption::None || isHiddenQuery(options.arguments))
        return;
    const StartupDecision decision = decideStartup(argumentText(options.arguments), context.values.StartupChoice);
    if (decision.window == FirstWindow::Map) {
        const bool wasOpen = windows.map() != nullptr;
        // A new map window takes the locator while it loads; an open one calculates it at once.
        context.values.StartupArgument = wasOpen ? QString() : decision.startupArgument;
        LocatorMapLink* map = windows.openMap();
        if (wasOpen && !decision.startupArgument.isEmpty())
            map->calculateHome(decision.startupArgument);
        AppWindows::bringForward(windows.map());
    } else {
        const bool wasOpen = windows.finder() != nullptr;
        context.values.StartupArgument = decision.startupArgument;
        windows.openFinder();
        // A new prefix finder ran the search while it became active; an open one runs it now.
        if (wasOpen && windows.finder())
            windows.finder()->applyStartupArgument();
    }
    // A dialog that blocks the main windows stays in front of them.
    if (QWidget* modal = QApplication::activeModalWidget())
        AppWindows::bringForward(modal);
}
