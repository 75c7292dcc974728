#pragma once

#include "app/window_directory.h"
#include "common/map_settings_file.h"
#include "common/text_file.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "map/map_frame.h"
#include "map/map_measurement.h"
#include "map/map_view.h"
#include "map/map_view_options.h"
#include "map/map_window_layout.h"

#include <QImage>
#include <QStyle>
#include <QWidget>

#include <future>
#include <utility>
#include <vector>

struct AppContext;
class QComboBox;
class MapRotator;
class QScrollArea;

// Locator map main window (Varnhold): wires the controls to what is measured (MapMeasurement: the home,
// Calculate, the read-out) and to what the map shows (MapView: picture, projection, layers, drawings,
// markers). It owns the controls, the settings file and the histories, the window size rule, the pop-up
// menu, the clipboard and the screenshots.
//
// Its files call one another in one direction only: map_window.cpp (building, loading, activation, keys)
// -> map_window_tools.cpp (clipboard, screenshots, pop-up menu, the other windows) -> map_window_maps.cpp
// (World, User, azimuthal map, view options, user maps and the selector) -> map_window_calculate.cpp
// (Calculate and the read-out) -> map_window_settings.cpp (settings file, histories, "def", erase) ->
// map_window_layout.cpp (controls, menu, pictures, size rule).
class MapWindow : public QWidget, public LocatorMapLink {
    Q_OBJECT
public:
    explicit MapWindow(AppContext& context, QWidget* parent = nullptr);
    ~MapWindow() override;

    // The window's controls, for the tests and the screenshots; the window alone changes what they hold.
    const MapWindowUi& ui() const { return m_ui; }
    // The default locators and the map choice (the current map is values.CurrentMap, the histories are
    // the boxes' lists).
    const MapSettings& settings() const { return m_settings; }

    // Runs each time the window becomes the program's active window.
    void activate();

    void showMapWindow() override;
    void calculateHome(const QString& locator) override;
    void calculateTarget(const QString& locator) override;
    void takeDefaultHome(const QString& locator) override;

    // Calculate: checks the home and target boxes, keeps both in their histories, shows distance,
    // azimuth and the target's position, and marks home and target on the map.
    void calculate();
    // Puts home and target into their boxes and runs Calculate (the state of the project's screenshot).
    void calculateFor(const QString& home, const QString& target);

    // The mouse read-out for a pointer at frame position (x, y) of the map surface.
    void showPointerPosition(float x, float y);
    // Double-click on the map: the locator under the pointer becomes the target, then Calculate.
    void calculateToPointer();
    // One tick of the home and target blink timers.
    void blinkHomeMarker();
    void blinkTargetMarker();

    // World option: the built-in world map with the world frame.
    void showWorldMap();
    // User option: the current user map with its calibration; Select User Maps can be pressed.
    void showUserMap();
    // Loads values.CurrentMap and its calibration file onto the map: the frame values of the file (the
    // world frame when it has none), the marker radius the frame width / 400, the window fitted, the
    // title from the description.
    void loadUserMap();
    // Select User Maps: opens the map selector; a newly chosen map is shown when it closes.
    void selectUserMaps();
    // What Select User Maps does once the selector has closed.
    void mapSelectorClosed();
    // Reset Map: the current picture without anything drawn on it, the markers hidden.
    void resetMap();

    // Copy results: the seven result lines as text on the clipboard.
    void copyResults();
    QString resultsText() const;
    // Copy map: the map picture with everything drawn on it onto the clipboard.
    void copyMapPicture();
    // Save map: the map picture as the next numbered screenshot of the day in SavedMaps.
    void saveMapScreenshot();

    // A button pressed on the map at frame position (x, y): the right button opens the pop-up menu.
    void mapPressed(Qt::MouseButton button, float x, float y);
    // The pop-up menu entry `index` (0 to 10) was chosen.
    void runPopupEntry(int index);
    // "Set as target here", "Set as home here": the locator where the right button was pressed goes into
    // `box` (the target or the home box), then Calculate.
    void setHereAs(QComboBox* box);
    // "Your station...": the call sign and home locator asked for; the home accepted becomes the
    // default home (in the home box and Varnhold.ini), as the prefix finder's dialog makes it.
    void askForStation();
    // The captions of the eleven pop-up menu entries for the locator under the pointer.
    static QStringList popupCaptions(const QString& locator);

    // Tool buttons and the logo.
    void openPrefixFinder();
    void openManual(); // the map manual
    void openAbout();
    void openConverter();
    void openNotebook();

    // Map settings file: write it whole, read it into the window state and the two histories.
    void saveSettings();
    void loadSettings();
    // Adds a locator to the history list of `box` (see the history rule in map_settings_file.h).
    void addToHistory(QComboBox* box, const QString& text);

    // "def" of the home box and of the target box: the locator becomes the default.
    void makeHomeDefault();
    void makeTargetDefault();
    // Erases the home or the target history (`box` is one of the two locator boxes), after asking.
    void eraseHistory(QComboBox* box);

    // The window's outer size in twips as the window size rule sets it (the client area is this less
    // the title bar and borders of a fixed single-border window).
    int windowWidthTwips() const { return m_windowWidthTwips; }
    int windowHeightTwips() const { return m_windowHeightTwips; }
    static constexpr int NonClientWidthTwips = ::NonClientWidthTwips;
    static constexpr int NonClientHeightTwips = ::NonClientHeightTwips;

