// The prefix finder's entity line and "Show on map": which one entity the search key is in,
// from cty.dat, and the way to it from the map's default home.
#include "prefix/prefix_finder_window.h"

#include "app/app_context.h"
#include "app/window_directory.h"
#include "common/map_settings_file.h"
#include "common/station_dialog.h"
#include "prefix/cty_data.h"
#include "prefix/prefix_finder_rotator.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>

void PrefixFinderWindow::connectEntityLine()
{
    connect(m_ui.outputBox, &QWidget::customContextMenuRequested, this, &PrefixFinderWindow::showOutputMenu);
    connect(m_ui.showOnMapAction, &QAction::triggered, this, [this] { showOnMap(m_menuTarget); });
    // Where no home is set the entity line offers to set it, on its own menu (a right-click) and on
    // the output box's.
    m_stationAction = new QAction(QStringLiteral("Your station..."), this);
    m_stationAction->setObjectName(QStringLiteral("mnuStation"));
    connect(m_stationAction, &QAction::triggered, this, [this] { askForStation(); });
    m_ui.entityLine->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui.entityLine->addAction(m_stationAction);
    new FinderRotator(*this, m_context.rotator, m_context.store);
}

void PrefixFinderWindow::showEntity()
{
    m_entityTarget.clear();
    m_entityBearing.reset();
    if (!m_ui.prefixOption->isChecked()) {
        m_ui.entityLine->clear();
        m_ui.entityLine->setToolTip(QString());
        m_ui.entityLine->setAccessibleName(QString());
        return;
    }
    QString error;
    const entity::Lookup* lookup = m_entities.get(m_context.folder.file(QString::fromLatin1(cty::CtyFileName)), &error);
    QString text;
    QString shown;
    QString how;
    if (!lookup) {
        text = QStringLiteral("No entity: %1").arg(error);
    } else {
        const entity::Match match = lookup->findKey(m_engine.key());
        // A key that is no call and no prefix gets no line rather than a country it is not in.
        if (match.outcome == entity::Outcome::NotACall) {
            m_ui.entityLine->clear();
            m_ui.entityLine->setToolTip(QString());
            m_ui.entityLine->setAccessibleName(QString());
            return;
        }
        std::optional<entity::Heading> heading;
        bool noHome = false;
        if (match.found()) {
            const QString home = defaultHomeFrom(m_context.folder.file(MapSettingsFile::FileName));
            heading = entity::headingFrom(home, match.longitude, match.latitude);
            noHome = !entity::isHomeLocator(home);
            m_entityTarget = entity::locatorOf(match.longitude, match.latitude);
            if (heading)
                m_entityBearing = heading->azimuth;
        }
        // Without a home the line says so and where to set it.
        const QString noHomeNote =
            noHome ? QStringLiteral(" \u00b7 no home locator set (right-click: Your station...)") : QString();
        text = entity::describe(match, heading) + noHomeNote;
        how = entity::howFound(match);
        // What fits of the line at the window's width, the least important parts left out first.
        const QFontMetrics metrics(m_ui.entityLine->font());
        const int room = m_ui.entityLine->contentsRect().width() - 2 * m_ui.entityLine->margin();
        shown =
            metrics.elidedText(entity::describeWithin(match, heading,
                                                      [&](const QString& line) {
                                                          return metrics.horizontalAdvance(line + noHomeNote) <= room;
                                                      }) +
                                   noHomeNote,
                               Qt::ElideRight, room);
    }
    m_ui.entityLine->setText(shown.isEmpty() ? text : shown);
    // The whole line to a screen reader and in the tip.
    m_ui.entityLine->setAccessibleName(text);
    // The whole line also as a tip, for a text longer than the window is wide, and how it was found.
    m_ui.entityLine->setToolTip(how.isEmpty() ? text : text + u'\n' + how);
}

QString PrefixFinderWindow::mapTargetAt(const QPoint& position)
{
    // The nearest line to the point; it is under the point only when the point lies within its height
    // (below the last line the nearest is the last one).
    // The line's hit is the one the search gave for it.
    const QTextCursor cursor = m_ui.outputBox->cursorForPosition(position);
    const QRect lineArea = m_ui.outputBox->cursorRect(cursor);
    const auto line = std::size_t(cursor.blockNumber());
    if (lineArea.top() <= position.y() && position.y() <= lineArea.bottom() && line < m_shownHits.size() &&
        !cursor.block().text().trimmed().isEmpty()) {
        const entity::Lookup* lookup = m_entities.get(m_context.folder.file(QString::fromLatin1(cty::CtyFileName)));
        if (lookup) {
            const entity::Match match = lookup->forRecord(m_shownHits[line].prefix, m_shownHits[line].dxcc);
            if (match.found())
                return entity::locatorOf(match.longitude, match.latitude);
        }
    }
    return m_entityTarget;
}

void PrefixFinderWindow::showOutputMenu(const QPoint& position)
{
    m_menuTarget = mapTargetAt(position);
    QMenu* menu = m_ui.outputBox->createStandardContextMenu(position);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(m_ui.showOnMapAction);
    menu->addAction(m_stationAction);
    m_ui.showOnMapAction->setEnabled(!m_menuTarget.isEmpty());
    menu->popup(m_ui.outputBox->viewport()->mapToGlobal(position));
}

void PrefixFinderWindow::showOnMap(const QString& locator)
{
    if (locator.isEmpty() || !m_context.windows)
        return;
    const auto show = [this, locator](const QString& newHome) {
        LocatorMapLink* map = m_context.windows->openMap();
        if (!map)
            return;
        map->showMapWindow();
        if (!newHome.isEmpty())
            map->takeDefaultHome(newHome);
        map->calculateTarget(locator);
    };
    // Without a home the map could only say that the home is no locator: the home is asked for first.
    if (!entity::isHomeLocator(defaultHomeFrom(m_context.folder.file(MapSettingsFile::FileName)))) {
        askForStation(show);
        return;
    }
    show(QString());
}

void PrefixFinderWindow::askForStation(std::function<void(const QString&)> then)
{
    auto* dialog = new StationDialog(*m_context.prompts, m_context.store,
                                     m_context.folder.file(MapSettingsFile::FileName), m_context.info.version(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, then = std::move(then)] {
        const QString home = dialog->home();
        showEntity();
        if (then)
            then(home);
    });
    dialog->open();
}
