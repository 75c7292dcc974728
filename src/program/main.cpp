#include "app/program_info.h"
#include "app/program_options.h"
#include "common/program_folder.h"
#include "common/settings_store.h"
#include "program/clipboard_server.h"
#include "program/core_setup.h"
#include "program/country_commands.h"
#include "program/hidden_query_core.h"
#include "program/turn_command.h"
#include "program/windows_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstring>

// The program itself links QtCore alone: it answers the commands for scripts, and hands every
// start that needs the widget toolkit to the windows' module (windows_module.h), in this same
// process, before any application object is made.
int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    // A file-size limit (ulimit -f) makes a write fail with an error the program handles (the old
    // file stays whole), instead of ending the program by a signal.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The detached copy that keeps a hidden query's answer on the clipboard (see clipboard_server.h)
    // is the windows' business; the mark is never handed on to programs this one starts.
    if (argc == 3 && std::strcmp(argv[1], ServeClipboardArgument) == 0 &&
        qEnvironmentVariable(ClipboardServerMarkName) == QLatin1String("1"))
        return runWindows(argc, argv);
    qunsetenv(ClipboardServerMarkName);

    // --help and --version answer before any window system is reached, so they need no display.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const ProgramOptions options = parseProgramOptions(given);
    if (options.option == ProgramOption::Lookup || options.option == ProgramOption::UpdateCountry) {
        // The country data commands need the program folder, but neither a window nor a display,
        // nor an application object.
        nameApplication();
        const QFileInfo executable(runningExecutable(argv[0]));
        ProgramInfo info;
        info.exeName = executable.completeBaseName();
        const ProgramFolder folder = ProgramFolder::forExecutable(executable.absolutePath());
        finishCountryUpdate(folder, info.exeName);
        if (options.option == ProgramOption::Lookup && options.call == QLatin1String("-"))
            return countrycommands::lookupStream(options, folder, info);
        return countrycommands::print(options.option == ProgramOption::Lookup
                                          ? countrycommands::lookup(options, folder, info)
                                          : countrycommands::updateCountry(options, folder, info));
    }
    if (options.option == ProgramOption::Turn) {
        // Turning the antenna needs the network and the settings, but neither a window nor a display.
        QCoreApplication application(argc, argv);
        nameApplication();
        ProgramInfo info;
        info.exeName = executableName();
        const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
        IniSettingsStore store(IniSettingsStore::defaultRoot());
        return turncommand::run(options, folder, info, store);
    }
    // --lookup-selection reads the display's selection.
    if (options.option != ProgramOption::None && options.option != ProgramOption::LookupSelection)
        return answerProgramOption(options, ProgramInfo());
    if (runsWithoutWindow(options.arguments) && !screenExpected())
        return runHiddenQueryWithoutScreen(argc, argv, options.arguments);
    return runWindows(argc, argv);
}
