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
#include "program/program_setup.h"
#include "program/startup_form.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
// Whether any of the program's windows is open.
bool anyWindowOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}
} // namespace

int main(int argc, char* argv[])
{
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
    const ProgramOptions options = ParseProgramOptions(given);
    if (options.option == ProgramOption::Lookup || options.option == ProgramOption::UpdateCountry) {
        // The country data commands need the program folder, but neither a window nor a display.
        QCoreApplication application(argc, argv);
        NameApplication();
        ProgramInfo info;
        info.exeName = executableName();
        const ProgramFolder folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
        return countrycommands::Print(options.option == ProgramOption::Lookup
                                          ? countrycommands::Lookup(options, folder, info)
                                          : countrycommands::UpdateCountry(options, folder, info));
    }
    if (options.option != ProgramOption::None)
        return AnswerProgramOption(options, ProgramInfo());

    ChooseHeadlessPlatform(argc, argv);
    QApplication application(argc, argv);
    SetUpApplication();

    IniSettingsStore store(IniSettingsStore::defaultRoot());
    // Where no screen can show a message box, nobody could answer one: messages go to standard error.
    MessageBoxPrompts messageBoxes;
    StandardErrorPrompts standardError;
    DesktopShell shell;

    AppContext context;
    context.folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    context.store = &store;
    context.prompts = ScreenCanShowMessages() ? static_cast<Prompts*>(&messageBoxes) : &standardError;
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

    // The arguments left once Qt took its own (-platform and the like), without a leading "--".
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    splash.start(ArgumentText(ParseProgramOptions(arguments).arguments));
    // The program ends when no window is left. When every window was already closed during the
    // start-up (a scripted close that came early), the event loop would wait for a last window
    // to close that is gone.
    if (!anyWindowOpen())
        return 0;
    return application.exec();
}
