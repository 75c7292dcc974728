/*
 * Hands a text over twice: to the clipboard as given, to standard output as UTF-8 ending in LF.
 */
#include "prefix/clipboard_handoff.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

QByteArray standardOutputText(const QString& text)
{
    QString out = text;
    // Pairs go first, or "a\r\nb" would gain an empty line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out.toUtf8();
}

void InProcessClipboardHandOff::handOff(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    const QByteArray out = standardOutputText(text);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // Without this, buffered text could wait until exit.
    std::fflush(stdout);
}
