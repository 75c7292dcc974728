/*
 * Turns the editor and database paths into one command, hands it to the shell and reports through
 * the prompts.
 */
#include "prefix/editor_launch.h"

#include "common/prompts.h"
#include "common/shell.h"
#include "prefix/external_editor.h"

void launchEditor(QWidget* parent, Prompts& prompts, Shell& shell, std::int16_t windowsFamily,
                  const QString& databasePath, QString& editorPath)
{
    using namespace quorvel;
    // This comes first because the command and the warning both read editorPath; the caller keeps
    // the default even when the start fails.
    if (editorPath.isEmpty())
        editorPath = defaultEditor(windowsFamily);
    const EditorCommand command = editorCommandFor(editorPath, databasePath);
    if (command.reminder)
        prompts.information(parent, QString::fromLatin1(ReminderText), QString::fromLatin1(ReminderTitle));
    const int error = shell.startDetached(command.program, command.arguments);
    if (error != 0)
        prompts.warning(parent, editorNotFoundText(editorPath), QStringLiteral("Error nr:%1").arg(error));
}
