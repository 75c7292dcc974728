#include "map/map_window.h"

#include "app/app_context.h"
#include "app/command_line.h"
#include "common/field_parse.h"
#include "common/map_settings_file.h"
#include "common/picture_file.h"
#include "common/prompts.h"
#include "common/screen_fit.h"
#include "common/text_boxes.h"
#include "common/text_helpers.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "geo/number_text.h"
#include "map/map_markers.h"
#include "map/map_pictures.h"
#include "map/map_readout.h"
#include "map/map_surface.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The window size rule: a picture box wider than this (twips) fits the window to it.
constexpr int FitWidthTwips = 11800;
constexpr int FitHeightTwips = 6000;
constexpr int WindowExtraWidthTwips = 80;
constexpr int WindowExtraHeightTwips = 1910;
// The controls stand above the map in a band this high, laid out within the width of the window at
// the world map; they grow with the layout factor, the map keeps its picture's size in pixels.
constexpr int ControlsHeightTwips = 1440;
constexpr int ControlsWidthTwips = 12050 - NonClientWidthTwips;
// The least height of the map area when the screen is too low for the whole map.
constexpr int LeastMapAreaHeight = 120;

const QColor LineColour(15, 0, 0);
const QColor MarkerRed(128, 0, 0);
const QColor MarkerYellow(255, 255, 0);

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

MapWindow::MapWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context),
      m_worldMapPicture(std::async(std::launch::async,
                                   [] { return picturefile::readBuiltInPng(QStringLiteral(":/map/worldmap.png")); })),
      m_placement(this, context.values.MapLeft, context.values.MapTop)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single border that keeps the minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildLayout();
    buildMenu();
    connectControls();
    buildViewOptions();
    applyWindowSizeRule(false);
    load();
}

MapWindow::~MapWindow()
{
    // The child controls outlive this part of the window while QWidget deletes them; what they send
    // then (focus changes, the combo boxes' signals) must not reach the map window any more.
    for (QComboBox* box : {m_ui.homeBox, m_ui.targetBox}) {
        box->removeEventFilter(this);
        box->disconnect(this);
    }
    m_ui.targetBox->view()->removeEventFilter(this);
    m_ui.targetBox->view()->viewport()->removeEventFilter(this);
    m_ui.surface->disconnect(this);
}

void MapWindow::connectControls()
{
    connect(m_ui.surface, &MapSurface::mouseMoved, this,
            [this](QPointF frame, Qt::MouseButtons) { showPointerPosition(float(frame.x()), float(frame.y())); });
    connect(m_ui.surface, &MapSurface::doubleClicked, this, &MapWindow::calculateToPointer);
    connect(m_ui.calculateButton, &QPushButton::clicked, this, &MapWindow::calculate);
    connect(m_ui.defaultHomeButton, &QPushButton::clicked, this, &MapWindow::makeHomeDefault);
    connect(m_ui.defaultTargetButton, &QPushButton::clicked, this, &MapWindow::makeTargetDefault);
    connect(m_ui.eraseHomeButton, &QPushButton::clicked, this, [this] { eraseHistory(m_ui.homeBox); });
    connect(m_ui.eraseTargetButton, &QPushButton::clicked, this, [this] { eraseHistory(m_ui.targetBox); });
    // An option that becomes selected, by the user or from the program, applies its map.
    connect(m_ui.worldOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showWorldMap();
    });
    connect(m_ui.userOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showUserMap();
    });
    connect(m_ui.selectUserMapsButton, &QPushButton::clicked, this, &MapWindow::selectUserMaps);
    connect(m_ui.resetMapButton, &QPushButton::clicked, this, &MapWindow::resetMap);
    connect(m_ui.copyResultsButton, &QPushButton::clicked, this, &MapWindow::copyResults);
    connect(m_ui.copyMapButton, &QPushButton::clicked, this, &MapWindow::copyMapPicture);
    connect(m_ui.saveMapButton, &QPushButton::clicked, this, &MapWindow::saveMapScreenshot);
    connect(m_ui.surface, &MapSurface::mousePressed, this,
            [this](QPointF frame, Qt::MouseButton button) { mapPressed(button, float(frame.x()), float(frame.y())); });
    connect(m_ui.finderButton, &QPushButton::clicked, this, &MapWindow::openPrefixFinder);
    connect(m_ui.manualButton, &QPushButton::clicked, this, &MapWindow::openManual);
    connect(m_ui.aboutButton, &QPushButton::clicked, this, &MapWindow::openAbout);
    connect(m_ui.converterButton, &QPushButton::clicked, this, &MapWindow::openConverter);
    connect(m_ui.notebookButton, &QPushButton::clicked, this, &MapWindow::openNotebook);
    m_ui.logo->installEventFilter(this); // its double-click opens About
    // Qt also reports an editable box as activated when it loses the focus with a text that is in its
    // list; only an entry picked from the list (mouse or keyboard in the open list) runs Calculate.
    QAbstractItemView* list = m_ui.targetBox->view();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(m_ui.targetBox, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_pickedFromList, false))
            return;
        if (m_ui.targetBox->currentText().size() > 3)
            calculate();
    });
}

