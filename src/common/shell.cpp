#include "shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool DesktopShell::openUrl(const QUrl& url)
{
    if (url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

int DesktopShell::startDetached(const QString& program, const QStringList& arguments, QString* why)
{
    const bool hasPath = program.contains(u'/');
    const bool found = hasPath ? QFileInfo(program).isExecutable()
                               : !QStandardPaths::findExecutable(program).isEmpty();
    if (program.isEmpty() || !found) {
        if (why)
            *why = QStringLiteral("program not found");
        return 53;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (why)
            *why = process.errorString();
        return 75; // file access error: found but could not be started
    }
    return 0;
}

bool RecordingShell::openUrl(const QUrl& url)
{
    opened.append(url);
    return openResult;
}

int RecordingShell::startDetached(const QString& program, const QStringList& arguments, QString* why)
{
    started.append(QStringList{program} + arguments);
    if (startResult != 0 && why)
        *why = QStringLiteral("refused");
    return startResult;
}
