#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The locator converter's controls. Each comment gives the control's objectName.
struct LocatorConverterControls {
    QGroupBox* calculatorFrame = nullptr;     // Frame1 "Maidenhead Locator Calculator/Converter"
    QGroupBox* convertFrame = nullptr;        // Frame2 "Convert Locators"
    QGroupBox* toDecimalFrame = nullptr;      // Frame3 "Maiden to Decimal coordinates"
    QGroupBox* toLocatorFrame = nullptr;      // Frame4 "Decimal Coordinates to Maiden"
    QLabel* locatorLabel = nullptr;           // Label1 "Maidenhead:"
    QLineEdit* locatorBox = nullptr;          // Text1
    QPushButton* toDecimalButton = nullptr;   // Command6 "OK" of the upper frame
    QLabel* longitudeLabel = nullptr;         // Label2 "Longitude:"
    QLabel* latitudeLabel = nullptr;          // Label3 "Latitude:"
    QLabel* longitudeResult = nullptr;        // Label4
    QLabel* latitudeResult = nullptr;         // Label5
    QPushButton* copyDecimalButton = nullptr; // Command10, copies the upper frame
    QLabel* longitudeBoxLabel = nullptr;      // Label16 "Longitude:"
    QLabel* latitudeBoxLabel = nullptr;       // Label17 "Latitude:"
    QLineEdit* longitudeBox = nullptr;        // Text2
    QComboBox* eastWestBox = nullptr;         // Combo3 E/W
    QLineEdit* latitudeBox = nullptr;         // Text3
    QComboBox* northSouthBox = nullptr;       // Combo4 N/S
    QPushButton* toLocatorButton = nullptr;   // Command7 "OK" of the lower frame
    QLabel* locatorResultLabel = nullptr;     // Label18 "Maidenhead:"
    QLabel* locatorResult = nullptr;          // Label19
    QPushButton* copyLocatorButton = nullptr; // Command9, copies the lower frame
    QPushButton* exitButton = nullptr;        // Command2 "E&xit"
};

// Locator converter: a Maidenhead locator to decimal coordinates and back, each result copied on request.
class LocatorConverter : public QDialog {
    Q_OBJECT
public:
    explicit LocatorConverter(AppContext& context, QWidget* parent = nullptr);

    // Locator to decimal coordinates (OK of the upper frame, Enter in the locator box).
    void locatorToDecimal();
    // Decimal coordinates to locator (OK of the lower frame, Enter in the latitude box).
    void decimalToLocator();
    // Copies the upper frame's locator and coordinates.
    void copyDecimalResult();
    // Copies the lower frame's coordinates and locator.
    void copyLocatorResult();

    // The controls (each with its fixed objectName), for tests.
    const LocatorConverterControls& controls() const { return m_ui; }

    // The texts Maiden2World leaves for the upper frame's labels.
    QString longitudeText;
    QString latitudeText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void load();
    void upperCaseLocatorBox();

    AppContext& m_context;
    LocatorConverterControls m_ui;
};
