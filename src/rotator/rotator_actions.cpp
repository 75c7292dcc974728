/*
 * Joins a window's antenna commands and its status line to one RotatorConnection, which may be
 * null. Triggered actions pass through turn() or a small slot that checks isSetUp() before the
 * connection is used. What comes back arrives as RotatorConnection::changed, on which both classes
 * run their refresh() and read the settings anew instead of keeping a copy. The bearing is not
 * stored either: the window's callback is asked when a turn is triggered and, once the entries are
 * in a menu, at each refresh.
 */
#include "rotator/rotator_actions.h"

#include "rotator/rotator_connection.h"
#include "rotator/rotator_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

// The actions and this object are children of the window, so Qt deletes them with it. The
// connection and the store are held as plain pointers and are not deleted here.
RotatorActions::RotatorActions(RotatorConnection* connection, SettingsStore* store, QWidget* window,
                               const QString& shortCaption, const QString& longCaption, BearingSource source)
    : QObject(window), m_connection(connection), m_store(store), m_window(window), m_source(std::move(source)),
      m_separator(new QAction(window)), m_turnShort(new QAction(shortCaption, window)),
      m_turnLong(new QAction(longCaption, window)), m_stop(new QAction(QStringLiteral("Stop antenna"), window)),
      m_park(new QAction(QStringLiteral("Park antenna"), window)),
      m_settings(new QAction(QStringLiteral("Rotator\u2026"), window))
{
    m_separator->setSeparator(true);
    // A tool button takes an action's icon text as its caption, so the status line shows "Stop"
    // while a menu shows "Stop antenna".
    m_stop->setIconText(QStringLiteral("Stop"));
    m_park->setIconText(QStringLiteral("Park"));
    connect(m_turnShort, &QAction::triggered, this, [this] { turn(false); });
    connect(m_turnLong, &QAction::triggered, this, [this] { turn(true); });
    connect(m_stop, &QAction::triggered, this, [this] {
        if (isSetUp())
            m_connection->stop();
    });
    connect(m_park, &QAction::triggered, this, [this] {
        if (isSetUp())
            m_connection->park();
    });
    connect(m_settings, &QAction::triggered, this, &RotatorActions::openDialog);
    if (m_connection)
        connect(m_connection, &RotatorConnection::changed, this, &RotatorActions::refresh);
    // changed() reports later changes only, so the first state has to be set here.
    refresh();
}

void RotatorActions::addKeys()
{
    const std::initializer_list<std::pair<QAction*, QKeySequence>> keys = {
        {m_turnShort, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {m_turnLong, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {m_stop, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {m_park, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
    };
    // A shortcut works only once its action belongs to a widget, hence addAction on the window;
    // the window context then lets it fire wherever the focus is inside that window.
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        m_window->addAction(action);
    }
}

void RotatorActions::addTo(QMenu* menu)
{
    // Without a rotator connection the menu stays exactly as it is.
    if (!m_connection)
        return;
    // Must be set before the refresh() below, which greys the turns only when this is true.
    m_inMenu = true;
    menu->addAction(m_separator);
    menu->addAction(m_turnShort);
    menu->addAction(m_turnLong);
    menu->addAction(m_stop);
    menu->addAction(m_park);
    menu->addAction(m_settings);
    // The bearing can change without the connection sending changed(), so the source is asked
    // again each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, &RotatorActions::refresh);
    refresh();
}

// The null test comes first, so callers that check isSetUp() may use m_connection without a test
// of their own.
bool RotatorActions::isSetUp() const { return m_connection && m_connection->settings().isSetUp(); }

void RotatorActions::refresh()
{
    const bool on = isSetUp();
    for (QAction* action : {m_turnShort, m_turnLong, m_stop, m_park})
        action->setVisible(on);
    // In a menu the turns are greyed where there is nothing to turn to (a place off the map).
    if (m_inMenu) {
        // The source is called only with a rotator set up, and an empty callback counts as no
        // bearing.
        const bool bearing = on && m_source && m_source().has_value();
        m_turnShort->setEnabled(bearing);
        m_turnLong->setEnabled(bearing);
    }
    m_settings->setVisible(m_connection != nullptr);
    m_separator->setVisible(m_connection != nullptr);
}

void RotatorActions::turn(bool longPath)
{
    if (!isSetUp() || !m_source)
        return;
    // The sum is left unfolded because turnTo() normalises it: a short path of 292 gives 472 for
    // the long path, which becomes 112.
    if (const std::optional<double> bearing = m_source())
        m_connection->turnTo(longPath ? *bearing + 180 : *bearing);
}

void RotatorActions::openDialog()
{
    if (!m_connection)
        return;
    auto* dialog = new RotatorDialog(m_store, m_connection, m_window);
    // A new dialog is made at each call. Without this attribute the closed ones would pile up as
    // children of the window until it goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The container must not have a layout yet, since a widget takes only one. Being the parent of
// this object, the label and the buttons, it also ends their lives.
RotatorStatus::RotatorStatus(RotatorConnection* connection, QWidget* container, const QList<QAction*>& buttons)
    : QObject(container), m_connection(connection), m_container(container), m_label(new QLabel(container))
{
    m_label->setObjectName(QStringLiteral("lblAntenna"));
    m_label->setAccessibleDescription(QStringLiteral("The antenna rotator"));
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    for (QAction* action : buttons) {
        auto* button = new QToolButton(container);
        // As its default action, the action supplies the button's caption and enabled state, and a
        // click triggers it.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
    if (m_connection)
        connect(m_connection, &RotatorConnection::changed, this, &RotatorStatus::refresh);
    refresh();
}

void RotatorStatus::refresh()
{
    const bool on = m_connection && m_connection->settings().isSetUp();
    m_container->setVisible(on);
    // The text can be empty with a rotator set up, as long as no position has been read and no
    // fault is held.
    m_label->setText(on ? m_connection->statusText() : QString());
}
