// The map window's settings file (Varnhold.ini), the two locator histories, the "def" buttons and the
// erasing of a history.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/map_settings_file.h"
#include "common/prompts.h"

#include <QComboBox>
#include <QRadioButton>

#include <utility>

QString MapWindow::settingsPath() const { return m_context.folder.file(MapSettingsFile::FileName); }

void MapWindow::saveSettings()
{
    m_settings.mapType = m_ui.userOption->isChecked() ? 1 : 0;
    // The current map is the program's (the map selector sets it), the histories are the boxes' lists.
    MapSettings written = m_settings;
    written.currentMap = m_context.values.CurrentMap;
    written.homeHistory = historyOf(m_ui.homeBox);
    written.targetHistory = historyOf(m_ui.targetBox);
    MapSettingsFile file(settingsPath(), m_settingsEncoding);
    // A damaged file is replaced only once a copy of it is kept: what could not be read is the user's.
    if (m_damagedFileUnkept) {
        if (file.keepDamagedCopy().isEmpty())
            return;
        m_damagedFileUnkept = false;
    }
    // A failed write is not reported; the old file stays whole.
    if (file.save(written, m_historyLimit, m_context.info.version()))
        m_settingsEncoding = file.encoding();
}

void MapWindow::loadSettings()
{
    MapSettings settings = m_settings;
    settings.currentMap = m_context.values.CurrentMap;
    MapSettingsFile file(settingsPath());
    const MapSettingsFile::LoadResult result = file.load(settings);
    if (result == MapSettingsFile::LoadResult::Missing)
        return;
    m_settingsEncoding = file.encoding();
    // The next save replaces the file with what could be read; the damaged original is kept beside it.
    if (result == MapSettingsFile::LoadResult::Damaged)
        m_damagedFileUnkept = file.keepDamagedCopy().isEmpty();
    m_context.values.CurrentMap = settings.currentMap;
    setHistory(m_ui.homeBox, historyOf(m_ui.homeBox) + settings.homeHistory);
    setHistory(m_ui.targetBox, historyOf(m_ui.targetBox) + settings.targetHistory);
    // The current map and the histories live in the program's values and the boxes' lists from here on.
    settings.currentMap.clear();
    settings.homeHistory.clear();
    settings.targetHistory.clear();
    m_settings = std::move(settings);
}

QStringList MapWindow::historyOf(const QComboBox* box) const
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

void MapWindow::setHistory(QComboBox* box, const QStringList& entries)
{
    // Changing the list must not touch what is typed in the box.
    const QString typed = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

void MapWindow::addToHistory(QComboBox* box, const QString& text)
{
    QStringList entries = historyOf(box);
    if (::addToHistory(entries, text, m_historyLimit))
        setHistory(box, entries);
}

void MapWindow::makeHomeDefault()
{
    m_settings.defaultHome = m_ui.homeBox->currentText().toUpper();
    saveSettings();
    m_measurement.takeHomePosition(m_ui.homeBox->currentText());
}

void MapWindow::makeTargetDefault()
{
    m_settings.defaultTarget = m_ui.targetBox->currentText().toUpper();
    saveSettings();
    m_measurement.takeHomePosition(m_ui.homeBox->currentText());
}

void MapWindow::eraseHistory(QComboBox* box)
{
    const bool home = box == m_ui.homeBox;
    const QString question = home ? QStringLiteral("Are you sure to erase the stored home locators?")
                                  : QStringLiteral("Are you sure to erase the stored target locators?");
    const QString title = home ? QStringLiteral("Erase Home Locators") : QStringLiteral("Erase Target Locators");
    if (m_context.prompts->show(this, question, title, Prompts::Icon::None, Prompts::Buttons::YesNo) !=
        Prompts::Answer::Yes)
        return;
    (home ? m_settings.defaultHome : m_settings.defaultTarget).clear();
    box->clear();
    box->clearEditText();
    saveSettings();
}
