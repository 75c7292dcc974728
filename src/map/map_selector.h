#pragma once

#include <QDialog>

struct AppContext;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The map selector's controls; each keeps its name on the form as its objectName (given after it).
struct MapSelectorUi {
    QGroupBox* frame = nullptr;            // Frame1: "Select Map"
    QListWidget* mapList = nullptr;        // File1: the pictures of the Maps folder
    QLabel* previewCaption = nullptr;      // Label1: "Preview map"
    QLabel* preview = nullptr;             // Image1: the selected picture, stretched to its box
    QPushButton* okButton = nullptr;       // Command1: OK
    QPushButton* cancelButton = nullptr;   // Command2: Cancel
    QPushButton* downloadButton = nullptr; // Command3: "Download Maps..."
};

// Map selector: lists the pictures of the Maps folder with a preview; OK makes the chosen one the
// current user map (values.CurrentMap).
class MapSelector : public QDialog {
    Q_OBJECT
public:
    explicit MapSelector(AppContext& context, QWidget* parent = nullptr);

    // The dialog's controls, for the tests; the dialog alone changes what they hold.
    const MapSelectorUi& ui() const { return m_ui; }

    // The picture selected in the list shows in the preview, stretched to its box.
    void showPreview();
    // Double-click in the list: the same as OK.
    void chooseByDoubleClick();
    // OK: the selected picture becomes the current map and the dialog closes; with nothing selected
    // nothing happens.
    void choose();
    // Cancel: closes the dialog, the current map stays.
    void cancel();
    // "Download Maps...": opens the program's web page, the dialog stays open.
    void downloadMaps();

    // The folder listed (the program's Maps folder).
    QString mapsFolder() const;

private:
    void buildLayout();
    void load();

    AppContext& m_context;
    MapSelectorUi m_ui;
};