void MapWindow::load()
{
    m_historyLimit = 50;
    const QString folder = m_context.folder.path();
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    m_titlePrefix = m_context.info.titleVersion() + QStringLiteral(" |- Varnhold -|");
    // The title until a map names itself (a user map without a description does not).
    setWindowTitle(m_titlePrefix);
    if (!folder.isEmpty()) {
        for (const QString& name : {QStringLiteral("Maps"), QStringLiteral("SavedMaps")}) {
            const QString path = m_context.folder.file(name);
            if (!QFileInfo(path).isDir())
                QDir().mkdir(path);
        }
    }
    loadSettings();

    // The azimuthal map is shown once the home is known; the flat map comes first, as without it.
    const bool azimuthal = m_viewOptions->isOn(MapViewOptions::Option::Azimuthal);
    if (m_settings.mapType == 1 && m_context.values.CurrentMap.size() > 4) {
        m_ui.userOption->setChecked(true); // applies the user map
    } else {
        const QSignalBlocker quiet(m_ui.worldOption); // selected already or not: its handler runs once
        m_ui.worldOption->setChecked(true);
        showWorldMap();
    }

    if (m_settings.defaultHome.size() > 3) {
        m_ui.homeBox->setEditText(m_settings.defaultHome);
        m_state.HomeLocator = m_ui.homeBox->currentText().toStdString();
        geo::CalcHomePos(m_state, m_ui.homeBox->currentText().toStdString());
    } else {
        m_ui.homeBox->clearEditText();
    }
    if (m_settings.defaultTarget.size() > 3)
        m_ui.targetBox->setEditText(m_settings.defaultTarget);
    else
        m_ui.targetBox->clearEditText();
    if (azimuthal) {
        const QSignalBlocker quiet(m_viewOptions);
        m_viewOptions->set(MapViewOptions::Option::Azimuthal, true);
        drawAzimuthalMap();
    }

    m_context.loadValues();
    m_placement.restore();
    show();
    // The window is on its way to the screen; the pictures are there for its first painting.
    setPictures();

    if (!m_context.values.StartupArgument.isEmpty()) {
        m_ui.homeBox->setEditText(trimBlanks(m_context.values.StartupArgument).toUpper());
        m_context.values.StartupArgument.clear();
        calculate();
    }
}

void MapWindow::activate()
{
    if (m_ui.homeBox->currentText().size() < 4) {
        m_ui.homeBox->setFocus();
    } else {
        m_ui.targetBox->setFocus();
        m_state.HomeLocator = m_ui.homeBox->currentText().toStdString();
        geo::CalcHomePos(m_state, m_ui.homeBox->currentText().toStdString());
    }
    m_ui.startupCheck->setChecked(m_context.values.StartupChoice != 0);
    if (isMinimized())
        showNormal();
}

