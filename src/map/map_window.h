#pragma once

#include "app/window_directory.h"
#include "common/map_settings_file.h"
#include "common/text_file.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "geo/distance.h"
#include "geo/locator.h"
#include "geo/solar.h"
#include "map/map_frame.h"
#include "map/map_markers.h"
#include "map/map_projection.h"
#include "map/map_view_options.h"
#include "map/map_window_layout.h"

#include <QImage>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <future>
#include <utility>
#include <vector>

struct AppContext;
class QComboBox;
class MapRotator;
class QScrollArea;
class QTimer;

// Locator map main window (Varnhold): the map with its mouse read-out, the locator entry with its
// histories, Calculate and its results.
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

    const geo::LocatorState& locatorState() const { return m_state; }
    geo::LocatorState& locatorState() { return m_state; }
    QStringList historyOf(const QComboBox* box) const;

    // The frame of the map shown (left, top, width, height) and the radius of the markers drawn on it
    // (frame units along x).
    QList<float> mapScale() const { return {m_scaleLeft, m_scaleTop, m_scaleWidth, m_scaleHeight}; }
    float markerRadius() const { return m_markerRadius; }
    // Where the right button was last pressed on the map, in frame units.
    float clickX() const { return m_clickX; }
    float clickY() const { return m_clickY; }

    // The status line and the view options (map_window_view.cpp). The status line's height is added
    // below the window size rule's size.
    static constexpr int StatusLineHeight = 20; // pixels at a layout factor of 1
    // Where the screen has no room for the whole map, the scroll area that shows part of it (none
    // while the map is shown whole); where it has no room for the controls either, the one that
    // scrolls the whole window.
    QScrollArea* mapArea() const { return m_mapArea; }
    QScrollArea* windowArea() const { return m_windowArea; }
    MapViewOptions& viewOptions() const { return *m_viewOptions; }
    // The antenna rotator's entries, status and beam (map_rotator.*).
    MapRotator& rotator() const { return *m_rotator; }
    // How the map shown belongs to places: flat for the world and user maps, or azimuthal around home.
    const MapProjection& projection() const { return m_projection; }
    // Shows the azimuthal map centred on the home in the home box (the last home measured when the box
    // holds none), with the window fitted to it; then Calculate as a change of map does.
    void showAzimuthalMap();
    // The greyline made again for the clock's time (once a minute while it is on).
    void redrawGreyline();
    // The time the greyline shows: the computer's clock unless another is given (for pictures and checks).
    void setGreylineClock(std::function<geo::UnixSeconds()> clock);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creates the controls (map_window_layout.cpp) and connects them to their handlers.
    void buildLayout();
    // Gives the picture buttons the style's pictures and draws the logo. Run once the window is shown
    // and before it is first painted: looking the pictures up in the icon theme, decoding them and
    // drawing the logo's lettering need not hold up the window's appearing.
    void setPictures();
    void nameForScreenReaders();
    // The pop-up menu of the map with its eleven entries (map_window_layout.cpp).
    void buildMenu();
    void connectControls();
    // The surface without a picture: its present size, its bare background.
    void showEmptyMap();
    void load();
    // Puts the frame (left, top, width, height) on the surface with the marker radius that goes with it.
    void applyScale(float left, float top, float width, float height);
    void applyWindowSizeRule(bool userMap);
    // Puts the map surface at `place`, whole, or in the map area that scrolls it when `scrolls`.
    void placeMap(const QRect& place, bool scrolls);
    void setHistory(QComboBox* box, const QStringList& entries);
    QString settingsPath() const;
    bool homeIsLocator(const QString& home) const;

    // The view options, the status line and the azimuthal map (map_window_view.cpp).
    void buildViewOptions();
    void viewOptionChanged(MapViewOptions::Option option, bool on);
    // The World or the User map, as the Maps frame chooses.
    void showFlatMap();
    // The azimuthal map's picture for the home in the home box, with its frame, window size and title.
    void drawAzimuthalMap();
    // Turns the azimuthal option off because another map is shown: no redraw of its own.
    void leaveAzimuthalMap();
    // The greyline under the map's drawings, or none.
    void applyGreyline();
    // Frame position of a place given as the distance routine's numbers (west-positive longitude).
    QPointF framePosition(float longitudeWest, float latitudeNorth) const;
    // What Calculate adds when the great-circle path option is on, and the status line's long path.
    void drawGreatCirclePaths(const geo::LocatorState& measured, bool targetMissing);
    void showLongPath(bool targetMissing);
    // The heading in the status line for the pointer's place just measured; empty off the map.
    void showHeading(bool overMap);

    AppContext& m_context;
    MapWindowUi m_ui;
    // The picture buttons and their style pictures, until setPictures() gives them.
    std::vector<std::pair<QPushButton*, QStyle::StandardPixmap>> m_stylePictures;
    // The world map's picture, decoded beside the building of the controls until they take it.
    std::future<QImage> m_worldMapPicture;
    WindowPlacement m_placement;
    geo::LocatorState m_state;
    MapSettings m_settings;
    float m_scaleLeft = float(MapFrame::WorldLeft);
    float m_scaleTop = float(MapFrame::WorldTop);
    float m_scaleWidth = float(MapFrame::WorldWidth);
    float m_scaleHeight = float(MapFrame::WorldHeight);
    QString m_titlePrefix;
    float m_markerRadius = MapFrame::WorldMarkerRadius;
    std::int16_t m_historyLimit = 50;
    float m_clickX = 0;
    float m_clickY = 0;
    int m_windowWidthTwips = 12050;
    int m_windowHeightTwips = 8075;
    QScrollArea* m_mapArea = nullptr;
    QScrollArea* m_windowArea = nullptr;
    // The encoding the map settings file was read in; it is written back in it.
    textfile::Encoding m_settingsEncoding = textfile::Encoding::Utf8;
    // The settings file was damaged and no copy of it could be kept yet: it is not replaced.
    bool m_damagedFileUnkept = false;
    // The target box's list was just used to pick an entry.
    bool m_pickedFromList = false;

    MapViewOptions* m_viewOptions = nullptr;
    QTimer* m_greylineTimer = nullptr;
    MapProjection m_projection = MapProjection::flat();
    // The home text the azimuthal map was drawn for, and its bare picture for Reset Map.
    QString m_azimuthalHome;
    QImage m_azimuthalPicture;
    std::function<geo::UnixSeconds()> m_clock;
    MapRotator* m_rotator = nullptr;
};
