/*
 * Builds two actions as children of the window and adds them to it, so their shortcuts work while
 * that window is active, whether or not a menu shows them.
 */
#include "wsjtx/wsjtx_actions.h"

#include "app/window_directory.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace wsjtx {

QList<QAction*> makeWindowActions(QWidget* window, WindowDirectory* windows)
{
    auto* settings = new QAction(QStringLiteral("WSJT-X/JTDX\u2026"), window);
    settings->setObjectName(QStringLiteral("menuWsjtx"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
    auto* heard = new QAction(QStringLiteral("Heard stations\u2026"), window);
    heard->setObjectName(QStringLiteral("menuHeardStations"));
    heard->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    for (QAction* action : {settings, heard}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    // A null `windows` leaves the entry without effect; otherwise the captured raw pointer must
    // stay valid as long as the action can trigger.
    QObject::connect(settings, &QAction::triggered, window, [window, windows] {
        if (windows)
            windows->openWsjtxSettings(window);
    });
    QObject::connect(heard, &QAction::triggered, window, [window, windows] {
        if (windows)
            windows->openHeardStations(window);
    });
    // The window keeps ownership, so these pointers dangle once it is destroyed.
    return {settings, heard};
}

} // namespace wsjtx