    QStringList historyOf(const QComboBox* box) const;

    // Where the right button was last pressed on the map, in frame units.
    float clickX() const { return m_clickX; }
    float clickY() const { return m_clickY; }

    // The status line below the map and the view options. The status line's height is added
    // below the window size rule's size.
    static constexpr int StatusLineHeight = 20; // pixels at a layout factor of 1
    // The room below the controls the map is shown in (in the window, or in the scrolling window).
    // Where the screen has no room for the controls, the scroll area that scrolls the whole window.
    QRect mapArea() const { return m_mapArea; }
    QScrollArea* windowArea() const { return m_windowArea; }
    MapViewOptions& viewOptions() const { return *m_viewOptions; }
    // The antenna rotator's entries, status and beam (map_rotator.*).
    MapRotator& rotator() const { return *m_rotator; }
    // The home and what Calculate measured.
    const MapMeasurement& measurement() const { return m_measurement; }
    // What the map shows: its picture's frame and projection, the marker radius, the layers (the greyline
    // with its clock).
    MapView& view() { return *m_view; }
    const MapView& view() const { return *m_view; }
    // Shows the azimuthal map centred on the home in the home box (the last home measured when the box
    // holds none), with the window fitted to it; then Calculate as a change of map does.
    void showAzimuthalMap();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // map_window_layout.cpp: creates the controls; the pop-up menu with its eleven entries; the status
    // line and the view options; the pictures of the picture buttons and the logo, given once the window
    // is shown and before it is first painted (looking them up in the icon theme and drawing the logo's
    // lettering need not hold up the window's appearing).
    void buildLayout();
    void nameForScreenReaders();
    void buildMenu();
    void buildViewOptions();
    void setPictures();
    // The window size rule for the picture on the surface; the map placed in the room below the controls.
    void applyWindowSizeRule(bool userMap);
    void placeMap();
    // The read-out as before the pointer came over the map (the pointer has left the map or the disc).
    void showPointerAtRest();
    // map_window.cpp: wires the controls to their handlers, and loads the window.
    void connectControls();
    void load();
    // map_window_settings.cpp.
    void setHistory(QComboBox* box, const QStringList& entries);
    QString settingsPath() const;
    // map_window_calculate.cpp: the azimuthal map's picture for the home in the home box (the last home
    // measured when the box holds none), with its frame, window size and title; the status line.
    void drawAzimuthalMap();
    void showLongPath(std::optional<MapMeasurement::Result> result, bool sameText);
    void showHeading(std::optional<int> azimuth);
    // map_window_maps.cpp: the picture of a surface without a map (its present size, its bare background); the World or
    // the User map, as the Maps frame chooses; turning the azimuthal option off because another map is shown (no redraw
    // of its own); a change of a view option.
    QImage emptyMapPicture() const;
    void showFlatMap();
    void leaveAzimuthalMap();
    void viewOptionChanged(MapViewOptions::Option option, bool on);
    // The User option chosen: its map, and the map selector where no user map has been chosen yet.
    void chooseUserMap();
    // The azimuthal map centred on the home box's text once that is a locator other than its centre.
    void followHomeBox();

    AppContext& m_context;
    MapWindowUi m_ui;
    // The picture buttons and their style pictures, until setPictures() gives them.
    std::vector<std::pair<QPushButton*, QStyle::StandardPixmap>> m_stylePictures;
    // The world map's picture, decoded beside the building of the controls until they take it.
    std::future<QImage> m_worldMapPicture;
    WindowPlacement m_placement;
    MapMeasurement m_measurement;
    MapSettings m_settings;
    QString m_titlePrefix;
    std::int16_t m_historyLimit = 50;
    // The window size rule: a picture box wider than this (twips) fits the window to it.
    static constexpr int FitWidthTwips = 11800;
    float m_clickX = 0;
    float m_clickY = 0;
    // The locator where the right button was last pressed (empty where the place has none), and the
    // read-out's texts at that moment, which the menu's entries use after the pointer has gone to the menu.
    QString m_clickLocator;
    struct ReadoutTexts {
        QString longitude, latitude, locator;
    } m_clickReadout;
    int m_windowWidthTwips = 12050;
    int m_windowHeightTwips = 8075;
    QRect m_mapArea;
    QScrollArea* m_windowArea = nullptr;
    QSize m_ruleSize;         // the window's size by the rule (the size it opens at)
    bool m_mapFits = true;    // the screen has room for the map at the rule's size
    bool m_userSized = false; // the user resized or maximised the window
    bool m_sizing = false;    // the window is being sized by the rule
    // The encoding the map settings file was read in; it is written back in it.
    textfile::Encoding m_settingsEncoding = textfile::Encoding::Utf8;
    // The settings file was damaged and no copy of it could be kept yet: it is not replaced.
    bool m_damagedFileUnkept = false;
    // The target box's list was just used to pick an entry.
    bool m_pickedFromList = false;

    MapViewOptions* m_viewOptions = nullptr;
    MapView* m_view = nullptr;
    MapRotator* m_rotator = nullptr;
    // The home text the azimuthal map was drawn for (empty while another map is shown), and the title of
    // the flat map it replaced.
    QString m_azimuthalHome;
    QString m_flatTitle;
    // Runs followHomeBox once the home box's text has rested a moment.
    QTimer* m_homeRestTimer = nullptr;
};
