#include "app/command_line.h"
#include "common/text_helpers.h"

QString argumentText(const QStringList& arguments) { return arguments.join(u' '); }

StartupDecision decideStartup(const QString& argumentText, std::int16_t startupChoice)
{
    StartupDecision decision;
    const QString& a = argumentText;
    if (a.isEmpty()) {
        decision.window = startupChoice == 1 ? FirstWindow::Map : FirstWindow::Finder;
        return decision;
    }
    if (a.size() <= 8) {
        decision.startupArgument = trimBlanks(a);
        decision.window = FirstWindow::Finder;
        return decision;
    }
    const QString switchText = a.left(7).toUpper();
    const bool map = switchText == QLatin1String("/RUNLOC");
    const bool finder = switchText == QLatin1String("/RUNPRE");
    decision.window = map ? FirstWindow::Map : FirstWindow::Finder;
    // A long argument without a switch ("DL1ABC/H4") is the prefix finder's as a whole, as
    // behind /RUNPRE: cutting off its first 7 characters would answer another question.
    decision.startupArgument = trimBlanks((map || finder ? a.mid(7) : a).toUpper());
    return decision;
}
