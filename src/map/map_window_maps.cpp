// The map window's maps: the World and User options, loading a user map with its calibration, the map
// selector and its hand-back, Reset Map, the azimuthal map and the other view options.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/picture_file.h"
#include "common/prompts.h"
#include "common/twips.h"
#include "geo/locator.h"
#include "map/map_files.h"
#include "map/map_surface.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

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

void MapWindow::showWorldMap()
{
    leaveAzimuthalMap();
    m_ui.selectUserMapsButton->setEnabled(false);
    m_view->showWorld(m_ui.worldPicture->pixmap().toImage());
    if (m_ui.surface->naturalSize().width() * TwipsPerPixel > FitWidthTwips)
        applyWindowSizeRule(false);
    setWindowTitle(m_titlePrefix + QStringLiteral(" Map: World"));
    if (geo::hasLocatorShape(m_ui.homeBox->currentText()))
        calculate();
}

void MapWindow::showUserMap()
{
    m_ui.selectUserMapsButton->setEnabled(true);
    loadUserMap();
    if (geo::hasLocatorShape(m_ui.homeBox->currentText()))
        calculate();
}

QImage MapWindow::emptyMapPicture() const
{
    // No picture: the surface keeps its size and shows its bare background; the frame still applies,
    // so the read-out follows the pointer over it.
    QImage empty(m_ui.surface->contentsRect().size(), QImage::Format_RGB32);
    empty.fill(palette().color(QPalette::Window));
    return empty;
}

void MapWindow::loadUserMap()
{
    leaveAzimuthalMap();
    const QString& map = m_context.values.CurrentMap;
    QImage picture;
    const bool loaded = !map.isEmpty() && loadMapPicture(map, picture);
    if (!loaded && (map.isEmpty() || m_ui.surface->image().isNull()))
        picture = emptyMapPicture(); // a picture that cannot be loaded leaves the previous one in place, if any

    // A missing calibration file reads as empty fields, which give the world frame.
    const MapCalibration calibration = mapfiles::readCalibration(map).calibration;
    const bool world = calibration.usesWorldFrame();
    const auto width = float(world ? MapFrame::WorldWidth : calibration.width);
    m_view->showFlat(picture, float(world ? MapFrame::WorldLeft : calibration.left),
                     float(world ? MapFrame::WorldTop : calibration.top), width,
                     float(world ? MapFrame::WorldHeight : calibration.height), MapFrame::markerRadiusFor(width));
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
    if (geo::hasLocatorShape(m_ui.homeBox->currentText()))
        calculate();
}

void MapWindow::resetMap()
{
    // The azimuthal map's picture is the view's own; a flat map's is the world picture or the user map's file.
    QImage picture;
    if (!m_view->isAzimuthal()) {
        if (m_ui.worldOption->isChecked())
            picture = m_ui.worldPicture->pixmap().toImage();
        else if (m_context.values.CurrentMap.size() >= 5)
            loadMapPicture(m_context.values.CurrentMap, picture);
    }
    m_view->reset(picture);
}

void MapWindow::viewOptionChanged(MapViewOptions::Option option, bool on)
{
    switch (option) {
    case MapViewOptions::Option::Greyline: m_view->setGreyline(on); break;
    case MapViewOptions::Option::GreatCirclePath:
        // The map is drawn again as after a change of map, with or without the paths.
        if (m_view->isAzimuthal())
            showAzimuthalMap();
        else
            showFlatMap();
        break;
    case MapViewOptions::Option::Azimuthal:
        if (on)
            showAzimuthalMap();
        else
            showFlatMap();
        break;
    }
}

void MapWindow::showFlatMap()
{
    if (m_ui.userOption->isChecked())
        showUserMap();
    else
        showWorldMap();
}

void MapWindow::leaveAzimuthalMap()
{
    // The title names the flat map again until the map shown names itself.
    if (m_view->isAzimuthal())
        setWindowTitle(m_flatTitle);
    m_azimuthalHome.clear();
    if (m_viewOptions->isOn(MapViewOptions::Option::Azimuthal)) {
        const QSignalBlocker quiet(m_viewOptions); // the option is stored off; the map is being shown
        m_viewOptions->set(MapViewOptions::Option::Azimuthal, false);
    }
}

void MapWindow::showAzimuthalMap()
{
    drawAzimuthalMap();
    if (geo::hasLocatorShape(m_ui.homeBox->currentText()))
        calculate();
}

void MapWindow::chooseUserMap()
{
    showUserMap();
    // No user map chosen yet: rather than leave the user before an empty map, the selector opens.
    if (m_context.values.CurrentMap.size() <= 4)
        selectUserMaps();
}

void MapWindow::followHomeBox()
{
    m_homeRestTimer->stop();
    const QString home = m_ui.homeBox->currentText();
    if (!m_view->isAzimuthal() || home.compare(m_azimuthalHome, Qt::CaseInsensitive) == 0)
        return;
    if (geo::hasLocatorShape(home, {.atMostSix = true}) && geo::isHomeLocator(home.toStdString()))
        drawAzimuthalMap();
}
