/*
 * Records the call through the base class first, then shows a real box just until it has the
 * focus, and returns the recorded answer rather than one from the box.
 */
#include "message_box_prompts.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

Prompts::Answer ClosingMessageBoxPrompts::show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                                               Buttons buttons)
{
    const Answer answer = RecordingPrompts::show(parent, text, title, icon, buttons);
    // Guarded, since the window may be gone when the queued call runs.
    QPointer<QWidget> below = parent ? parent->window() : nullptr;
    {
        // The inner scope destroys the box before the activation is queued.
        QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                        QMessageBox::Ok, below);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.activateWindow();
        // The box itself has the focus (a box counts as active while its owner is).
        if (!QTest::qWaitFor([&box] { return QGuiApplication::focusWindow() == box.windowHandle(); }, 2000))
            qWarning("the message box did not get the focus");
        box.hide();
    }
    QTimer::singleShot(0, [below] {
        if (below)
            below->activateWindow();
    });
    return answer;
}
