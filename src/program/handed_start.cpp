#include "program/handed_start.h"

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/program_options.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/activation_token.h"
#include "program/app_windows.h"
#include "program/closing_signals.h"
#include "program/program_setup.h"

#include <QApplication>

void takeHandedStart(AppContext& context, AppWindows& windows, const QStringList& handed)
{
    const closingsignals::Hold opening;
    QStringList arguments = handed;
    const QString token = activation::takeToken(arguments);
    const ProgramOptions options = parseProgramOptions(arguments);
    if (options.option != ProgramOption::None || isHiddenQuery(options.arguments))
        return;
    activation::offerToken(token);
    QWidget* asked = nullptr;
    const StartupDecision decision = decideStartup(argumentText(options.arguments), context.values.StartupChoice);
    if (decision.window == FirstWindow::Map) {
        const bool wasOpen = windows.map() != nullptr;
        // A new map window takes the locator while it loads; an open one calculates it at once.
        context.values.StartupArgument = wasOpen ? QString() : decision.startupArgument;
        LocatorMapLink* map = windows.openMap();
        if (wasOpen && !decision.startupArgument.isEmpty())
            map->calculateHome(decision.startupArgument);
        asked = windows.map();
    } else {
        const bool wasOpen = windows.finder() != nullptr;
        context.values.StartupArgument = decision.startupArgument;
        windows.openFinder();
        // A new prefix finder ran the search while it became active; an open one runs it now.
        if (wasOpen && windows.finder())
            windows.finder()->applyStartupArgument();
        asked = windows.finder();
    }
    // A dialog that blocks the main windows stays in front of them: it is the one activated then.
    if (QWidget* modal = QApplication::activeModalWidget())
        asked = modal;
    activation::activate(asked);
}
