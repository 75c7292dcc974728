/*
 * Connects the program's interfaces to Qt's desktop facilities: message boxes, links, detached
 * programs and the clipboard. The three classes share no state, and outcomes go back as plain
 * values: an answer, a success flag or an error number, where 0 means started. A running
 * QGuiApplication is needed for the boxes and the clipboard.
 */
#include "common/desktop_services.h"
#include "common/text_helpers.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

Prompts::Answer MessageBoxPrompts::show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                                        Buttons buttons)
{
    QMessageBox box(parent);
    // The program's texts break lines with CR (and CR LF); the toolkit breaks at LF.
    QString shownText = text;
    // CR LF goes first: the other way round, its CR would become a second LF and show an empty
    // line.
    shownText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    box.setText(shownText);
    box.setWindowTitle(title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    // Any result but Yes counts as No, so dismissing the box never agrees to the question.
    if (buttons == Buttons::YesNo)
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

bool DesktopShell::openUrl(const QUrl& url)
{
    if (url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

int DesktopShell::startDetached(const QString& program, const QStringList& arguments, QString* why)
{
    // A name with a slash is checked as a path; a bare name is searched for in PATH.
    const bool hasPath = program.contains(u'/');
    const bool found = hasPath ? QFileInfo(program).isExecutable() : !QStandardPaths::findExecutable(program).isEmpty();
    if (program.isEmpty() || !found) {
        if (why)
            *why = QStringLiteral("program not found");
        return 53;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The detached program may outlive this one; on inherited streams it could hold a pipe open
    // and keep its reader waiting.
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

bool InProcessClipboardHandOff::handOff(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(platformLineEnds(text));
    // The clipboard is filled first, so the answer is there even when standard output fails.
    return writeStandardOutput(text);
}
