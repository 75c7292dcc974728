#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The external editor of the country database, without widgets: the Windows family that picks the
// default editor, and the program and arguments that open the database in the editor.
namespace quorvel {

// The family of the operating system version major.minor: 2 for Windows 95 and 98 (and NT 4.0,
// which also reports 4.0), 1 for every other version. A version that cannot be read counts as 0.0.
std::int16_t windowsFamilyOf(int major, int minor);

// The family of the running system. Only Windows reports a version here; on any other system the
// version cannot be read, which gives family 1.
std::int16_t detectWindowsFamily();

// The editor taken when none is configured: for family 1 the system's own text editor (on Windows
// notepad.exe, elsewhere the desktop's opener for documents), "write.exe" for family 2, and "write"
// while the family is still unknown (0).
QString defaultEditor(std::int16_t family);

// The editor that gets a reminder to save the database as plain text first (compared exactly).
inline constexpr auto WordPad = "write.exe";

// How the editor is started: `program` with `arguments`, the database path always the last
// argument of its own, so blanks or shell characters in it are never interpreted.
struct EditorCommand {
    QString program;
    QStringList arguments;
    bool reminder = false; // show the "save as a text file" reminder first
};

// An `editorPath` that names an existing file is that program, blanks and all; otherwise it is
// split into a program and its arguments as QProcess::splitCommand does (quotes group words).
EditorCommand editorCommandFor(const QString& editorPath, const QString& databasePath);

inline constexpr auto ReminderText = "Remember to save the database (using Wordpad or your default Editor defined in "
                                     "QUORVEL.INI) as a 'Text File' when you have made changes.";
inline constexpr auto ReminderTitle = "Edit Database";

// "Could not find editor/wordprocessor '<EDITOR>'!" + CR + the hint to change the settings file.
QString editorNotFoundText(const QString& editorPath);

} // namespace quorvel
