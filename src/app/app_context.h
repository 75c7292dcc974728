#pragma once

#include "app/program_info.h"
#include "app/program_values.h"
#include "app/registry_settings.h"
#include "common/program_folder.h"

#include <functional>
#include <memory>

class ClipboardHandOff;
class Prompts;
class RotatorConnection;
class QPrinter;
class QString;
class QWidget;
class SettingsStore;
class Shell;
class WindowDirectory;

// What every window of the program is given: the program folder, the program-wide
// values and the services that reach outside the process. Created once in main;
// tests build their own with recording services.
struct AppContext {
    ProgramFolder folder;
    ProgramValues values;
    ProgramInfo info;
    SettingsStore* store = nullptr;
    Prompts* prompts = nullptr;
    Shell* shell = nullptr;
    WindowDirectory* windows = nullptr;
    // The antenna rotator both windows turn; null: none (no entries, nothing drawn).
    RotatorConnection* rotator = nullptr;
    // Where the hidden prefix query leaves its answer (the clipboard after the program ended,
    // and standard output); null means this process's own clipboard.
    ClipboardHandOff* clipboardHandOff = nullptr;
    // The printer to print on; a printer that cannot begin a document means "no printer".
    // Null when there is no default printer.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    // Where printing goes when there is no default printer: asks for a PDF file (`suggested` is the
    // proposed name) and calls `chosen` with its path once the user chose one. The dialog does not
    // block the caller; a cancelled dialog never calls `chosen`.
    std::function<void(QWidget* owner, const QString& suggested, std::function<void(const QString&)> chosen)>
        choosePdfFile;
    // Closes the invisible start-up form (the windows' closing routines call it).
    std::function<void()> closeSplash = [] {};
    // Ends the program at once, without any closing routine.
    std::function<void(int)> exitNow;

    // The program-wide values from and to the settings store.
    void loadValues() { programvalues::load(values, *store); }
    void saveValues() { programvalues::save(values, *store, info, folder.path()); }
};
