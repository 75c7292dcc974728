#include "common/clipboard_handoff.h"

QString platformLineEnds(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
#ifdef Q_OS_WIN
    out.replace(QLatin1String("\n"), QLatin1String("\r\n"));
#endif
    return out;
}

QByteArray standardOutputText(const QString& text)
{
    QString out = platformLineEnds(text);
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out.toUtf8();
}
