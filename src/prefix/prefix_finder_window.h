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

    // Reads the settings file Quorvel.ini; that file arrives with a later change, so this is empty.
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

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option8 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QCheckBox* chkAuto = nullptr;
    QCheckBox* chkStartup = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;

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
