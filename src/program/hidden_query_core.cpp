/*
 * Takes a prefix query from the raw arguments to an exit status without a window. Two checks, made
 * before any application object exists, let the start choose this path. The arguments then become
 * a startup query, that a find request, and its result an Answer, whose text is printed and whose
 * flags give the status. Messages leave through the caller's Prompts, so the search itself is tied
 * to neither console nor window.
 */
#include "program/hidden_query_core.h"

#include "app/command_line.h"
#include "common/clipboard_handoff.h"
#include "common/program_folder.h"
#include "common/prompts.h"
#include "prefix/country_database.h"
#include "prefix/hidden_query_status.h"
#include "prefix/search_engine.h"
#include "prefix/search_methods.h"
#include "program/core_setup.h"

#include <QCoreApplication>

#include <algorithm>

// Only a leading dash counts: "DL/H1" passes this half of the test, while "-style" anywhere in the
// list refuses this path.
bool runsWithoutWindow(const QStringList& arguments)
{
    return isHiddenQuery(arguments) && std::none_of(arguments.cbegin(), arguments.cend(),
                                                    [](const QString& argument) { return argument.startsWith(u'-'); });
}

bool screenExpected()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        const QByteArray name = platform.left(platform.indexOf(':'));
        return name != "offscreen" && name != "minimal";
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

namespace hiddenquery {

Answer search(const QStringList& arguments, const ProgramFolder& folder, Prompts& prompts)
{
    const quorvel::StartupQuery query =
        quorvel::parseStartupArgument(decideStartup(argumentText(arguments), 0).startupArgument);
    quorvel::SearchEngine engine;
    engine.setStartupSwitch(query.switchText);
    quorvel::FindRequest request;
    request.field = quorvel::Field::Prefix;
    request.method = query.method.value_or(quorvel::Method::Exact);
    request.autoSearch = true;
    request.boxes.prefix = query.key;
    request.databasePath = folder.file(QString::fromLatin1(quorvel::DatabaseFileName));
    const quorvel::FindResult result = engine.search(request, query.key);
    for (const quorvel::SearchMessage& message : result.messages) {
        if (message.warning)
            prompts.warning(nullptr, message.text, message.title);
        else
            prompts.information(nullptr, message.text, message.title);
    }
    Answer answer;
    answer.found = result.found;
    answer.failed = result.error != 0;
    // `found` alone picks the text, so a search that ended in an error without a find also reads
    // "not found!"; `failed` tells the two apart.
    answer.text = result.found ? result.output : query.switchText + QStringLiteral(" not found!");
    return answer;
}

int status(const Answer& answer, bool written)
{
    // Failure comes first: an entry found but not written gives HiddenFailed, so a script can tell
    // it from a hit.
    if (answer.failed || !written)
        return quorvel::HiddenFailed;
    return answer.found ? quorvel::HiddenFound : quorvel::HiddenNotFound;
}

} // namespace hiddenquery

int runHiddenQueryWithoutScreen(int argc, char* argv[], const QStringList& arguments)
{
    // Has to exist before applicationDirPath is asked for below.
    const QCoreApplication application(argc, argv);
    nameApplication();
    const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    finishCountryUpdate(folder, executableName());
    // No screen can show a message, and the offscreen clipboard would die with this process: the
    // messages go to standard error, the answer to standard output alone.
    StandardErrorPrompts standardError;
    const hiddenquery::Answer answer = hiddenquery::search(arguments, folder, standardError);
    // The text is written even after a failed search, and the outcome of the write enters the
    // status.
    return hiddenquery::status(answer, writeStandardOutput(answer.text));
}
