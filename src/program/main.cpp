#include "app/app_context.h"
#include "app/command_line.h"
#include "app/program_options.h"
#include "common/desktop_services.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "program/app_windows.h"
#include "program/clipboard_server.h"
#include "program/country_commands.h"
#include "program/handed_start.h"
#include "program/program_setup.h"
#include "program/selection_lookup.h"
#include "program/start_handover.h"
#include "program/startup_form.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
// How long a second start waits for the running program to take its command line.
constexpr int HandOverWaitMs = 1000;

// Whether any of the program's windows is open.
bool anyWindowOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}
// --lookup-selection: a toolkit for the selection and the clipboard, but no window.
int lookUpSelection(int argc, char* argv[], const ProgramOptions& options)
{
    // Without any display the selection is empty: the answer says so instead of the toolkit ending the program.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    nameApplication();
    ProgramInfo info;
    info.exeName = executableName();
    const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    return selectionlookup::run(options, folder, info);
}
} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    // A file-size limit (ulimit -f) makes a write fail with an error the program handles (the old
    // file stays whole), instead of ending the program by a signal.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The detached copy that keeps a hidden query's answer on the clipboard (see clipboard_server.h).
    switch (clipboardServerCall(argc, argv)) {
    case ClipboardServerCall::Serve: return runClipboardServer(argc, argv);
    case ClipboardServerCall::Refused: return 1;
    case ClipboardServerCall::No: break;
    }

    // --help and --version answer before any window system is reached, so they need no display.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const ProgramOptions options = parseProgramOptions(given);
    if (options.option == ProgramOption::Lookup || options.option == ProgramOption::UpdateCountry) {
        // The country data commands need the program folder, but neither a window nor a display.
        QCoreApplication application(argc, argv);
        nameApplication();
        ProgramInfo info;
        info.exeName = executableName();
        const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
        return countrycommands::print(options.option == ProgramOption::Lookup
                                          ? countrycommands::lookup(options, folder, info)
                                          : countrycommands::updateCountry(options, folder, info));
    }
    if (options.option == ProgramOption::LookupSelection)
        return lookUpSelection(argc, argv, options);
    if (options.option != ProgramOption::None)
        return answerProgramOption(options, ProgramInfo());

    chooseHeadlessPlatform(argc, argv);
    beginApplicationStart(argc, argv);
    QApplication application(argc, argv);
    endApplicationStart();
    setUpApplication();

    // The arguments left once Qt took its own (-platform and the like).
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ProgramOptions remaining = parseProgramOptions(arguments);
    if (remaining.option != ProgramOption::None)
        return answerProgramOption(remaining, ProgramInfo());

    // One program per user: a start that opens a window goes to the program already running, so
    // that two never write the same notebook and settings. The query without a window runs alone.
    const bool opensWindow = !isHiddenQuery(remaining.arguments);
    const QString handOverSocket = opensWindow ? handover::socketPath() : QString();
    bool removeLeftOverSocket = false;
    if (!handOverSocket.isEmpty()) {
        switch (handover::handOver(handOverSocket, arguments, HandOverWaitMs)) {
        case handover::Outcome::Handed: return 0;
        case handover::Outcome::NoProgram: removeLeftOverSocket = true; break;
        case handover::Outcome::NoAnswer: break; // a program that hangs keeps its socket; this one runs alone
        }
    }

    IniSettingsStore store(IniSettingsStore::defaultRoot());
    // Where no screen can show a message box, nobody could answer one: messages go to standard error.
    MessageBoxPrompts messageBoxes;
    StandardErrorPrompts standardError;
    DesktopShell shell;

    AppContext context;
    context.folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    context.store = &store;
    context.prompts = screenCanShowMessages() ? static_cast<Prompts*>(&messageBoxes) : &standardError;
    context.shell = &shell;
    context.info.exeName = executableName();
    context.makePrinter = makeDefaultPrinter;
    context.choosePdfFile = choosePdfFileInDialog;
    context.exitNow = [](int code) { std::_Exit(code); };
    const std::unique_ptr<ClipboardHandOff> clipboardHandOff = makeClipboardHandOff();
    context.clipboardHandOff = clipboardHandOff.get();

    AppWindows windows(context);
    context.windows = &windows;
    StartupForm splash(context, windows);
    context.closeSplash = [&splash] { splash.close(); };

    // For scripted runs: close every window the normal way after the given time (or, when none is
    // open yet, as soon as one is).
    bool ok = false;
    const int closeAfter = qEnvironmentVariableIntValue("KESTRAVA_CLOSE_AFTER_MS", &ok);
    std::function<void()> closeWindows = [&closeWindows, &application] {
        if (!anyWindowOpen())
            QTimer::singleShot(20, &application, closeWindows);
        else
            QApplication::closeAllWindows();
    };
    if (ok && closeAfter >= 0)
        QTimer::singleShot(closeAfter, &application, closeWindows);

    handover::StartReceiver receiver(
        [&context, &windows](const QStringList& handed) { takeHandedStart(context, windows, handed); });
    if (!handOverSocket.isEmpty())
        receiver.listen(handOverSocket, removeLeftOverSocket);

    giveIconOnceFirstWindowShown();
    splash.start(argumentText(remaining.arguments));
    // The first window is painted: now the application icon's larger sizes.
    QApplication::setWindowIcon(applicationIcon());
    // The program ends when no window is left. When every window was already closed during the
    // start-up (a scripted close that came early), the event loop would wait for a last window
    // to close that is gone.
    if (!anyWindowOpen())
        return 0;
    return application.exec();
}
