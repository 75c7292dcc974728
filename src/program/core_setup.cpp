/*
 * Settles who the program is and what its start asks for, with Qt's core alone. The functions
 * share no state of their own; the names set here go into Qt's application-wide settings.
 */
#include "program/core_setup.h"

#include "app/command_line.h"
#include "common/program_folder.h"
#include "prefix/country_database.h"
#include "prefix/country_update.h"
#include "prefix/cty_data.h"
#include "prefix/search_methods.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kestrava"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrava"));
}

// Needs the application object, which knows the path. Only the last suffix is cut: "a.b.exe" gives
// "a.b".
QString executableName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QString runningExecutable(const char* argv0)
{
    QString linked = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // The canonical path is empty where the link is missing or its target is gone; only then does
    // `argv0` count, with null read as empty.
    if (!linked.isEmpty())
        return linked;
    return QFileInfo(QString::fromLocal8Bit(argv0 ? argv0 : "")).absoluteFilePath();
}

bool isHiddenQuery(const QStringList& arguments)
{
    // An empty argument is ruled out before it is parsed, so a plain start is never hidden.
    const StartupDecision decision = decideStartup(argumentText(arguments), 0);
    return decision.window == FirstWindow::Finder && !decision.startupArgument.isEmpty() &&
           quorvel::parseStartupArgument(decision.startupArgument).hidden;
}

void finishCountryUpdate(const ProgramFolder& folder, const QString& exeName)
{
    const QString problem =
        countryupdate::finishInterruptedUpdate(folder.file(QString::fromLatin1(quorvel::DatabaseFileName)),
                                               folder.file(QString::fromLatin1(cty::CtyFileName)));
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(exeName), qPrintable(problem));
}