void MapWindow::showMapWindow()
{
    // A minimised window comes back as it was before.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MapWindow::calculateHome(const QString& locator)
{
    m_ui.homeBox->setEditText(locator);
    calculate();
}

void MapWindow::calculateTarget(const QString& locator)
{
    m_ui.targetBox->setEditText(locator);
    calculate();
}

void MapWindow::calculateFor(const QString& home, const QString& target)
{
    m_ui.homeBox->setEditText(home);
    m_ui.targetBox->setEditText(target);
    calculate();
}

void MapWindow::showWorldMap()
{
    leaveAzimuthalMap();
    m_ui.selectUserMapsButton->setEnabled(false);
    mappictures::showWorldMap(*m_ui.surface, m_ui.worldPicture->pixmap().toImage());
    applyScale(float(MapFrame::WorldLeft), float(MapFrame::WorldTop), float(MapFrame::WorldWidth),
               float(MapFrame::WorldHeight));
    m_markerRadius = MapFrame::WorldMarkerRadius;
    if (m_ui.surface->width() * TwipsPerPixel > FitWidthTwips)
        applyWindowSizeRule(false);
    setWindowTitle(m_titlePrefix + QStringLiteral(" Map: World"));
    if (m_ui.homeBox->currentText().size() >= 4)
        calculate();
}

void MapWindow::applyScale(float left, float top, float width, float height)
{
    m_scaleLeft = left;
    m_scaleTop = top;
    m_scaleWidth = width;
    m_scaleHeight = height;
    m_ui.surface->setScale(left, top, width, height);
}

void MapWindow::applyWindowSizeRule(bool userMap)
{
    const int pictureWidth = m_ui.surface->width() * TwipsPerPixel;
    const int pictureHeight = m_ui.surface->height() * TwipsPerPixel;
    if (pictureWidth > FitWidthTwips) {
        m_windowWidthTwips = pictureWidth + WindowExtraWidthTwips;
        m_windowHeightTwips = pictureHeight + WindowExtraHeightTwips;
    }
    if (userMap && pictureHeight > FitHeightTwips)
        m_windowHeightTwips = pictureHeight + WindowExtraHeightTwips;
    // The rule's client area is the controls' band and the map area below it; the status line lies
    // below what the rule sizes, and the window grows by its height. At a layout factor of 1 this is
    // the rule's size less the title bar and borders, at 15 twips to a pixel.
    const int controlsHeight = px(ControlsHeightTwips);
    const int statusHeight = scaled(StatusLineHeight);
    const QSize map((m_windowWidthTwips - NonClientWidthTwips) / TwipsPerPixel,
                    (m_windowHeightTwips - NonClientHeightTwips - ControlsHeightTwips) / TwipsPerPixel);
    // A window never larger than the room on its screen: the map area shrinks and scrolls first.
    const QSize room = roomOnScreen(this);
    const int width = std::max(px(ControlsWidthTwips), std::min(map.width(), room.width()));
    const int lowest = std::min(map.height(), scaled(LeastMapAreaHeight));
    const QSize area(std::min(map.width(), width),
                     std::max(lowest, std::min(map.height(), room.height() - controlsHeight - statusHeight)));
    placeMap(QRect(QPoint(0, controlsHeight), area), area != map);
    const QSize content(width, controlsHeight + area.height() + statusHeight);
    if (m_ui.statusLine)
        m_ui.statusLine->setGeometry(0, controlsHeight + area.height(), width, statusHeight);
    // Where even the controls do not fit, the whole window scrolls.
    if (m_windowArea) {
        m_windowArea->widget()->setFixedSize(content);
        setFixedSize(content.boundedTo(room));
        m_windowArea->resize(size());
        return;
    }
    setFixedSize(content);
    m_windowArea = fitWindowTo(this, room);
}

void MapWindow::placeMap(const QRect& place, bool scrolls)
{
    MapSurface* surface = m_ui.surface;
    if (!scrolls) {
        if (m_mapArea) {
            m_mapArea->takeWidget();
            surface->setParent(m_mapArea->parentWidget());
            surface->show();
            m_mapArea->hide();
        }
        surface->move(place.topLeft());
        return;
    }
    if (!m_mapArea) {
        m_mapArea = new QScrollArea(surface->parentWidget());
        m_mapArea->setObjectName(QStringLiteral("MapArea"));
        m_mapArea->setFrameShape(QFrame::NoFrame);
        m_mapArea->setFocusPolicy(Qt::NoFocus);
        m_mapArea->setAccessibleName(QStringLiteral("Map area"));
    }
    if (m_mapArea->widget() != surface)
        m_mapArea->setWidget(surface); // the pointer read-out stays the surface's own: it scrolls with it
    m_mapArea->setGeometry(place);
    m_mapArea->show();
}

void MapWindow::calculate()
{
    const QString home = m_ui.homeBox->currentText();
    if (home.size() < 4 || home.size() > 6) {
        m_context.prompts->warning(this,
                                   QStringLiteral("Invallid locator! A locator must exist out of at least 4 characters "
                                                  "and no more then 6 in total. Examples: JO20, JO20AW"),
                                   QStringLiteral("Invalid Home Locator"));
        m_ui.homeBox->setFocus();
        return;
    }
    const QString target = m_ui.targetBox->currentText();
    const bool targetMissing = target.size() < 4 || target.size() > 6;

    if (!targetMissing) {
        if (withoutLeadingBlanks(target).size() < 3) {
            m_context.prompts->warning(this, QStringLiteral("Please enter a target locator!"),
                                       QStringLiteral("No locator"));
            m_ui.targetBox->setFocus();
            return;
        }
        addToHistory(m_ui.targetBox, target);
    }
    if (withoutLeadingBlanks(home).size() < 3) {
        m_context.prompts->warning(this, QStringLiteral("Please enter a home locator!"), QStringLiteral("No locator"));
        m_ui.homeBox->setFocus();
        return;
    }
    addToHistory(m_ui.homeBox, home);

    // A new home centres the azimuthal map on itself first.
    if (m_projection.isAzimuthal() && home != m_azimuthalHome)
        drawAzimuthalMap();

    geo::CalcHomePos(m_state, home.toStdString());
    m_state.HomeLocator = home.toStdString();
    m_state.WorkLocator = target.toStdString();
    geo::CalcDistance(m_state);

    if (!targetMissing) {
        if (m_state.DistanceText == "-1") {
            m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
            return;
        }
        const readout::CalculateTexts texts = readout::resultTexts(m_state, home == target);
        if (home == target)
            m_state.AzimuthText = " no";
        m_ui.resultLongitude->setText(texts.longitude);
        m_ui.resultLatitude->setText(texts.latitude);
        m_ui.resultKilometres->setText(texts.kilometres);
        m_ui.resultMiles->setText(texts.miles);
        m_ui.resultAzimuth->setText(texts.azimuth);
    } else if (!homeIsLocator(home)) {
        // Without a target the distance routine cannot tell about the home; a home that is no locator
        // would be marked at the position of an earlier measurement.
        m_context.prompts->warning(this, QStringLiteral("Invalid locator!"), m_context.info.title);
        return;
    }
    showLongPath(targetMissing);

    // Positions are taken before pending events run: a read-out in between rewrites the shared texts.
    const QPointF targetPosition = framePosition(float(geo::ParseSignedNumber(m_state.LongitudeText)),
                                                 float(geo::ParseSignedNumber(m_state.LatitudeText)));
    const QPointF homePosition = framePosition(m_state.HomeLongitude, m_state.HomeLatitude);
    const geo::LocatorState measured = m_state;
    const double radius = m_markerRadius;
    QPointer<MapWindow> alive(this);
    QCoreApplication::processEvents();
    if (!alive)
        return;

    if (!targetMissing)
        m_ui.surface->drawLine(homePosition, targetPosition, LineColour);
    drawGreatCirclePaths(measured, targetMissing);

    m_ui.surface->drawPoint(homePosition, Qt::black);
    m_ui.surface->drawCircle(homePosition, radius, MarkerRed);
    m_ui.surface->drawCircle(homePosition, radius / 1.5, MarkerRed);
    m_ui.surface->drawCircle(homePosition, radius / 2, MarkerYellow);
    m_ui.surface->drawPoint(homePosition, Qt::white);
    m_ui.markers->mark(0, homePosition);

    if (!targetMissing) {
        m_ui.surface->drawCircle(targetPosition, radius, MarkerRed);
        m_ui.surface->drawCircle(targetPosition, radius / 1.5, MarkerRed);
        m_ui.surface->drawPoint(targetPosition, MarkerYellow);
        m_ui.markers->mark(1, targetPosition);
    }

    m_ui.targetBox->setFocus();
    m_ui.targetBox->lineEdit()->setSelection(0, int(m_ui.targetBox->currentText().size()));
}

bool MapWindow::homeIsLocator(const QString& home) const
{
    std::string locator = home.toStdString();
    geo::PadLocator(locator);
    return geo::CheckLocator(locator);
}

void MapWindow::showPointerPosition(float x, float y)
{
    float lonW = MapFrame::longitudeWest(x);
    float latN = MapFrame::latitudeNorth(y);
    if (m_projection.isAzimuthal()) {
        // Off the disc there is no place to read out.
        const std::optional<geo::LatLon> place = m_projection.toPlace(QPointF(x, y));
        if (!place) {
            showHeading(false);
            return;
        }
        lonW = float(-place->longitude);
        latN = float(place->latitude);
    }
    m_ui.pointerLongitude->setText(readout::pointerDegrees(lonW, QLatin1Char('W'), QLatin1Char('E')));
    m_ui.pointerLatitude->setText(readout::pointerDegrees(latN, QLatin1Char('N'), QLatin1Char('S')));
    m_ui.pointerLocator->setText(QString::fromStdString(geo::World2Maiden(lonW, latN)));
    m_state.WorkLocator = m_ui.pointerLocator->text().toStdString();
    geo::CalcDistance(m_state);
    const bool measured = geo::ParseSignedNumber(m_state.DistanceText) >= 0;
    showHeading(measured);
    if (!measured)
        return;
    m_ui.pointerDistance->setText(QString::fromStdString(m_state.DistanceText).trimmed() + QStringLiteral(" Km"));
    m_ui.pointerMiles->setText(readout::pointerMiles(m_ui.pointerDistance->text()));
}

void MapWindow::calculateToPointer()
{
    m_ui.targetBox->setEditText(m_ui.pointerLocator->text());
    calculate();
}

void MapWindow::blinkHomeMarker() { m_ui.markers->blinkHome(); }

void MapWindow::blinkTargetMarker() { m_ui.markers->blinkTarget(); }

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
    geo::CalcHomePos(m_state, m_ui.homeBox->currentText().toStdString());
}

