/*
 * Puts the rotator's actions into the entity line's right-click menu and shows the rotator's
 * failures at that line. The constructor makes the actions once and connects the signals; each
 * right-click then builds a new menu around those same actions. The bearing is asked of the window
 * through a callback, so no copy is kept here.
 */
#include "prefix/prefix_finder_rotator.h"

#include "prefix/prefix_finder_layout.h"
#include "prefix/prefix_finder_window.h"
#include "rotator/rotator_actions.h"
#include "rotator/rotator_connection.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolTip>

FinderRotator::FinderRotator(PrefixFinderWindow& window, RotatorConnection* connection, SettingsStore* store)
    : QObject(&window), m_window(window), m_connection(connection)
{
    // With no connection nothing is hooked up, and the line keeps the actions menu the window gave
    // it before creating this object.
    if (!connection)
        return;
    m_actions = new RotatorActions(connection, store, &window, QStringLiteral("Turn antenna to the entity"),
                                   QStringLiteral("Turn antenna to the entity (long path)"),
                                   [this] { return m_window.entityBearing(); });
    m_actions->turnShort()->setObjectName(QStringLiteral("menuEntityTurn"));
    m_actions->turnLong()->setObjectName(QStringLiteral("menuEntityTurnLongPath"));
    m_actions->stop()->setObjectName(QStringLiteral("menuEntityStopAntenna"));
    m_actions->park()->setObjectName(QStringLiteral("menuEntityParkAntenna"));
    m_actions->settings()->setObjectName(QStringLiteral("menuEntityRotator"));
    m_actions->addKeys();
    QLabel* line = window.controls().entityLine;
    // The line's own entries (its actions) come into the menu with the rotator's.
    line->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(line, &QWidget::customContextMenuRequested, this, &FinderRotator::showMenu);
    connect(connection, &RotatorConnection::failed, this, &FinderRotator::showFault);
}

// Needs a connection, since the constructor makes m_actions only with one. The caller sees to the
// menu's deletion.
QMenu* FinderRotator::makeMenu() const
{
    QLabel* line = m_window.controls().entityLine;
    auto* menu = new QMenu(line);
    menu->setObjectName(QStringLiteral("EntityLineMenu"));
    // The line's own entries first.
    menu->addActions(line->actions());
    // A rotator not yet set up, or an empty status, gives no status entry; the actions are added
    // either way.
    const QString status = m_connection->settings().isSetUp() ? m_connection->statusText() : QString();
    if (!status.isEmpty()) {
        QAction* where = menu->addAction(status);
        where->setEnabled(false);
    }
    m_actions->addTo(menu);
    return menu;
}

void FinderRotator::showMenu(const QPoint& position)
{
    QMenu* menu = makeMenu();
    // popup() returns while the menu is still open, so the menu must delete itself on closing;
    // otherwise each right-click would leave one more child on the line.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_window.controls().entityLine->mapToGlobal(position));
}

void FinderRotator::showFault(const QString& message)
{
    // Only where the user is working: the map window shows it in its own status line.
    if (!m_window.isActiveWindow())
        return;
    QLabel* line = m_window.controls().entityLine;
    QToolTip::showText(line->mapToGlobal(QPoint(0, 0)), message, line);
}
