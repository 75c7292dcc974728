/*
 * Both calls append to their lists before returning a preset result, so a request that is refused
 * is recorded too.
 */
#include "common/shell.h"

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
