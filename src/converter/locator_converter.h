#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Locator converter: a Maidenhead locator to decimal coordinates and back, each result copied on request.
class LocatorConverter : public QDialog {
    Q_OBJECT
public:
    explicit LocatorConverter(AppContext& context, QWidget* parent = nullptr);

    // Locator to decimal coordinates (OK of the upper frame, Enter in the locator box).
    void Command6_Click();
    // Decimal coordinates to locator (OK of the lower frame, Enter in the latitude box).
    void Command7_Click();
    // Copies the upper frame's locator and coordinates.
    void Command10_Click();
    // Copies the lower frame's coordinates and locator.
    void Command9_Click();

    QGroupBox* Frame1 = nullptr; // "Maidenhead Locator Calculator/Converter"
    QGroupBox* Frame2 = nullptr; // "Convert Locators"
    QGroupBox* Frame3 = nullptr; // "Maiden to Decimal coordinates"
    QGroupBox* Frame4 = nullptr; // "Decimal Coordinates to Maiden"
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command10 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command2 = nullptr; // "E&xit"

    // The texts Maiden2World leaves for the upper frame's labels.
    QString LongitudeText;
    QString LatitudeText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Load();
    void UpperCaseLocatorBox();

    AppContext& m_context;
};