void MapWindow::makeTargetDefault()
{
    m_settings.defaultTarget = m_ui.targetBox->currentText().toUpper();
    saveSettings();
    geo::CalcHomePos(m_state, m_ui.homeBox->currentText().toStdString());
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

bool MapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_ui.targetBox && (watched == m_ui.targetBox->view() || watched == m_ui.targetBox->view()->viewport())) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonRelease) {
            m_pickedFromList = true;
        } else if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            // The open list takes Enter as a pick when it is offered as a shortcut.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_pickedFromList = true;
        } else if (type == QEvent::Hide && watched == m_ui.targetBox->view()) {
            // The pick is reported right after the list closes; anything later is no pick.
            QTimer::singleShot(0, this, [this] { m_pickedFromList = false; });
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_ui.logo) {
        if (event->type() == QEvent::MouseButtonDblClick)
            openAbout();
        return QWidget::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QComboBox*>(watched);
    if (box != m_ui.homeBox && box != m_ui.targetBox)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (box->lineEdit())
            upperCaseKeepingSelection(box->lineEdit());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (box == m_ui.homeBox && m_ui.targetBox->currentText().size() <= 3) {
            m_ui.targetBox->setFocus();
            return true;
        }
        m_ui.targetBox->setEditText(m_ui.targetBox->currentText().toUpper());
        if (box == m_ui.homeBox)
            m_ui.homeBox->setEditText(m_ui.homeBox->currentText().toUpper());
        calculate();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MapWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    auto& values = m_context.values;
    values.StartupChoice = m_ui.startupCheck->isChecked() ? 1 : 0;
    m_placement.save();
    m_context.saveValues();
    m_context.closeSplash();
    event->accept();
}
