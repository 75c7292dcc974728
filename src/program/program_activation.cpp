#include "program/program_activation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

ProgramActivation::ProgramActivation(QObject* parent) : QObject(parent)
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::focusWindowChanged, this, &ProgramActivation::focusWindowChanged);
}

void ProgramActivation::addMainWindow(QWidget* window, std::function<void()> routine)
{
    m_mains.removeIf([](const MainWindow& main) { return !main.window; });
    m_mains.append({window, std::move(routine), 0});
    // The window counts as the program's active window from now on, so that the window manager
    // handing it the focus afterwards does not activate it a second time.
    m_last = window;
    m_lastKind = Kind::MainWindow;
    activate(m_mains.last());
}

void ProgramActivation::addDialog(QWidget* window)
{
    m_dialogs.removeIf([](const QPointer<QWidget>& dialog) { return !dialog; });
    m_dialogs.append(window);
}

int ProgramActivation::activations(const QWidget* window) const
{
    for (const MainWindow& main : m_mains)
        if (main.window == window)
            return main.count;
    return 0;
}

ProgramActivation::Kind ProgramActivation::kindOf(const QWidget* window) const
{
    for (const MainWindow& main : m_mains)
        if (main.window == window)
            return Kind::MainWindow;
    for (const QPointer<QWidget>& dialog : m_dialogs)
        if (dialog == window)
            return Kind::Dialog;
    return Kind::Other;
}

ProgramActivation::MainWindow* ProgramActivation::mainWindow(const QWidget* window)
{
    for (MainWindow& main : m_mains)
        if (main.window == window)
            return &main;
    return nullptr;
}

void ProgramActivation::activate(MainWindow& main)
{
    ++main.count;
    // Activate may show a message box, which changes the active window while it runs.
    const std::function<void()> routine = main.activate;
    if (routine)
        routine();
}

void ProgramActivation::focusWindowChanged(QWindow* window)
{
    // Another application in front: the program's active window stays what it was.
    if (!window)
        return;
    QWidget* widget = nullptr;
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        if (topLevel->windowHandle() == window) {
            widget = topLevel;
            break;
        }
    }
    if (!widget)
        return;
    const Kind kind = kindOf(widget);
    const bool fromOtherMain = m_lastKind == Kind::MainWindow && m_last != widget;
    const bool fromDialog = m_lastKind == Kind::Dialog;
    m_last = widget;
    m_lastKind = kind;
    if (kind != Kind::MainWindow || !(fromOtherMain || fromDialog))
        return;
    if (MainWindow* main = mainWindow(widget))
        activate(*main);
}
