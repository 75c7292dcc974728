#pragma once

// Names, version and font substitutes of the application; call once after the
// application object exists. The windows ask for "MS Sans Serif" and "Courier New",
// which Linux desktops know under other names.
void SetUpApplication();

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// The default printer, or null when the system has none.
std::unique_ptr<QPrinter> makeDefaultPrinter();

// Asks for a PDF file to print into, in a file dialog that does not block the caller; `chosen`
// gets its path when the user accepts, nothing happens when the dialog is cancelled.
void choosePdfFileInDialog(QWidget* owner, const QString& suggested, std::function<void(const QString&)> chosen);

// The program's file name without its extension, from the running executable.
QString executableName();
