#pragma once

#include "rotator/rotator_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RotatorConnection;
class SettingsStore;

// The dialog's controls. Each comment gives the control's objectName.
struct RotatorDialogControls {
    QCheckBox* useRotator = nullptr;     // chkUseRotator "Turn an antenna rotator through rotctld"
    QLineEdit* host = nullptr;           // txtRotatorHost
    QSpinBox* port = nullptr;            // txtRotatorPort
    QComboBox* range = nullptr;          // cboRotatorRange
    QSpinBox* beamWidth = nullptr;       // txtBeamWidth
    QSpinBox* park = nullptr;            // txtParkAzimuth (its lowest value: the rotator's own park position)
    QPushButton* testButton = nullptr;   // cmdTestRotator "Test"
    QLabel* testResult = nullptr;        // lblTestResult
    QDialogButtonBox* buttons = nullptr; // OK and Cancel
};

// "Rotator…": where rotctld listens, the rotator's range, the antenna's beam width and park bearing,
// and Test, which reads the position back from the rotator as set here. OK stores the settings in the
// program's own settings file and gives them to the program's rotator connection.
class RotatorDialog : public QDialog {
    Q_OBJECT
public:
    // `connection` (may be null) takes the settings on OK.
    RotatorDialog(SettingsStore* store, RotatorConnection* connection, QWidget* parent = nullptr);

    // The settings as the controls show them.
    RotatorSettings chosenSettings() const;
    // Test: reads the position from the rotator as the controls give it; the answer (or what went
    // wrong) appears beside the button.
    void test();

    const RotatorDialogControls& controls() const { return m_ui; }

    void accept() override;

private:
    void buildControls();
    void showSettings(const RotatorSettings& settings);
    void updateEnabled();

    SettingsStore* m_store;
    RotatorConnection* m_connection;
    RotatorConnection* m_tester;
    RotatorSettings m_loaded;
    RotatorDialogControls m_ui;
};
