#include "app/command_line.h"

QString ArgumentText(const QStringList& arguments) { return arguments.join(u' '); }

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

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
