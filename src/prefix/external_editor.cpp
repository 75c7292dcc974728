/*
 * Maps the system version to a family number, the family to a default editor, and an editor text
 * to a program with arguments that end in the database path. No process is started here and no
 * state is kept between calls.
 */
#include "prefix/external_editor.h"

#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QProcess>

namespace quorvel {

std::int16_t windowsFamilyOf(int major, int minor)
{
    // The version is named by the first three characters of "major.minor" (4.10 is Windows 98);
    // only the names Windows 95 and Windows 98 make family 2.
    const QString version = QStringLiteral("%1.%2").arg(major).arg(minor).left(3);
    const bool win9x = version == QLatin1String("4.0") || version == QLatin1String("4.1");
    return win9x ? 2 : 1;
}

std::int16_t detectWindowsFamily()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    if (current.type() != QOperatingSystemVersion::Windows)
        return windowsFamilyOf(0, 0);
    // Qt gives -1 for an unknown version part; it is raised to 0 so that the text compared stays
    // "major.minor".
    return windowsFamilyOf(std::max(current.majorVersion(), 0), std::max(current.minorVersion(), 0));
}

QString defaultEditor(std::int16_t family)
{
    switch (family) {
    case 1:
#if defined(Q_OS_WIN)
        return QStringLiteral("notepad.exe");
#elif defined(Q_OS_MACOS)
        // Two words: editorCommandFor splits them into program "open" and arguments "-t" and the
        // database path.
        return QStringLiteral("open -t");
#else
        return QStringLiteral("xdg-open");
#endif
    case 2: return QString::fromLatin1(WordPad);
    default: return QStringLiteral("write");
    }
}

EditorCommand editorCommandFor(const QString& editorPath, const QString& databasePath)
{
    EditorCommand command;
    command.reminder = editorPath == QLatin1String(WordPad);
    // Tested before splitting, because a path with blanks would otherwise break into several
    // words.
    if (QFileInfo(editorPath).isFile()) {
        command.program = editorPath;
    } else {
        QStringList words = QProcess::splitCommand(editorPath);
        // An empty or blank editor text yields no words, so program stays empty.
        if (!words.isEmpty()) {
            command.program = words.takeFirst();
            command.arguments = words;
        }
    }
    command.arguments << databasePath;
    return command;
}

QString editorNotFoundText(const QString& editorPath)
{
    return QStringLiteral("Could not find editor/wordprocessor '") + editorPath.toUpper() + QStringLiteral("'!") +
           u'\r' + QStringLiteral("Edit QUORVEL.INI and change the default editor filename.");
}

} // namespace quorvel
