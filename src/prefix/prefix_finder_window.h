#pragma once

#include "common/text_file.h"
#include "common/window_placement.h"
#include "prefix/country_database.h"
#include "prefix/finder_settings_file.h"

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

    // How the hidden query ends (its exit status): an answer was found, nothing was found, or
    // the database could not be read or the answer could not be written to standard output.
    enum HiddenQueryStatus { HiddenFound = 0, HiddenNotFound = 1, HiddenFailed = 2 };

    // The window's outer size in twips.
    static constexpr int WidthTwips = 9045;
    static constexpr int HeightTwips = 6675;
    // The most characters the user can type into the prefix box.
    static constexpr int PrefixBoxLimit = 10;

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
    // Locator converter, notebook, manual and About (also a click on the picture Image1).
    void Command10_Click();
    void Command9_Click();
    void Command2_Click();
    void Command8_Click();

    // The settings file Quorvel.ini: written whole by Save Settings, read and applied at each activation.
    void SaveIni();
    void LoadINI();
    // Font switch (click of Check2): the user font when ticked, "Courier New" 10 regular when not.
    void Check2_Click();
    // Save Settings (Command3) and Add/Edit DXCC (Command6, the add-prefix dialog, modal).
    void Command3_Click();
    void Command6_Click();
    // Sets the program-wide WindowsFamily from the operating system's version.
    void DetectWindows();
    // Opens country.txt in the external editor; messages are shown over `owner` (this window when null).
    void StartExtEditor(QWidget* owner = nullptr);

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
    // The rest of the settings file's values.
    std::int16_t ClearNextOutput = 0;
    std::int32_t TextColour = 0;
    std::int32_t BackgroundColour = 0;
    QString UserFontName;
    std::int16_t UserFontSize = 0;
    std::int16_t UserFontBold = 0;
    std::int16_t DefaultFont = 0;
    QString EditorPath;
    // The most characters the output box takes; more is "out of memory" (error 7).
    qsizetype OutputBoxLimit = qsizetype{16} * 1024 * 1024;

    QGroupBox* Frame1 = nullptr;     // "Find": field and method
    QGroupBox* Frame2 = nullptr;     // "Output": its caption counts the hits
    QGroupBox* Frame3 = nullptr;     // "Search Method"
    QGroupBox* Frame4 = nullptr;     // "Find": the search fields
    QGroupBox* Frame5 = nullptr;     // "Tools"
    QRadioButton* Option1 = nullptr; // field PREFIX
    QRadioButton* Option2 = nullptr; // field COUNTRY
    QRadioButton* Option7 = nullptr; // field LOCATOR
    QRadioButton* Option3 = nullptr; // method Exact
    QRadioButton* Option4 = nullptr; // method Partial
    QRadioButton* Option5 = nullptr; // method Any
    QRadioButton* Option6 = nullptr; // method Compare
    QRadioButton* Option8 = nullptr; // method Call
    QLineEdit* Text1 = nullptr;      // prefix box
    QLineEdit* Text2 = nullptr;      // country box
    QLineEdit* Text4 = nullptr;      // locator box
    QPlainTextEdit* Text3 = nullptr; // output box
    QCheckBox* chkAuto = nullptr;
    QCheckBox* chkStartup = nullptr;
    QCheckBox* Check2 = nullptr;      // "Font": user font or the default one
    QCheckBox* Check3 = nullptr;      // "Clear Next Output"
    QPushButton* Command1 = nullptr;  // Find
    QPushButton* Command2 = nullptr;  // manual
    QPushButton* Command3 = nullptr;  // Save Settings
    QPushButton* Command4 = nullptr;  // Copy
    QPushButton* Command5 = nullptr;  // Print
    QPushButton* Command6 = nullptr;  // Add/Edit DXCC
    QPushButton* Command7 = nullptr;  // the locator map
    QPushButton* Command8 = nullptr;  // About
    QPushButton* Command9 = nullptr;  // notebook
    QPushButton* Command10 = nullptr; // locator converter
    QLabel* Label1 = nullptr;         // heading "PREFIX"
    QLabel* Label2 = nullptr;         // heading "DXCC"
    QLabel* Label3 = nullptr;         // heading "COUNTRY"
    QLabel* Label4 = nullptr;         // heading "CQ"
    QLabel* Image1 = nullptr;         // side picture (opens About)
    QLabel* Image2 = nullptr;         // picture beside Auto

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    // Creates the controls (prefix_finder_layout.cpp) and connects them to their handlers.
    void buildControls();
    void nameForScreenReaders();
    void connectControls();
    static QFont outputFont();
    quorvel::Field selectedField() const;
    quorvel::Method selectedMethod() const;
    void selectMethod(quorvel::Method method);
    QRadioButton* methodOption(quorvel::Method method) const;
    void focusSearchBox(bool selectAll);
    void setOutputText(const QString& text);
    // Scrolls the output box so that `line` stands at its top.
    void showFromLine(int line);
    // Puts text of any length into the prefix box (a start-up key may be longer than what can be typed).
    void setPrefixBoxText(const QString& text);
    // Ends SearchDatabase after a failure with error number `error`.
    void reportScanFailure(int error);

    // Wires Save Settings, the Font switch and Add/Edit DXCC.
    void connectSettings();
    quorvel::FinderSettings settings() const;
    void takeSettings(const quorvel::FinderSettings& settings);
    // Puts the settings just read on the controls; false when a value cannot be applied.
    bool applySettings();

    AppContext& m_context;
    WindowPlacement m_placement;
    // Error number of the last scan that failed since the hidden query began (0 for none).
    int m_scanError = 0;
    // The encoding the settings file was read in, for writing it back.
    textfile::Encoding m_settingsEncoding = textfile::Encoding::Utf8;
};
