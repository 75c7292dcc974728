#include "app/app_context.h"
#include "app/command_line.h"
#include "app/program_options.h"
#include "common/desktop_services.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "program/activation_token.h"
#include "program/app_windows.h"
#include "program/clipboard_server.h"
#include "program/closing_signals.h"
#include "program/handed_start.h"
#include "program/hidden_query.h"
#include "program/program_setup.h"
#include "program/selection_lookup.h"
#include "program/start_handover.h"
#include "program/startup_form.h"
#include "program/windows_module.h"
#include "rotator/rotator_connection.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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
    finishCountryUpdate(folder, info.exeName);
    return selectionlookup::run(options, folder, info);
}
} // namespace

// Every start that needs the widget toolkit: a window, the display, the clipboard. The program
// (main.cpp) answers the commands for scripts itself and hands every other start here, unchanged.
extern "C" Q_DECL_EXPORT int kestravaWindowsMain(int argc, char* argv[])
{
    // The detached copy that keeps a hidden query's answer on the clipboard (see clipboard_server.h).
    switch (clipboardServerCall(argc, argv)) {
    case ClipboardServerCall::Serve: return runClipboardServer(argc, argv);
    case ClipboardServerCall::Refused: return 1;
    case ClipboardServerCall::No: break;
    }

    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const ProgramOptions options = parseProgramOptions(given);
    if (options.option == ProgramOption::LookupSelection)
        return lookUpSelection(argc, argv, options);
    // The other options are the program's own business; any that reaches here is answered as there.
    if (options.option != ProgramOption::None)
        return answerProgramOption(options, ProgramInfo());
    if (runsWithoutWindow(options.arguments))
        return runHiddenQuery(argc, argv, options.arguments, makeClipboardHandOff);

    // One program per user, decided first: the start that takes the lock is the running program
    // and serves the socket; the others hand their command line to it. The query without a window
    // runs alone.
    const bool opensWindow = !isHiddenQuery(options.arguments);
    const QString handOverSocket = opensWindow ? handover::socketPath() : QString();
    closingsignals::catchSignals();
    handover::StartReceiver receiver;
    handover::Claim claim;
    if (!handOverSocket.isEmpty())
        claim = receiver.claim(handOverSocket);
    auto reportProblem = [&claim](const QString& exeName) {
        if (!claim.problem.isEmpty())
            std::fprintf(stderr, "%s: one program per user is off for this start: %s\n", qPrintable(exeName),
                         qPrintable(claim.problem));
    };

    // Read before the toolkit takes it: a start that hands over passes it to the running program.
    const QString activationToken = activation::givenToken();
    chooseHeadlessPlatform(argc, argv);
    beginApplicationStart(argc, argv);
    QApplication application(argc, argv);
    endApplicationStart();
    setUpApplication();
    // A start handed over just before a closing signal is not carried out: the program is ending.
    closingsignals::watch([&receiver] { receiver.stopServing(); });

    // The arguments left once Qt took its own (-platform and the like).
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ProgramOptions remaining = parseProgramOptions(arguments);
    if (remaining.option != ProgramOption::None)
        return answerProgramOption(remaining, ProgramInfo());

    if (!handOverSocket.isEmpty() && !claim.running) {
        // Where no socket can be, nobody is waited for.
        const QString unusable = handover::unusableSocket(handOverSocket);
        if (unusable.isEmpty() && handover::handOver(handOverSocket, activation::withToken(arguments, activationToken),
                                                     HandOverWaitMs) == handover::Outcome::Handed)
            return 0;
        // Nobody took it: the running program hangs, is busy, or ended meanwhile (then this start
        // takes its place).
        claim = receiver.claim(handOverSocket);
        if (claim.problem.isEmpty())
            claim.problem = unusable;
    }
    reportProblem(executableName());
    finishCountryUpdate(ProgramFolder::forExecutable(QCoreApplication::applicationDirPath()), executableName());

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

    // The antenna rotator, when one is set up: nothing is sent to it before the user asks.
    RotatorConnection rotator;
    rotator.configure(RotatorSettings::load(store));
    context.rotator = &rotator;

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

    receiver.setStarted([&context, &windows](const QStringList& handed) { takeHandedStart(context, windows, handed); });
    // Once the last window has closed, no start is taken that nobody would carry out.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &receiver, &handover::StartReceiver::stopServing);
    receiver.serve();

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
