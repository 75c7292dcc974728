// The prefix finder's entity line and "Show on map": which one entity the search key is in,
// from cty.dat, and the way to it from the map's default home.
#include "prefix/prefix_finder_window.h"

#include "app/app_context.h"
#include "app/window_directory.h"
#include "common/map_settings_file.h"
#include "prefix/cty_data.h"
#include "wsjtx/wsjtx_actions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>

void PrefixFinderWindow::connectEntityLine()
{
    connect(m_ui.outputBox, &QWidget::customContextMenuRequested, this, &PrefixFinderWindow::showOutputMenu);
    connect(m_ui.showOnMapAction, &QAction::triggered, this, [this] { showOnMap(m_menuTarget); });
    m_wsjtxActions = wsjtx::makeWindowActions(this, m_context.windows);
}

void PrefixFinderWindow::showEntity()
{
    m_entityTarget.clear();
    if (!m_ui.prefixOption->isChecked()) {
        m_ui.entityLine->clear();
        m_ui.entityLine->setToolTip(QString());
        return;
    }
    showEntityOf(m_engine.key());
}

void PrefixFinderWindow::showEntityOf(const QString& call)
{
    m_entityTarget.clear();
    QString error;
    const entity::Lookup* lookup = m_entities.get(m_context.folder.file(QString::fromLatin1(cty::CtyFileName)), &error);
    QString text;
    if (!lookup) {
        text = QStringLiteral("No entity: %1").arg(error);
    } else {
        const entity::Match match = lookup->find(call);
        std::optional<entity::Heading> heading;
        if (match.found()) {
            const QString home = defaultHomeFrom(m_context.folder.file(MapSettingsFile::FileName));
            heading = entity::headingFrom(home, match.longitude, match.latitude);
            m_entityTarget = entity::locatorOf(match.longitude, match.latitude);
        }
        text = entity::describe(match, heading);
    }
    m_ui.entityLine->setText(text);
    // The whole line also as a tip, for a text longer than the window is wide.
    m_ui.entityLine->setToolTip(text);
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
    menu->addSeparator();
    menu->addActions(m_wsjtxActions);
    m_ui.showOnMapAction->setEnabled(!m_menuTarget.isEmpty());
    menu->popup(m_ui.outputBox->viewport()->mapToGlobal(position));
}

void PrefixFinderWindow::showOnMap(const QString& locator)
{
    if (locator.isEmpty() || !m_context.windows)
        return;
    LocatorMapLink* map = m_context.windows->openMap();
    if (!map)
        return;
    map->showMapWindow();
    map->calculateTarget(locator);
}
