/*
 * Answers messages at once, without waiting for a user: one class writes them to standard error,
 * the other keeps them for later inspection.
 */
#include "common/prompts.h"

#include <cstdio>

QByteArray StandardErrorPrompts::line(const QString& text, const QString& title)
{
    // The program's texts break lines with CR; on one line of standard error they become blanks.
    QString flat = text;
    // The CR LF pair goes first, so it leaves one blank instead of two.
    flat.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return (QStringLiteral("Kestrava: ") + title + QStringLiteral(": ") + flat + u'\n').toUtf8();
}

Prompts::Answer StandardErrorPrompts::show(QWidget*, const QString& text, const QString& title, Icon, Buttons buttons)
{
    const QByteArray out = line(text, title);
    std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
    std::fflush(stderr);
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

Prompts::Answer RecordingPrompts::show(QWidget*, const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    shown.append({text, title, icon, buttons});
    // Queued answers are used up in order and are not checked against `buttons`, so a question can
    // get Ok.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}
