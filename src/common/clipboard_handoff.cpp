/*
 * Writes a text to standard output as UTF-8, ended by a line break, and reports whether all of it
 * got out.
 */
#include "common/clipboard_handoff.h"
#include "common/text_helpers.h"

#include <csignal>
#include <cstdio>

QByteArray standardOutputText(const QString& text)
{
    QString out = platformLineEnds(text);
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out.toUtf8();
}

bool writeStandardOutput(const QString& text)
{
#ifdef SIGPIPE
    // Without this, a reader that closes the pipe early would end the process; now the write fails
    // and false is returned.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const QByteArray out = standardOutputText(text);
    const size_t written = std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    const bool flushed = std::fflush(stdout) == 0;
    return written == size_t(out.size()) && flushed && !std::ferror(stdout);
}
