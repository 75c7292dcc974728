#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-prefix dialog's controls. Each comment gives the control's objectName.
struct AddPrefixControls {
    QGroupBox* frame = nullptr;        // Frame1
    QLabel* prefixLabel = nullptr;     // Label1 "Prefix:"
    QLabel* countryLabel = nullptr;    // Label2 "Country:"
    QLabel* dxccLabel = nullptr;       // Label3 "DXCC:"
    QLabel* zoneLabel = nullptr;       // Label4 "CQ-Zone:"
    QLineEdit* prefixBox = nullptr;    // Text1
    QLineEdit* countryBox = nullptr;   // Text2
    QLineEdit* dxccBox = nullptr;      // Text3
    QComboBox* zoneBox = nullptr;      // Combo2, the CQ zone
    QPushButton* addButton = nullptr;  // Command1 "Add"
    QPushButton* editButton = nullptr; // Command4 "Edit"
    QLabel* picture = nullptr;         // Picture1
    QPushButton* exitButton = nullptr; // Command2 "Exit"
    QPushButton* helpButton = nullptr; // Command3 "Help"
    // UpdateFromCty "Update from cty.dat...": the country data from a newer cty.dat.
    QPushButton* updateButton = nullptr;
};

// Add-prefix dialog: appends one prefix at a time to the country database, offers help,
// opens the whole database in the external editor for other changes, and brings the country
// data up to date from a newer cty.dat.
class AddPrefixDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddPrefixDialog(AppContext& context, QWidget* parent = nullptr);

    // Add: checks the boxes, asks, and appends the record.
    void addPrefix();
    // Edit: the prefix finder's external editor.
    void editDatabase();
    // Help: the dialog's help message.
    void showHelp();
    // Update from cty.dat...: asks for a newer cty.dat (a file dialog that does not block) and
    // updates from the file chosen.
    void chooseCtyFile();
    // Replaces cty.dat with the file at `path` and makes country.txt again from it, keeping the
    // user's own lines; a message says what was done or why nothing was changed.
    void updateFromCty(const QString& path);

    // The controls (each with its fixed objectName), for tests.
    const AddPrefixControls& controls() const { return m_ui; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls (add_prefix_dialog_layout.cpp), then their wiring.
    void buildControls();
    void connectControls();

    AppContext& m_context;
    AddPrefixControls m_ui;
    // The editor used when the dialog is not opened from a prefix finder window.
    QString m_editorPath;
};
