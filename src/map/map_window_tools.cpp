// The map window's clipboard, screenshots and pop-up menu: Copy results, Copy map, Save map and the
// entries of the right-button menu.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/clipboard_handoff.h"
#include "common/error_numbers.h"
#include "common/file_lookup.h"
#include "common/picture_file.h"
#include "common/program_folder.h"
#include "common/prompts.h"
#include "common/text_file.h"
#include "common/text_helpers.h"
#include "map/map_files.h"
#include "map/map_surface.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

QString MapWindow::resultsText() const
{
    const QString end = platformLineEnds(QStringLiteral("\n"));
    // The labels' own leading blanks stay: the captions and values are joined without a blank.
    return QStringLiteral("Home locator:") + m_ui.homeBox->currentText().toUpper() + end +
           QStringLiteral("Target Locator:") + m_ui.targetBox->currentText().toUpper() + end +
           QStringLiteral("Distance:") + m_ui.resultKilometres->text() + end + QStringLiteral("Distance:") +
           m_ui.resultMiles->text() + end + QStringLiteral("Azimuth :") + m_ui.resultAzimuth->text() + end +
           QStringLiteral("Longitude:") + m_ui.resultLongitude->text() + end + QStringLiteral("Latitude:") +
           m_ui.resultLatitude->text() + end;
}

void MapWindow::copyResults()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(resultsText());
}

void MapWindow::copyMapPicture()
{
    // The surface's picture already holds every line, circle and point drawn on it; the markers are
    // controls of their own and stay out.
    QGuiApplication::clipboard()->setImage(m_ui.surface->image());
    m_context.prompts->show(this, QStringLiteral("Picture of the current map copied to clipboard"),
                            QStringLiteral("Copy map"), Prompts::Icon::None);
}

void MapWindow::saveMapScreenshot()
{
    const QString folder = m_context.folder.file(mapfiles::SavedMapsFolder);
    const QString stamp = mapfiles::dateStamp();
    const QString name = mapfiles::screenshotName(stamp, mapfiles::nextScreenshotNumber(folder, stamp));
    // An existing file of that name is replaced, whatever the case of its name.
    const QString path = findCaseInsensitive(folder, name);

    int error = 0;
    if (!QFileInfo(folder).isDir()) {
        error = errors::PathNotFound; // path not found: the folder was removed since the window was loaded
    } else {
        // Written aside and moved over an old file, so a failed save never leaves half a picture.
        QSaveFile file(path);
        QImageWriter writer(&file, "bmp");
        // Only over a regular file: a pipe, a device or a folder of that name is a failed save.
        if (!textfile::openForReplacing(file) || !writer.write(m_ui.surface->image()) || !file.commit())
            error = errors::PathFileAccessError;
    }
    if (error != 0) {
        m_context.prompts->warning(this, QStringLiteral("Could not save map: Err ") + QString::number(error),
                                   m_context.info.title);
        return;
    }
    // The whole path, so the user finds the picture.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    m_context.prompts->information(this,
                                   QStringLiteral("Current screen (map) saved as ''") + shown + QStringLiteral("''"),
                                   QStringLiteral("Save Screen"));
}

void MapWindow::mapPressed(Qt::MouseButton button, float x, float y)
{
    if (button != Qt::RightButton)
        return;
    m_clickX = x;
    m_clickY = y;
    const std::optional<geo::Position> place = m_view->placeAt(QPointF(x, y));
    m_clickLocator = place ? m_measurement.readingAt(place->longitude, place->latitude).locator : QString();
    m_ui.setTargetEntry->setEnabled(!m_clickLocator.isEmpty());
    m_ui.setHomeEntry->setEnabled(!m_clickLocator.isEmpty());
    m_clickReadout = {m_ui.pointerLongitude->text(), m_ui.pointerLatitude->text(), m_ui.pointerLocator->text()};
    const QStringList captions = popupCaptions(m_clickReadout.locator);
    m_ui.popupEntries[3]->setText(captions.at(3));
    m_ui.popupEntries[4]->setText(captions.at(4));
    // Opened without a nested event loop; the chosen entry runs runPopupEntry.
    m_ui.popupMenu->popup(QCursor::pos());
}

void MapWindow::runPopupEntry(int index)
{
    switch (index) {
    case 0: {
        m_view->drawPointerCircle(QPointF(m_clickX, m_clickY));
        const QString end = platformLineEnds(QStringLiteral("\n"));
        QGuiApplication::clipboard()->setText(QStringLiteral("Mouse Pointer World Coordinates") + end +
                                              QStringLiteral("Longitude=") + m_clickReadout.longitude + end +
                                              QStringLiteral("Latitude=") + m_clickReadout.latitude + end +
                                              QStringLiteral("Locator=") + m_clickReadout.locator);
        m_context.prompts->show(this, QStringLiteral("Mouse pointer World coordinates postition copied to clipboard"),
                                QStringLiteral("Copy"), Prompts::Icon::None);
        break;
    }
    case 1: copyMapPicture(); break;
    case 3: m_ui.homeBox->setEditText(m_clickReadout.locator); break;
    case 4: m_ui.targetBox->setEditText(m_clickReadout.locator); break;
    case 6: resetMap(); break;
    case 8: saveMapScreenshot(); break;
    default: // the separators and "Exit menu"
        break;
    }
}

void MapWindow::setHereAs(QComboBox* box)
{
    if (m_clickLocator.isEmpty())
        return;
    box->setEditText(m_clickLocator);
    calculate();
}

void MapWindow::openPrefixFinder()
{
    if (m_context.windows)
        m_context.windows->openFinder();
}

void MapWindow::openManual()
{
    if (m_context.windows)
        m_context.windows->openManual(this, 0); // 0: the map tool's manual
}

void MapWindow::openAbout()
{
    if (m_context.windows)
        m_context.windows->openAbout(this, Modality::Modeless);
}

void MapWindow::openConverter()
{
    if (m_context.windows)
        m_context.windows->openConverter(this);
}

void MapWindow::openNotebook()
{
    if (m_context.windows)
        m_context.windows->openNotebook(this, Modality::Modal);
}
