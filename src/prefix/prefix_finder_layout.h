#pragma once

#include "prefix/search_methods.h"

#include <array>

class QAction;
class QCheckBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The prefix finder's controls, built by prefix_finder_layout.cpp. Each comment gives the
// control's objectName: the name the manual, the accessibility checks and bug reports use.
struct PrefixFinderControls {
    QGroupBox* findFrame = nullptr;         // Frame1 "Find": field and method
    QGroupBox* searchFieldsFrame = nullptr; // Frame4 "Find": the search fields
    QGroupBox* methodFrame = nullptr;       // Frame3 "Search Method"
    QGroupBox* toolsFrame = nullptr;        // Frame5 "Tools"
    QGroupBox* outputFrame = nullptr;       // Frame2 "Output": its caption counts the hits

    QRadioButton* prefixOption = nullptr;  // Option1 PREFIX
    QRadioButton* countryOption = nullptr; // Option2 COUNTRY
    QRadioButton* locatorOption = nullptr; // Option7 LOCATOR
    QLineEdit* prefixBox = nullptr;        // Text1
    QLineEdit* countryBox = nullptr;       // Text2
    QLineEdit* locatorBox = nullptr;       // Text4
    QPushButton* findButton = nullptr;     // Command1 "Find"
    QPushButton* mapButton = nullptr;      // Command7 "Varnhold..."

    // The method options in the order of quorvel::Methods (Option3, Option4, Option5, Option6, Option8).
    std::array<QRadioButton*, quorvel::Methods.size()> methodOptions{};
    QCheckBox* autoSearch = nullptr; // chkAuto "Auto"
    QLabel* methodPicture = nullptr; // Image2, beside Auto

    QPushButton* converterButton = nullptr; // Command10 "Convert locator"
    QPushButton* notebookButton = nullptr;  // Command9 "Note-It"
    QPushButton* manualButton = nullptr;    // Command2, the manual
    QPushButton* aboutButton = nullptr;     // Command8, About
    QCheckBox* showOnStart = nullptr;       // chkStartup "Quorvel on Start"
    QLabel* aboutPicture = nullptr;         // Image1, opens About

    QPlainTextEdit* outputBox = nullptr;       // Text3
    QLabel* prefixHeading = nullptr;           // Label1 "PREFIX"
    QLabel* dxccHeading = nullptr;             // Label2 "DXCC"
    QLabel* countryHeading = nullptr;          // Label3 "COUNTRY"
    QLabel* cqHeading = nullptr;               // Label4 "CQ"
    QCheckBox* userFontSwitch = nullptr;       // Check2 "Font": user font or the standard one
    QCheckBox* clearNextOutput = nullptr;      // Check3 "Clear Next Output"
    QPushButton* copyButton = nullptr;         // Command4 "Copy"
    QPushButton* printButton = nullptr;        // Command5 "Print"
    QPushButton* saveSettingsButton = nullptr; // Command3 "Save Settings"
    QPushButton* addEditDxccButton = nullptr;  // Command6 "Add/Edit DXCC"

    // Below the output frame (the window is taller by its height): the best entity of the last
    // search key from cty.dat, with heading and distance from the map's default home.
    QLabel* entityLine = nullptr;       // EntityLine
    QAction* showOnMapAction = nullptr; // ShowOnMap "Show on map", in the output box's context menu

    QRadioButton* methodOption(quorvel::Method method) const { return methodOptions[quorvel::methodIndex(method)]; }
    // The option and the box of a search field (quorvel::Fields names them).
    QRadioButton* fieldOption(quorvel::Field field) const
    {
        return field == quorvel::Field::Country   ? countryOption
               : field == quorvel::Field::Locator ? locatorOption
                                                  : prefixOption;
    }
    QLineEdit* fieldBox(quorvel::Field field) const
    {
        return field == quorvel::Field::Country   ? countryBox
               : field == quorvel::Field::Locator ? locatorBox
                                                  : prefixBox;
    }
};

// The fixed-pitch font of the output box and its column headings.
QFont prefixFinderOutputFont();

// Creates the controls on `window` (whose outer size without the entity line is `widthTwips` by
// `heightTwips`) and names them for screen readers. The window must grow by the entity line's height.
PrefixFinderControls buildPrefixFinderControls(QWidget* window, int widthTwips, int heightTwips, int prefixBoxLimit);

// Gives the picture buttons and the two pictures their images from the style and the icon theme.
// Run once the window is shown and before it is first painted: looking the images up in the icon
// theme and decoding them need not hold up the window's appearing.
void setPrefixFinderPictures(const PrefixFinderControls& ui, const QWidget* window);
