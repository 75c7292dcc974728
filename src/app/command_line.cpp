#include "app/command_line.h"
#include "common/text_helpers.h"

QString ArgumentText(const QStringList& arguments) { return arguments.join(u' '); }

StartupDecision DecideStartup(const QString& argumentText, std::int16_t startupChoice)
{
    StartupDecision decision;
    const QString& a = argumentText;
    if (a.isEmpty()) {
        decision.window = startupChoice == 1 ? FirstWindow::Map : FirstWindow::Finder;
        return decision;
    }
    if (a.size() <= 8) {
        decision.startupArgument = TrimBlanks(a);
        decision.window = FirstWindow::Finder;
        return decision;
    }
    decision.startupArgument = TrimBlanks(a.mid(7).toUpper());
    const QString switchText = a.left(7).toUpper();
    decision.window = switchText == QLatin1String("/RUNLOC") ? FirstWindow::Map : FirstWindow::Finder;
    return decision;
}
