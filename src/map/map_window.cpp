// The map window's building and loading, its activation and closing, and the keys of its locator boxes.
#include "map/map_window.h"

#include "app/app_context.h"
#include "common/picture_file.h"
#include "common/station_dialog.h"
#include "common/text_boxes.h"
#include "common/text_helpers.h"
#include "geo/locator.h"
#include "map/map_markers.h"
#include "map/map_surface.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <utility>

MapWindow::MapWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context),
      m_worldMapPicture(std::async(std::launch::async,
                                   [] { return picturefile::readBuiltInPng(QStringLiteral(":/map/worldmap.png")); })),
      m_placement(this, context.values.MapLeft, context.values.MapTop)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A window that opens at the size rule's size and can be resized and maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    buildLayout();
    buildMenu();
    buildViewOptions();
    connectControls();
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
            chooseUserMap();
    });
    connect(m_ui.selectUserMapsButton, &QPushButton::clicked, this, &MapWindow::selectUserMaps);
    connect(m_ui.resetMapButton, &QPushButton::clicked, this, &MapWindow::resetMap);
    connect(m_ui.copyResultsButton, &QPushButton::clicked, this, &MapWindow::copyResults);
    connect(m_ui.copyMapButton, &QPushButton::clicked, this, &MapWindow::copyMapPicture);
    connect(m_ui.saveMapButton, &QPushButton::clicked, this, &MapWindow::saveMapScreenshot);
    // A new picture takes the room the window gives the map.
    connect(m_ui.surface, &MapSurface::pictureChanged, this, [this] {
        if (!m_mapArea.isEmpty())
            placeMap();
    });
    connect(m_ui.surface, &MapSurface::mousePressed, this,
            [this](QPointF frame, Qt::MouseButton button) { mapPressed(button, float(frame.x()), float(frame.y())); });
    connect(m_ui.finderButton, &QPushButton::clicked, this, &MapWindow::openPrefixFinder);
    connect(m_ui.manualButton, &QPushButton::clicked, this, &MapWindow::openManual);
    connect(m_ui.aboutButton, &QPushButton::clicked, this, &MapWindow::openAbout);
    connect(m_ui.converterButton, &QPushButton::clicked, this, &MapWindow::openConverter);
    connect(m_ui.notebookButton, &QPushButton::clicked, this, &MapWindow::openNotebook);
    for (int index = 0; index < static_cast<int>(m_ui.popupEntries.size()); ++index)
        connect(m_ui.popupEntries[std::size_t(index)], &QAction::triggered, this,
                [this, index] { runPopupEntry(index); });
    connect(m_ui.setTargetEntry, &QAction::triggered, this, [this] { setHereAs(m_ui.targetBox); });
    connect(m_ui.setHomeEntry, &QAction::triggered, this, [this] { setHereAs(m_ui.homeBox); });
    connect(m_ui.stationEntry, &QAction::triggered, this, &MapWindow::askForStation);
    connect(m_viewOptions, &MapViewOptions::changed, this, &MapWindow::viewOptionChanged);
    // A click on the option already chosen still leaves the azimuthal map for it.
    connect(m_ui.worldOption, &QRadioButton::clicked, this, [this] {
        if (m_view->isAzimuthal())
            showWorldMap();
    });
    connect(m_ui.userOption, &QRadioButton::clicked, this, [this] {
        if (m_view->isAzimuthal())
            chooseUserMap();
    });
    // Off the map the read-out goes back to rest.
    connect(m_ui.surface, &MapSurface::pointerLeft, this, &MapWindow::showPointerAtRest);
    // The azimuthal map follows a new home as soon as it is a locator.
    connect(m_ui.homeBox, &QComboBox::editTextChanged, this, [this] {
        if (m_view->isAzimuthal())
            m_homeRestTimer->start();
    });
    connect(m_homeRestTimer, &QTimer::timeout, this, &MapWindow::followHomeBox);
    m_ui.logo->installEventFilter(this); // its double-click opens About
    // Qt also reports an editable box as activated when it loses the focus with a text that is in its
    // list; only an entry picked from the list (mouse or keyboard in the open list) runs Calculate.
    QAbstractItemView* list = m_ui.targetBox->view();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(m_ui.targetBox, &QComboBox::activated, this, [this] {
        if (!std::exchange(m_pickedFromList, false))
            return;
        if (geo::hasLocatorShape(m_ui.targetBox->currentText()))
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

    if (geo::hasLocatorShape(m_settings.defaultHome)) {
        m_ui.homeBox->setEditText(m_settings.defaultHome);
        m_measurement.setHome(m_ui.homeBox->currentText());
        m_measurement.takeHomePosition(m_ui.homeBox->currentText());
    } else {
        m_ui.homeBox->clearEditText();
    }
    if (geo::hasLocatorShape(m_settings.defaultTarget))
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
    if (!geo::hasLocatorShape(m_ui.homeBox->currentText())) {
        m_ui.homeBox->setFocus();
    } else {
        m_ui.targetBox->setFocus();
        m_measurement.setHome(m_ui.homeBox->currentText());
        m_measurement.takeHomePosition(m_ui.homeBox->currentText());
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

void MapWindow::takeDefaultHome(const QString& locator)
{
    m_ui.homeBox->setEditText(locator);
    makeHomeDefault();
}

void MapWindow::askForStation()
{
    auto* dialog =
        new StationDialog(*m_context.prompts, m_context.store, settingsPath(), m_context.info.version(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { takeDefaultHome(dialog->home()); });
    dialog->open();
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

void MapWindow::blinkHomeMarker() { m_ui.markers->blinkHome(); }

void MapWindow::blinkTargetMarker() { m_ui.markers->blinkTarget(); }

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
        if (box == m_ui.homeBox && !geo::hasLocatorShape(m_ui.targetBox->currentText())) {
            followHomeBox();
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
