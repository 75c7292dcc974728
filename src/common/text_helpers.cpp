/*
 * Strips outer spaces from text and converts its line ends.
 */
#include "common/text_helpers.h"

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString platformLineEnds(const QString& text)
{
    QString out = text;
    // Pairs go first: if lone CRs were replaced before them, one CR LF would become two line ends.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
#ifdef Q_OS_WIN
    out.replace(QLatin1String("\n"), QLatin1String("\r\n"));
#endif
    return out;
}
