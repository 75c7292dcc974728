#include "app/app_context.h"
#include "app/command_line.h"
#include "program/app_windows.h"
#include "program/clipboard_server.h"
#include "common/desktop_services.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "program/program_setup.h"
#include "program/splash.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // The detached copy that keeps a hidden query's answer on the clipboard (see clipboard_server.h).
    if (isClipboardServerCall(argc, argv))
        return runClipboardServer(argc, argv);

    QApplication application(argc, argv);
    SetUpApplication();

    IniSettingsStore store(IniSettingsStore::defaultRoot());
    MessageBoxPrompts prompts;
    DesktopShell shell;

    AppContext context;
    context.folder = ProgramFolder::forExecutable(QCoreApplication::applicationDirPath());
    context.store = &store;
    context.prompts = &prompts;
    context.shell = &shell;
    context.makePrinter = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    context.exitNow = [](int code) { std::_Exit(code); };
    const std::unique_ptr<ClipboardHandOff> clipboardHandOff = makeClipboardHandOff();
    context.clipboardHandOff = clipboardHandOff.get();

    AppWindows windows(context);
    context.windows = &windows;
    frmSplash splash(context, windows);
    context.closeSplash = [&splash] { splash.close(); };

    // For scripted runs: close every window the normal way after the given time.
    bool ok = false;
    const int closeAfter = qEnvironmentVariableIntValue("KESTRAVA_CLOSE_AFTER_MS", &ok);
    if (ok && closeAfter >= 0)
        QTimer::singleShot(closeAfter, &application, [] { QApplication::closeAllWindows(); });

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    splash.Load(ArgumentText(arguments));
    return application.exec();
}
