#pragma once

#include "common/window_placement.h"
#include "prefix/country_database.h"

#include <QWidget>

#include <cstdint>

struct AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Prefix finder main window (Quorvel): search field and method, the country database scan
// with its Auto escalation (Find and SearchDatabase), the output box with Copy and
// Print, the start-up argument (visible and hidden mode) and the locator hand-off.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(AppContext& context, QWidget* parent = nullptr);

    // The window's outer size in twips.
    static constexpr int WidthTwips = 9045;
    static constexpr int HeightTwips = 6675;

    // Runs each time the window becomes the program's active window.
    void Activate();
    // Applies the start-up argument once (visible or hidden mode).
    void Parameters();
    // Marks the chosen search field: 1 prefix, 2 country, 3 locator.
    void OptionSelected(std::int16_t index);

    // Find (click of Command1): checks the input, prepares SearchKey, scans, shows the output.
    // Also run nested by SearchDatabase during the Auto escalation.
    void Find();
    // A search the user starts (Find button, Enter): the escalation count starts afresh.
    void UserFind();
    // The scan. Returns true when it handed over to a nested Find (Auto escalation).
    bool SearchDatabase();
    // Locator hand-off (click of Command7).
    void Command7_Click();
    // Copy (Command4) and Print (Command5).
    void Command4_Click();
    void Command5_Click();

    // Reads the settings file Quorvel.ini.
    void LoadINI() {}

    // The output box's text with CR LF line ends.
    QString outputText() const;

    // Members of the search engine.
    QString SearchKey;
    QString SearchOutput;
    std::int16_t FoundFlag = 0;
    std::int16_t MatchPosition = 0;
    std::int16_t HintShown = 0;
    QString StartupSwitch;
    std::int32_t EscalationCount = 0;
    std::int16_t RememberedMethod = 0;
    // Settings kept up to date by the option clicks (Save Settings writes them).
    std::int16_t SearchMethod = 0;
    std::int16_t SearchField = 0;
    std::int16_t AutoSearch = 0;
    // The most characters the output box takes; more is "out of memory" (error 7).
    qsizetype OutputBoxLimit = 16 * 1024 * 1024;

    QGroupBox* Frame1 = nullptr;       // "Find": field and method
    QGroupBox* Frame2 = nullptr;       // "Output": its caption counts the hits
    QGroupBox* Frame3 = nullptr;       // "Search Method"
    QGroupBox* Frame4 = nullptr;       // "Find": the search fields
    QGroupBox* Frame5 = nullptr;       // "Tools"
    QRadioButton* Option1 = nullptr;   // field PREFIX
    QRadioButton* Option2 = nullptr;   // field COUNTRY
    QRadioButton* Option7 = nullptr;   // field LOCATOR
    QRadioButton* Option3 = nullptr;   // method Exact
    QRadioButton* Option4 = nullptr;   // method Partial
    QRadioButton* Option5 = nullptr;   // method Any
    QRadioButton* Option6 = nullptr;   // method Compare
    QRadioButton* Option8 = nullptr;   // method Call
    QLineEdit* Text1 = nullptr;        // prefix box
    QLineEdit* Text2 = nullptr;        // country box
    QLineEdit* Text4 = nullptr;        // locator box
    QPlainTextEdit* Text3 = nullptr;   // output box
    QCheckBox* chkAuto = nullptr;
    QCheckBox* chkStartup = nullptr;
    QCheckBox* Check2 = nullptr;       // "Font": user font or the default one
    QCheckBox* Check3 = nullptr;       // "Clear Next Output"
    QPushButton* Command1 = nullptr;   // Find
    QPushButton* Command2 = nullptr;   // manual
    QPushButton* Command3 = nullptr;   // Save Settings
    QPushButton* Command4 = nullptr;   // Copy
    QPushButton* Command5 = nullptr;   // Print
    QPushButton* Command6 = nullptr;   // Add/Edit DXCC
    QPushButton* Command7 = nullptr;   // the locator map
    QPushButton* Command8 = nullptr;   // About
    QPushButton* Command9 = nullptr;   // notebook
    QPushButton* Command10 = nullptr;  // locator converter
    QLabel* Label1 = nullptr;          // heading "PREFIX"
    QLabel* Label2 = nullptr;          // heading "DXCC"
    QLabel* Label3 = nullptr;          // heading "COUNTRY"
    QLabel* Label4 = nullptr;          // heading "CQ"
    QLabel* Image1 = nullptr;          // side picture (opens About)
    QLabel* Image2 = nullptr;          // picture beside Auto

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    // Creates the controls (prefix_finder_layout.cpp) and connects them to their handlers.
    void buildControls();
    void connectControls();
    static QFont outputFont();
    quorvel::Field selectedField() const;
    quorvel::Method selectedMethod() const;
    void selectMethod(quorvel::Method method);
    QRadioButton* methodOption(quorvel::Method method) const;
    void focusSearchBox(bool selectAll);
    void setOutputText(const QString& text);
    // Ends SearchDatabase after a failure with error number `error`.
    void reportScanFailure(int error);

    AppContext& m_context;
    WindowPlacement m_placement;
};
