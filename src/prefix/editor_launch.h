#pragma once

#include <QString>

#include <cstdint>

class Prompts;
class QWidget;
class Shell;

// Opens the country database at `databasePath` in the external editor, without waiting for it.
// An empty `editorPath` first becomes the default editor of `windowsFamily` and keeps it. The
// editor "write.exe" gets the reminder to save as plain text first. A program that cannot be
// started is reported with its name in upper case and the error number in the title.
void launchEditor(QWidget* parent, Prompts& prompts, Shell& shell, std::int16_t windowsFamily,
                  const QString& databasePath, QString& editorPath);
