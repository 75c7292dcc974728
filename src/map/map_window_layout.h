#pragma once

#include <array>

class MapMarkers;
class MapSurface;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;

// The map window's controls, built by map_window_layout.cpp. Each keeps its name on the form as its
// objectName (given after it here), which the accessibility checks and bug reports use.
struct MapWindowUi {
    QLabel* logo = nullptr;                      // Image2: the program logo; a double-click opens About
    QPushButton* saveMapButton = nullptr;        // Command7: Save map (screenshot)
    QPushButton* copyMapButton = nullptr;        // Command13: Copy map to the clipboard
    QPushButton* resetMapButton = nullptr;       // Command6: Reset Map
    QGroupBox* locatorEntryFrame = nullptr;      // Frame5: "Locator Entry"
    QLabel* homeCaption = nullptr;               // Label6: "Home: "
    QComboBox* homeBox = nullptr;                // Combo1: home locator and its history
    QPushButton* defaultHomeButton = nullptr;    // Command3: "def", the home becomes the default
    QPushButton* eraseHomeButton = nullptr;      // Command10: erase the home history
    QLabel* targetCaption = nullptr;             // Label7: "Target: "
    QComboBox* targetBox = nullptr;              // Combo2: target locator and its history
    QPushButton* defaultTargetButton = nullptr;  // Command9: "def", the target becomes the default
    QPushButton* eraseTargetButton = nullptr;    // Command11: erase the target history
    QPushButton* calculateButton = nullptr;      // Command8: Calculate
    QGroupBox* resultsFrame = nullptr;           // Frame1: "Results"
    QLabel* distanceCaption = nullptr;           // Label12: "Distance:"
    QLabel* resultKilometres = nullptr;          // Label14: the distance in kilometres
    QLabel* resultMiles = nullptr;               // Label17: the distance in miles
    QLabel* azimuthCaption = nullptr;            // Label13: "Azimuth:"
    QLabel* resultAzimuth = nullptr;             // Label15: the azimuth in degrees
    QLabel* longitudeCaption = nullptr;          // Label8: "Longitude:"
    QLabel* resultLongitude = nullptr;           // Label10: the target's longitude
    QLabel* latitudeCaption = nullptr;           // Label9: "Latitude:"
    QLabel* resultLatitude = nullptr;            // Label11: the target's latitude
    QPushButton* copyResultsButton = nullptr;    // Command1: Copy results to the clipboard
    QGroupBox* pointerFrame = nullptr;           // Frame2: "Mouse Position Loc", the pointer read-out
    QLabel* pointerLongitudeCaption = nullptr;   // Label3: "Longitude:"
    QLabel* pointerLongitude = nullptr;          // Label1: the pointer's longitude
    QLabel* pointerLatitudeCaption = nullptr;    // Label4: "Latitude:"
    QLabel* pointerLatitude = nullptr;           // Label2: the pointer's latitude
    QLabel* pointerLocatorCaption = nullptr;     // Label16: "Locator:"
    QLabel* pointerLocator = nullptr;            // ToonMaiden: the locator under the pointer
    QLabel* pointerDistanceCaption = nullptr;    // Label5: "Distance"
    QLabel* pointerDistance = nullptr;           // ToonAfstand: kilometres from home
    QLabel* fromHomeCaption = nullptr;           // Label18: "from home:"
    QLabel* pointerMiles = nullptr;              // lblMiles: miles from home
    QGroupBox* mapsFrame = nullptr;              // Frame4: "Maps"
    QRadioButton* worldOption = nullptr;         // Option1: the world map
    QRadioButton* userOption = nullptr;          // Option2: the current user map
    QPushButton* selectUserMapsButton = nullptr; // Command5: Select User Maps
    QGroupBox* toolsFrame = nullptr;             // Frame3: "Tools"
    QPushButton* converterButton = nullptr;      // Command14: the locator converter
    QPushButton* finderButton = nullptr;         // Command2: the prefix finder
    QPushButton* notebookButton = nullptr;       // Command15: the notebook
    QPushButton* manualButton = nullptr;         // Command4: the map manual
    QPushButton* aboutButton = nullptr;          // Command12: About
    QCheckBox* startupCheck = nullptr;           // chkStartup: "Locator on Start"
    MapSurface* surface = nullptr;               // Picture1: the map
    MapMarkers* markers = nullptr;               // imgLocator0-3, Timer1, Timer2: the markers and their blinking
    QLabel* worldPicture = nullptr;              // Picture3: holds the built-in world picture, never shown
    QMenu* popupMenu = nullptr;                  // menuoptions: the map's right-button menu "Options"
    std::array<QAction*, 11> popupEntries{};     // menuopties0-10: its entries
    QAction* setTargetEntry = nullptr;           // menuSetTarget: "Set as target here", after the view options
    QAction* setHomeEntry = nullptr;             // menuSetHome: "Set as home here"
    QAction* stationEntry = nullptr;             // menuYourStation: "Your station..."
    QStatusBar* statusLine = nullptr;            // StatusLine: the one line below the map
    QLabel* headingText = nullptr;               // lblHeading: the heading to the place under the pointer
    QLabel* longPathText = nullptr;              // lblLongPath: the long path of the last Calculate
};
