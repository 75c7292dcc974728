#pragma once

#include "app/window_directory.h"
#include "common/text_file.h"
#include "common/twips.h"
#include "common/window_placement.h"
#include "geo/distance.h"
#include "geo/locator.h"
#include "map/map_markers.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

struct AppContext;
class MapSurface;
class QCheckBox;
class QComboBox;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

// Locator map main window (Varnhold): the map with its mouse read-out, the locator entry with its
// histories, Calculate and its results.
class Form4 : public QWidget, public LocatorMapLink {
    Q_OBJECT
public:
    explicit Form4(AppContext& context, QWidget* parent = nullptr);
    ~Form4() override;

    // Runs each time the window becomes the program's active window.
    void Activate();

    void showMapWindow() override;
    void calculateHome(const QString& locator) override;

    // Calculate: checks the home and target boxes, keeps both in their histories, shows distance,
    // azimuth and the target's position, and marks home and target on the map.
    void Command8_Click();
    // Puts home and target into their boxes and runs Calculate (the state of the project's screenshot).
    void calculateFor(const QString& home, const QString& target);

    // The mouse read-out for a pointer at frame position (x, y) of the map surface.
    void Picture1_MouseMove(float x, float y);
    // Double-click on the map: the locator under the pointer becomes the target, then Calculate.
    void Picture1_DblClick();
    // One tick of the home (Timer1) and target (Timer2) blink timers.
    void Timer1_Timer();
    void Timer2_Timer();

    // World option: the built-in world map with the world frame.
    void Option1_Click();
    // User option: the current user map with its calibration; Select User Maps can be pressed.
    void Option2_Click();
    // Loads values.CurrentMap and its calibration file onto the map: the frame values of the file (the
    // world frame when it has none), MarkerRadius = MapScaleWidth / 400, the window fitted, the title
    // from the description.
    void UserMaps();
    // Select User Maps: opens the map selector; a newly chosen map is shown when it closes.
    void Command5_Click();
    // What Select User Maps does once the selector has closed.
    void MapSelectorClosed();
    // Reset Map: the current picture without anything drawn on it, the markers hidden.
    void Command6_Click();

    // Copy results: the seven result lines as text on the clipboard.
    void Command1_Click();
    QString ResultsText() const;
    // Copy map: the map picture with everything drawn on it onto the clipboard.
    void Command13_Click();
    // Save map: the map picture as the next numbered screenshot of the day in SavedMaps.
    void Command7_Click();

    // A button pressed on the map at frame position (x, y): the right button opens the pop-up menu.
    void Picture1_MouseDown(Qt::MouseButton button, float x, float y);
    // The pop-up menu entry `index` (0 to 10) was chosen.
    void menuopties_Click(int index);
    // The captions of the eleven pop-up menu entries for the locator under the pointer.
    static QStringList MenuCaptions(const QString& locator);

    // Tool buttons and the logo.
    void Command2_Click();  // the prefix finder
    void Command4_Click();  // the map manual
    void Command12_Click(); // About
    void Command14_Click(); // the locator converter
    void Command15_Click(); // the notebook
    void Image2_DblClick(); // About

    // Map settings file: write it whole, read it into the window state and the two histories.
    void SaveIni();
    void LoadINI();
    // Adds a locator to the history list of `box` (see the history rule in map_settings_file.h).
    void AddToHistory(QComboBox* box, const QString& text);

    void Command3_Click();  // "def" of the home box
    void Command9_Click();  // "def" of the target box
    void Command10_Click(); // erase the home history
    void Command11_Click(); // erase the target history

    // The window's outer size in twips as the window size rule sets it (the client area is this less
    // the title bar and borders of a fixed single-border window).
    int WindowWidthTwips = 12050;
    int WindowHeightTwips = 8075;
    static constexpr int NonClientWidthTwips = ::NonClientWidthTwips;
    static constexpr int NonClientHeightTwips = ::NonClientHeightTwips;

    const geo::LocatorState& locatorState() const { return m_state; }
    geo::LocatorState& locatorState() { return m_state; }
    QStringList historyOf(const QComboBox* box) const;

    // Window state.
    QString TitlePrefix;
    float MarkerRadius = 0.8F;
    float MapScaleLeft = 180;
    float MapScaleTop = 90;
    float MapScaleWidth = 360;
    float MapScaleHeight = 180;
    std::int16_t MapType = 0;
    std::int16_t HistoryLimit = 50;
    QString DefaultHome;
    QString DefaultTarget;
    float ClickX = 0;
    float ClickY = 0;
    using Blink = MapMarkers::Blink;

