/*
 * Builds three checkable actions that themselves hold the state of the view options; there is no
 * separate copy. A shortcut, a menu click and set() all end in the action's toggled signal, whose
 * handler writes the store and then emits changed(). Without a store the options start off and are
 * not kept.
 */
#include "map/map_view_options.h"

#include "common/settings_store.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

MapViewOptions::MapViewOptions(SettingsStore* store, QWidget* window) : QObject(window), m_store(store)
{
    auto makeEntry = [this, window](Option option, const QString& caption, const QString& name, Qt::Key key) {
        auto* entry = new QAction(caption, window);
        entry->setObjectName(name);
        entry->setCheckable(true);
        entry->setShortcut(QKeySequence(Qt::CTRL | key));
        entry->setShortcutContext(Qt::WindowShortcut);
        // The entry is not shown in the pop-up menu with its shortcut: the menu's captions stay as they are.
        entry->setShortcutVisibleInContextMenu(false);
        std::optional<QString> stored;
        if (m_store)
            stored = m_store->read(QLatin1String(Application), QLatin1String(Section), keyOf(option));
        // Set before toggled is connected, so loading neither writes to the store nor emits
        // changed(). Just a trimmed "1" counts as on: " 1 " is on, while "true" or a missing value
        // is off.
        entry->setChecked(stored && stored->trimmed() == QLatin1String("1"));
        // The window holds the action too, so its shortcut works while the menu is closed.
        window->addAction(entry);
        connect(entry, &QAction::toggled, this, [this, option](bool on) {
            if (m_store)
                m_store->write(QLatin1String(Application), QLatin1String(Section), keyOf(option),
                               on ? QStringLiteral("1") : QStringLiteral("0"));
            emit changed(option, on);
        });
        return entry;
    };
    m_greyline = makeEntry(Option::Greyline, QStringLiteral("Greyline"), QStringLiteral("menuGreyline"), Qt::Key_G);
    m_greatCirclePath = makeEntry(Option::GreatCirclePath, QStringLiteral("Great-circle path"),
                                  QStringLiteral("menuGreatCirclePath"), Qt::Key_P);
    m_azimuthal = makeEntry(Option::Azimuthal, QStringLiteral("Azimuthal map (centred on home)"),
                            QStringLiteral("menuAzimuthal"), Qt::Key_M);
}

void MapViewOptions::addTo(QMenu* menu) const
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QStringLiteral("menuViewSeparator"));
    menu->addAction(m_greyline);
    menu->addAction(m_greatCirclePath);
    menu->addAction(m_azimuthal);
}

QAction* MapViewOptions::action(Option option) const
{
    switch (option) {
    case Option::Greyline: return m_greyline;
    case Option::GreatCirclePath: return m_greatCirclePath;
    case Option::Azimuthal: return m_azimuthal;
    }
    return m_greyline;
}

bool MapViewOptions::isOn(Option option) const { return action(option)->isChecked(); }

// toggled fires on a change of state, so setting an option to the state it already has stores and
// emits nothing.
void MapViewOptions::set(Option option, bool on) { action(option)->setChecked(on); }

// These names are the keys in the stored settings; after renaming one, the choice saved before
// would no longer be found.
QString MapViewOptions::keyOf(Option option)
{
    switch (option) {
    case Option::Greyline: return QStringLiteral("Greyline");
    case Option::GreatCirclePath: return QStringLiteral("GreatCirclePath");
    case Option::Azimuthal: return QStringLiteral("Azimuthal");
    }
    return {};
}
