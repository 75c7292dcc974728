// The map window's user maps: the User option, loading a map picture with its calibration, the map
// selector and its hand-back, and Reset Map.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/picture_file.h"
#include "common/prompts.h"
#include "map/map_files.h"
#include "map/map_surface.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Loads a map picture; only a regular file is read, so a stored path that names a pipe or a device (a
// hand-edited settings file) cannot hang the window, and a picture larger than any map is refused from
// its header before it is decoded. false when there is no picture.
bool loadMapPicture(const QString& path, QImage& picture)
{
    std::optional<QImage> read = picturefile::read(path);
    if (!read)
        return false;
    picture = std::move(*read);
    return true;
}

} // namespace

void MapWindow::showUserMap()
{
    m_ui.selectUserMapsButton->setEnabled(true);
    loadUserMap();
    if (m_ui.homeBox->currentText().size() >= 4)
        calculate();
}

void MapWindow::showEmptyMap()
{
    // No picture: the surface keeps its size and shows its bare background; the frame still applies,
    // so the read-out follows the pointer over it.
    QImage empty(m_ui.surface->contentsRect().size(), QImage::Format_RGB32);
    empty.fill(palette().color(QPalette::Window));
    m_ui.surface->setPicture(empty);
}

void MapWindow::loadUserMap()
{
    leaveAzimuthalMap();
    const QString& map = m_context.values.CurrentMap;
    QImage picture;
    if (!map.isEmpty() && loadMapPicture(map, picture))
        m_ui.surface->setPicture(picture);
    else if (map.isEmpty() || m_ui.surface->image().isNull())
        showEmptyMap(); // a picture that cannot be loaded leaves the previous one in place, if there is one

    // A missing calibration file reads as empty fields, which give the world frame.
    const MapCalibration calibration = mapfiles::readCalibration(map).calibration;
    if (calibration.usesWorldFrame())
        applyScale(float(MapFrame::WorldLeft), float(MapFrame::WorldTop), float(MapFrame::WorldWidth),
                   float(MapFrame::WorldHeight));
    else
        applyScale(float(calibration.left), float(calibration.top), float(calibration.width),
                   float(calibration.height));
    m_markerRadius = MapFrame::markerRadiusFor(m_scaleWidth);
    applyWindowSizeRule(true);
    if (!calibration.description.isEmpty())
        setWindowTitle(m_titlePrefix + QStringLiteral(" Map: ") + calibration.description);
}

void MapWindow::selectUserMaps()
{
    m_context.values.PreviousMap = m_context.values.CurrentMap;
    if (!m_context.windows)
        return;
    QPointer<MapWindow> alive(this);
    m_context.windows->openMapSelector(this, [alive] {
        if (alive)
            alive->mapSelectorClosed();
    });
}

void MapWindow::mapSelectorClosed()
{
    const QString& map = m_context.values.CurrentMap;
    if (map == m_context.values.PreviousMap || map.size() <= 4)
        return;
    loadUserMap();
    const int error = mapfiles::readCalibration(map).error;
    if (error != 0) {
        m_context.prompts->warning(this,
                                   QStringLiteral("No locator .ini file of map: ") + map.toUpper() +
                                       QStringLiteral("\rUsing default world coordinates."),
                                   QStringLiteral("Loading map info = ") + QString::number(error));
        return;
    }
    if (m_ui.homeBox->currentText().size() >= 4)
        calculate();
}

void MapWindow::resetMap()
{
    if (m_projection.isAzimuthal() || m_ui.worldOption->isChecked()) {
        // The program's own maps stay as they are shown, zoomed or not.
        m_ui.surface->clearDrawings();
    } else if (m_context.values.CurrentMap.size() >= 5) {
        QImage picture;
        if (loadMapPicture(m_context.values.CurrentMap, picture))
            m_ui.surface->setPicture(picture);
    }
    m_ui.markers->hideAll();
}