    // Controls, named as on the form.
    QLabel* Image2 = nullptr;            // the program logo
    QPushButton* Command7 = nullptr;     // Save map (screenshot)
    QPushButton* Command13 = nullptr;    // Copy map to the clipboard
    QPushButton* Command6 = nullptr;     // Reset Map
    QGroupBox* Frame5 = nullptr;         // "Locator Entry"
    QLabel* Label6 = nullptr;            // "Home: "
    QComboBox* Combo1 = nullptr;         // home locator and its history
    QPushButton* Command3 = nullptr;     // "def": the home becomes the default
    QPushButton* Command10 = nullptr;    // erase the home history
    QLabel* Label7 = nullptr;            // "Target: "
    QComboBox* Combo2 = nullptr;         // target locator and its history
    QPushButton* Command9 = nullptr;     // "def": the target becomes the default
    QPushButton* Command11 = nullptr;    // erase the target history
    QPushButton* Command8 = nullptr;     // Calculate
    QGroupBox* Frame1 = nullptr;         // "Results"
    QLabel* Label12 = nullptr;           // "Distance:"
    QLabel* Label14 = nullptr;           // result: kilometres
    QLabel* Label17 = nullptr;           // result: miles
    QLabel* Label13 = nullptr;           // "Azimuth:"
    QLabel* Label15 = nullptr;           // result: azimuth in degrees
    QLabel* Label8 = nullptr;            // "Longitude:"
    QLabel* Label10 = nullptr;           // result: the target's longitude
    QLabel* Label9 = nullptr;            // "Latitude:"
    QLabel* Label11 = nullptr;           // result: the target's latitude
    QPushButton* Command1 = nullptr;     // Copy results to the clipboard
    QGroupBox* Frame2 = nullptr;         // "Mouse Position Loc": the pointer read-out
    QLabel* Label3 = nullptr;            // "Longitude:"
    QLabel* Label1 = nullptr;            // read-out: the pointer's longitude
    QLabel* Label4 = nullptr;            // "Latitude:"
    QLabel* Label2 = nullptr;            // read-out: the pointer's latitude
    QLabel* Label16 = nullptr;           // "Locator:"
    QLabel* ToonMaiden = nullptr;        // read-out: the locator under the pointer
    QLabel* Label5 = nullptr;            // "Distance"
    QLabel* ToonAfstand = nullptr;       // read-out: kilometres from home
    QLabel* Label18 = nullptr;           // "from home:"
    QLabel* lblMiles = nullptr;          // read-out: miles from home
    QGroupBox* Frame4 = nullptr;         // "Maps"
    QRadioButton* Option1 = nullptr;     // World map
    QRadioButton* Option2 = nullptr;     // User map
    QPushButton* Command5 = nullptr;     // Select User Maps
    QGroupBox* Frame3 = nullptr;         // "Tools"
    QPushButton* Command14 = nullptr;    // locator converter
    QPushButton* Command2 = nullptr;     // the prefix finder
    QPushButton* Command15 = nullptr;    // notebook
    QPushButton* Command4 = nullptr;     // manual
    QPushButton* Command12 = nullptr;    // About
    QCheckBox* chkStartup = nullptr;     // "Locator on Start"
    MapSurface* Picture1 = nullptr;      // the map surface
    MapMarkers* Markers = nullptr;       // the four marker images and their blink timers
    std::array<QLabel*, 4> imgLocator{}; // the markers' images (see MapMarkers)
    QLabel* Picture3 = nullptr;          // holds the built-in world picture, never shown
    QTimer* Timer1 = nullptr;            // home marker blink
    QTimer* Timer2 = nullptr;            // target marker blink
    QMenu* menuoptions = nullptr;        // the pop-up menu "Options" of the map
    std::array<QAction*, 11> menuopties{};

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creates the controls (map_window_layout.cpp) and connects them to their handlers.
    void buildLayout();
    void nameForScreenReaders();
    void connectControls();
    // The pop-up menu of the map with its eleven entries (map_window_tools.cpp).
    void buildMenu();
    // The surface without a picture: its present size, its bare background.
    void showEmptyMap();
    void Load();
    void applyWindowSizeRule(bool userMap);
    void setHistory(QComboBox* box, const QStringList& entries);
    QString settingsPath() const;
    bool homeIsLocator(const QString& home) const;

    AppContext& m_context;
    WindowPlacement m_placement;
    geo::LocatorState m_state;
    // The encoding the map settings file was read in; it is written back in it.
    textfile::Encoding m_settingsEncoding = textfile::Encoding::Utf8;
    // The settings file was damaged and no copy of it could be kept yet: it is not replaced.
    bool m_damagedFileUnkept = false;
    // The target box's list was just used to pick an entry.
    bool m_pickedFromList = false;
};
