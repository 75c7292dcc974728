#include "common/clipboard_handoff.h"

QByteArray standardOutputText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out.toUtf8();
}
